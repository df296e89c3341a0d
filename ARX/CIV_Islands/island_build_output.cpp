/*
 * Turns a computed outline into drawing entities, or tells why there is none. WriteIslandBuild
 * writes the outline first, since the other entities are tagged with its handle, then gathers
 * their handles into one list, stores it in the page and hands the outline's id to the caller's
 * finish step. The reporter and the writer share the text of the last rebuild refusal: a finished
 * island clears it, so the same refusal can be told again afterwards. The field readers and reason
 * functions prepare the sizes and texts the type builds work with.
 */
#include "island_build_output.h"

#include <cmath>
#include <cwchar>
#include <limits>

#include "acad/acedads.h"
#include "acad/actrans.h"
#include "acad/acutads.h"
#include "acad/dbhatch.h"
#include "drawing_helpers.h"
#include "island_drawing.h"
#include "island_outline.h"
#include "island_record.h"
#include "islands_msg.h"
#include "leading_number.h"
#include "win/ui.h"

namespace {

// The rebuild refusal told last, with the island's handle.
CString& LastRebuildRefusal()
{
    static CString text;
    return text;
}

// Null when the pattern cannot be set, which the writer takes as no hatch. The angle is -15
// degrees.
std::unique_ptr<AcDbHatch> PreparedHatch(const CString& pattern)
{
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setPatternAngle(-M_PI / 12.0);
    hatch->setPatternSpace(8.0 / 25.4);
    if (hatch->setPattern(AcDbHatch::kPreDefined, pattern) != Acad::eOk)
        return nullptr;
    hatch->setHatchStyle(AcDbHatch::kNormal);
    return hatch;
}

// Colour 256 is ByLayer. The entity is released to AddIslandEntity, so the piece is empty
// afterwards and can be drawn once.
void Draw(IslandPiece& piece, const CString& islandLayer, const CString& constructionLayer, const AcDbHandle& main,
          CString& handles)
{
    piece.entity->setColorIndex(256);
    piece.entity->setLayer(piece.islandLayer ? islandLayer : constructionLayer);
    AcDbObjectId id;
    if (AddIslandEntity(id, piece.entity.release(), main, handles) && piece.sendToBack)
        SendEntityToBack(id, false);
}

}  // namespace

CString IslandLayerName(const IslandPageSettings& page)
{
    return page.layer.IsEmpty() ? GetIslandMsg(45025) : page.layer;
}

int WriteIslandBuild(IslandPageSettings& page, IslandBuildOutput& output, int create, const AcDbHandle& oldHandle,
                     int layerColour, const std::function<void(AcDbObjectId)>& finish)
{
    const CString layer = IslandLayerName(page);
    const CString constructionLayer = layer + GetIslandMsg(45091);
    // Hatches are prepared before anything is written: a pattern the
    // drawing cannot use leaves that hatch out, not the island.
    std::unique_ptr<AcDbHatch> hatch1 = page.drawHatch1 ? PreparedHatch(page.hatch1Type) : nullptr;
    std::unique_ptr<AcDbHatch> hatch2 =
        output.ground && output.drawHatch2 ? PreparedHatch(output.hatch2Type) : nullptr;

    AcDbObjectId layerId;
    MakeLayer(layerId, layer, layerColour);
    MakeLayer(layerId, constructionLayer, 252);

    // The record is shared, so its fields must be filled before the outline writer gets it.
    tisland& record = IslandRecord();
    record.layer = layer;
    record.drawAs = page.drawAs;
    record.site = page.site;
    record.nameMainElement = page.nameMainElement;
    record.style = page.style;
    record.featureLineStyle = page.style;
    record.labelStyle = page.labelStyle;

    // "0" stands for no earlier island.
    const CString old = create == 1 || oldHandle.isNull() ? CString(L"0") : HandleToString(oldHandle);
    AcDbObjectId mainId;
    // On this way out the page keeps its old layer and handle list, though both layers have
    // already been asked for.
    if (WriteIslandOutline(mainId, output.outline, record, old) == nullptr || mainId.isNull())
        return kIslandNotWritten;
    const AcDbHandle main = mainId.handle();
    CString handles = GetHandleString(mainId) + L";";

    if (page.drawCharPoints) {
        AcGePoint3dArray marks;
        // z carries the bulge in an outline, so it is dropped for the marks.
        for (const AcGePoint3d& p : output.outline)
            marks.append(AcGePoint3d(p.x, p.y, 0.0));
        for (const AcGePoint3d& p : output.charPoints)
            marks.append(AcGePoint3d(p.x, p.y, 0.0));
        AddCharPointCircles(marks, 0.05, 1, constructionLayer, main, handles);
    }
    if (page.drawConstructElem)
        for (IslandPiece& piece : output.construction)
            Draw(piece, layer, constructionLayer, main, handles);
    if (hatch1) {
        AcGePoint2dArray points;
        AcGeDoubleArray bulges;
        for (const AcGePoint3d& p : output.outline) {
            points.append(AcGePoint2d(p.x, p.y));
            bulges.append(p.z);
        }
        hatch1->appendLoop(AcDbHatch::kExternal, points, bulges);
        hatch1->evaluateHatch();
        IslandPiece piece{std::move(hatch1), true, false};
        Draw(piece, layer, constructionLayer, main, handles);
    }
    if (output.ground) {
        output.ground->setColorIndex(256);
        output.ground->setLayer(layer);
        AcDbObjectId groundId;
        // The second hatch takes its loop from the ground entity's id, so it can be built only
        // once that entity is in the drawing.
        if (AddIslandEntity(groundId, output.ground.release(), main, handles) && hatch2) {
            AcDbObjectIdArray loop;
            loop.append(groundId);
            hatch2->appendLoop(AcDbHatch::kExternal, loop);
            hatch2->evaluateHatch();
            IslandPiece piece{std::move(hatch2), true, false};
            Draw(piece, layer, constructionLayer, main, handles);
        }
    }
    for (IslandPiece& piece : output.trailing)
        Draw(piece, layer, constructionLayer, main, handles);
    // Cuts the last separator: an island of the outline alone turns "2A;" into "2A".
    handles.Delete(handles.GetLength() - 1);

    // Set before finish runs, because the type 4 callback writes its extended data from the page.
    page.layer = layer;
    page.handles = handles;
    LastRebuildRefusal().Empty();
    finish(mainId);
    // Done after the drawing so that the outline ends up above the hatches and marks.
    BringEntityToFront(mainId);
    actrTransactionManager->flushGraphics();
    acedRedraw(nullptr, 1);
    return 0;
}

CString CurveReason(std::initializer_list<std::pair<const wchar_t*, bool>> curves, const wchar_t* crossing)
{
    for (const auto& [letter, present] : curves)
        if (!present)
            return GetIslandMsg(45120) + L" " + letter;
    return GetIslandMsg(45121) + L" " + crossing;
}

CString StepReason(int message, const wchar_t* detail)
{
    CString text = GetIslandMsg(message);
    if (detail != nullptr)
        text += CString(L" ") + detail;
    return text;
}

// With M read but m1 and r refused the names become "m1, r".
CString FieldReason(std::initializer_list<std::pair<const wchar_t*, bool>> fields)
{
    CString names;
    for (const auto& [name, read] : fields) {
        if (read)
            continue;
        if (!names.IsEmpty())
            names += L", ";
        names += name;
    }
    return StepReason(45128, names);
}

void ReportIslandBuildFailure(const IslandBuildOutput& output, int result, int create, int limit, int extraMessage,
                              const CString& reason, const AcDbHandle& island)
{
    const bool rebuild = create != 1 && !island.isNull();
    CString text = GetIslandMsg(45028);
    if (rebuild) {
        // Sixteen hexadecimal digits of a 64-bit handle and the terminator.
        ACHAR handle[17] = {};
        island.getIntoAsciiBuffer(handle, 17);
        text = GetIslandMsg(45131) + L" " + handle;
    }
    if (extraMessage != 0)
        text += L"\n" + GetIslandMsg(extraMessage) + L"\n";
    else if (!output.reason.IsEmpty())
        text += L"\n" + output.reason + L"\n";
    else if (result > limit && result != kIslandNotWritten)
        text += L"\n" + GetIslandMsg(result) + L"\n";
    else if (!reason.IsEmpty())
        text += L"\n" + reason + L"\n";
    // Every curve of an island that a change moved asks for its rebuild:
    // one refusal says it once, until an island is built or another
    // refusal is told.
    CString& last = LastRebuildRefusal();
    // The handle is part of the text, so the same trouble on another island is still told. The
    // return also skips the offset note.
    if (rebuild && text == last)
        return;
    // A failed new island clears the memory, so the next rebuild refusal is shown.
    last = rebuild ? text : CString();
    // Message texts are shown as they stand, never used as a format.
    if (create == 1)
        AfxMessageBox(text, MB_OK);
    else
        acutPrintf(L"\n%ls", static_cast<const wchar_t*>(text));
    // Goes to the command line even when the text above was shown in a box.
    if (result == -1)
        acutPrintf(L"%ls", L"Can't create offset.\n");
}

namespace {

// value is written on success alone, so a refused field leaves the caller's number as it was.
bool ReadField(const CString& text, FieldFloor floor, double& value)
{
    const double v = FieldNumber(text, {floor, std::numeric_limits<double>::max()});
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

}  // namespace

bool ReadPositive(const CString& text, double& value) { return ReadField(text, FieldFloor::AboveZero, value); }

bool ReadNotNegative(const CString& text, double& value) { return ReadField(text, FieldFloor::Zero, value); }
