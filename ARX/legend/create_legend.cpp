// The legend drawn from the dialog's definition: measured bottom-up, placed
// at a picked corner, grouped and recorded in the drawing.

#include <algorithm>
#include <memory>
#include <vector>

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/acedview.h"
#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbextents.h"
#include "acad/dbgroup.h"
#include "acad/dbmtext.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "cb_list_dlg.h"
#include "checked_format.h"
#include "drawing_helpers.h"
#include "legend_msg.h"
#include "legend_geometry.h"
#include "result_buffers.h"
#include "xdata_xrecord.h"

namespace {

constexpr const wchar_t* kLegendApp = L"BRIX_LEGEND";

// A bar in the definition stands for a line break, so \"Gate|valve\" becomes two lines. Measuring
// and drawing both go through here, so the room reserved fits the text drawn.
CString DrawnDescription(const CString& description)
{
    CString text = description;
    text.Replace(L"|", L"\r\n");
    return text;
}

// Appends, tags with the group name, closes; the id is kept for the group.
void AddEntity(AcDbBlockTableRecord* space, AcDbEntity* entity, const CString& groupName,
               AcDbObjectIdArray& ids)
{
    AcDbObjectId id;
    // Until the append succeeds the entity belongs to this function and must be deleted;
    // afterwards the database owns it and it may only be closed. A failed entity adds no id, which
    // CreateLegend relies on for the frame.
    if (space->appendAcDbEntity(id, entity) != Acad::eOk) {
        delete entity;
        return;
    }
    SetEntityXData(entity, kLegendApp, NewStringRb(groupName, nullptr), true);
    entity->close();
    ids.append(id);
}

CString FreeGroupName(AcDbDatabase* db, const CString& title)
{
    AcDbDictionary* groups = nullptr;
    if (db->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk)
        return CString();
    CString name;
    // Counting on past 999 keeps every legend's group and record its own.
    for (int j = 0;; ++j) {
        // Takes the lowest free number: with \"Legend000\" and \"Legend001\" present, the title
        // \"Legend\" gives \"Legend002\".
        name.Format(L"%s%03d", title.GetString(), j);
        if (!groups->has(name))
            break;
    }
    // Closed before returning because CreateLegend opens the same dictionary for write later,
    // which fails while it is open for read.
    groups->close();
    return name;
}

}  // namespace

// Works in two passes. The first looks up each block and measures its row, so the legend's full
// size is known before the user picks a corner; the second creates the entities from the measured
// layout. Group and record follow once model space is closed. A return of 0 can mean a failed
// open, a cancelled prompt or no row with a known block.
int CCbListDlg::CreateLegend()
{
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* blocks = nullptr;
    if (db == nullptr || db->getBlockTable(blocks, AcDb::kForRead) != Acad::eOk)
        return 0;
    AcDbBlockTableRecord* space = nullptr;
    if (blocks->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) != Acad::eOk) {
        // Each early exit closes what has been opened so far; an object left open would block
        // later commands.
        blocks->close();
        return 0;
    }
    // The layer has to exist before the title, descriptions and frame are assigned to it.
    EnsureLayer(legendLayer, 7);

    AcDbObjectId style;
    {
        AcDbTextStyleTable* styles = nullptr;
        if (db->getTextStyleTable(styles, AcDb::kForRead) == Acad::eOk) {
            styles->getAt(textStyle, style);
            styles->close();
        }
    }

    // The four arrays are parallel, and the shortest one limits the rows, so no index runs past an
    // end.
    const int n = static_cast<int>(std::min({blockNames.GetSize(), layers.GetSize(), descriptions.GetSize(),
                                              spacings.GetSize()}));
    std::vector<LegendRowInput> input(n);
    for (int i = 0; i < n; ++i) {
        LegendRowInput& row = input[i];
        AcDbObjectId blockId;
        // A row whose block is missing keeps its place in the input, so input, layout and the
        // definition arrays share one index throughout.
        row.found = blocks->getAt(blockNames[i], blockId) == Acad::eOk;
        row.blockId = blockId;
        if (row.found) {
            row.extents = BlockExtents(blockId);
            row.spacing = LeadingNumber(spacings[i]);
            // A negative gap would lay the symbols over each other.
            if (row.spacing < 0.0) {
                row.spacing = 0.0;
                CString note;
                note.Format(CheckedFormat(GetMsg(1204), L"\nRow %d: spacing %s is negative; the row is drawn without it."),
                            i + 1, spacings[i].GetString());
                acutPrintf(L"%s", note.GetString());
            }
            const AcGeVector2d size = MeasuredTextSize(DrawnDescription(descriptions[i]), style, rowTextHeight);
            row.textWidth = size.x;
            row.textHeight = DescriptionRoom(size.y, rowTextHeight);
        } else {
            CString missing;
            missing.Format(CheckedFormat(GetMsg(1203), L"\nRow %d: block %s is not in the drawing; the row is left out."),
                           i + 1, blockNames[i].GetString());
            acutPrintf(L"%s", missing.GetString());
        }
    }
    blocks->close();
    const LegendLayout layout =
        MeasureLegend(input, titleHeight, gap, MeasuredTextSize(title, style, titleHeight).x);

    ads_point picked;
    // Nothing has been added to model space yet, so a cancelled prompt only needs the space
    // closed.
    if (acedGetPoint(nullptr, L"\n" + GetMsg(1201), picked) != RTNORM) {
        space->close();
        return 0;
    }
    // The prompt answers in the current user system; the legend is built in
    // world coordinates.
    resbuf fromUcs{}, toWorld{};
    fromUcs.restype = toWorld.restype = RTSHORT;
    fromUcs.resval.rint = 1;
    toWorld.resval.rint = 0;
    ads_point world;
    acedTrans(picked, &fromUcs, &toWorld, 0, world);
    const AcGePoint3d p(world[0], world[1], world[2]);
    const double w = layout.width, h = layout.height, g = gap, th = titleHeight, rh = rowTextHeight;
    // Bit 2 says the picked point is on the right edge, bit 1 on the top edge. With the point at
    // (100, 50), width 80 and height 40, corner 3 puts the lower left at (20, 10) and corner 0
    // leaves it at (100, 50).
    const double lx = p.x - ((snapCorner & 2) ? w : 0.0);
    const double ly = p.y - ((snapCorner & 1) ? h : 0.0);

    // Chosen before the first entity is made, since each one carries the name in its extended
    // data.
    const CString groupName = FreeGroupName(db, title);
    AcDbObjectIdArray ids;

    auto* titleText = new AcDbMText;
    titleText->setDatabaseDefaults(db);
    titleText->setTextStyle(style);
    titleText->setAttachment(AcDbMText::kMiddleCenter);
    // Centred across the frame. With a gap of 2, rows 30 high and a title height of 4, the middle
    // of the title is 37 above the lower edge.
    titleText->setLocation(AcGePoint3d(lx + w / 2, ly + g + layout.rowsHeight + 1.25 * th, 0));
    titleText->setContents(title);
    titleText->setTextHeight(th);
    titleText->setLayer(legendLayer);
    AddEntity(space, titleText, groupName, ids);

    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        const LegendRowInput& row = input[i];
        const LegendRowPlace& place = layout.rows[i];
        if (!row.found)
            continue;
        auto* reference = new AcDbBlockReference(
            AcGePoint3d(lx + g + place.offset.x, ly + g + place.offset.y, p.z + place.offset.z), row.blockId);
        reference->setDatabaseDefaults(db);
        reference->setLayer(layers[i]);
        AddEntity(space, reference, groupName, ids);

        // The row is as high as its description: the text's middle is the row's.
        const double y = ly + g + place.top - place.height / 2;
        auto* text = new AcDbMText;
        text->setDatabaseDefaults(db);
        text->setTextStyle(style);
        text->setAttachment(AcDbMText::kMiddleLeft);
        // Left of the text lie the margin, the common block width and another gap: with a gap of 2
        // and blocks 12 wide, the text starts 16 from the frame, so the descriptions line up.
        text->setLocation(AcGePoint3d(lx + 2 * g + layout.blockWidth, y, 0));
        text->setContents(DrawnDescription(descriptions[i]));
        text->setTextHeight(rh);
        text->setLayer(legendLayer);
        AddEntity(space, text, groupName, ids);
        // Rows left out for a missing block were skipped above and are not counted.
        ++drawn;
    }

    auto* frame = new AcDbPolyline;
    frame->setDatabaseDefaults(db);
    // Counter-clockwise from the lower left; setClosed draws the last side, so the first corner is
    // not repeated.
    const AcGePoint2d corners[] = {{lx, ly}, {lx + w, ly}, {lx + w, ly + h}, {lx, ly + h}};
    for (unsigned k = 0; k < 4; ++k)
        frame->addVertexAt(k, corners[k], 0.0, -1.0, -1.0);
    frame->setClosed(true);
    frame->setLayer(legendLayer);
    // A separate array, so the frame's id can be told from the others. It stays empty if the
    // append failed, and the record then gets a null handle.
    AcDbObjectIdArray frameIds;
    AddEntity(space, frame, groupName, frameIds);
    const AcDbObjectId frameId = frameIds.isEmpty() ? AcDbObjectId() : frameIds[0];
    if (!frameId.isNull())
        ids.append(frameId);
    space->close();

    AcDbDictionary* groups = nullptr;
    if (db->getGroupDictionary(groups, AcDb::kForWrite) == Acad::eOk) {
        auto* group = new AcDbGroup;
        AcDbObjectId groupId;
        // Once setAt succeeds the dictionary owns the group, which is then closed; otherwise it is
        // still ours to delete.
        if (groups->setAt(groupName, group, groupId) == Acad::eOk) {
            group->append(ids);
            group->close();
        } else {
            delete group;
        }
        groups->close();
    }

    // The value chain is built from its last value to its first.
    resbuf* chain = nullptr;
    // Each call puts its value in front, so the finished order is the number, the frame's handle,
    // the corner, the text style, then block, layer, description and spacing row by row from the
    // first. Rows left out of the drawing are recorded too, with the bars still in their
    // descriptions.
    for (int i = static_cast<int>(blockNames.GetSize()) - 1; i >= 0; --i) {
        // A missing entry becomes an empty string, so each row takes exactly four values and a
        // reader can step through them by fours.
        chain = NewStringRb(i < spacings.GetSize() ? spacings[i].GetString() : L"", chain);
        chain = NewStringRb(i < descriptions.GetSize() ? descriptions[i].GetString() : L"", chain);
        chain = NewStringRb(i < layers.GetSize() ? layers[i].GetString() : L"", chain);
        chain = NewStringRb(blockNames[i], chain);
    }
    chain = NewStringRb(textStyle, chain);
    chain = NewIntRb(snapCorner, chain);
    chain = NewHandleRb(frameId.handle(), chain);
    chain = NewRealRb(2008.0, chain);
    // The record uses the group's name as its key, which ties the two together and to the name on
    // the entities.
    SetNodXrecord(kLegendApp, groupName, chain, true);
    return drawn;
}
