// C3D_TRACTRIXEDIT: a rounding picked by any of its entities, changed in
// the settings sheet and rebuilt in place.
#include <memory>

#include "KeluaXdata.h"
#include "acad/acedads.h"
#include "civ_lib.h"
#include "layer_names.h"
#include "rounding_load.h"
#include "rounding_sheet.h"
#include "rounding_xdata.h"
#include "tractrix_commands.h"
#include "tractrix_frame.h"
#include "tractrix_msg.h"

namespace {

// The DXF class name, or an empty string when the object cannot be opened. The name is copied into
// the CString before the object is closed.
CString DxfNameOf(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    AcRxClass* type = object->isA();
    CString name(type != nullptr && type->dxfName() != nullptr ? type->dxfName() : L"");
    object->close();
    return name;
}

// The sheet's members from the main element's settings keys.
void ReadSheetKeys(const AcDbHandle& main, DialogTraktriseBRIX& sheet)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // Without a main element in the drawing the sheet keeps the values it already has. The false
    // argument keeps the lookup from creating an entry for an unknown handle.
    if (main.isNull() || db->getAcDbObjectId(id, false, main) != Acad::eOk || id.isNull())
        return;
    KeluaXdata data(id, AcDb::kForRead);
    data.GetValue(kC3dSite, &sheet.m_site, 0);
    data.GetValue(kC3dAlignment, &sheet.m_alignmentName, 0);
    data.GetValue(kC3dStyle, &sheet.m_alignmentStyle, 0);
    data.GetValue(kC3dLabelStyle, &sheet.m_labelStyle, 0);
    data.GetValue(kLayerKey, &sheet.m_layer, 0);
    data.Close();
}

// Needed when hatching is switched off in the sheet: keys left on the main element would still
// describe a hatch the next time the rounding is read.
void RemoveHatchKeys(const AcDbHandle& main)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (main.isNull() || db->getAcDbObjectId(id, false, main) != Acad::eOk || id.isNull())
        return;
    KeluaXdata data(id, AcDb::kForWrite);
    for (const wchar_t* key : {kHatchCheck, kHatchColor, kHatchLayer})
        if (data.HasValue(key))
            data.RemoveKey(key);
    data.Close();
}

// Takes an edge again: the stored one, else the one picked in the sheet.
template <class TakeStored, class TakePicked>
bool RetakeEdge(TakeStored stored, TakePicked picked, int first, int second)
{
    // The picked edge is a fallback: picked() runs only after stored() has failed and both
    // messages are printed. Its own failure makes the result false, which ends the command.
    if (stored() == 0)
        return true;
    PrintTrMsg(first);
    PrintTrMsg(second);
    return picked() == 0;
}

}  // namespace

int CmdTractrixEdit()
{
    ads_name picked;
    ads_point pickPoint;
    if (acedEntSel(GetTrMsg('m', 40720), picked, pickPoint) != RTNORM)
        return 1;
    AcDbObjectId pickedId;
    if (acdbGetObjectId(pickedId, picked) != Acad::eOk)
        return 1;
    keluaZaokrozitev* loaded = nullptr;
    const int arcs = LoadRounding(picked, &loaded);
    std::unique_ptr<keluaZaokrozitev> old(loaded);
    if (arcs < 1) {
        if (arcs == 0)
            PrintTrMsg(40721);
        return 1;
    }

    DialogTraktriseBRIX sheet(GetTrMsg('m', 40742), TractrixMainWindow(), static_cast<UINT>(old->Stopnja() - 1));
    // The kind of entity picked sets the starting choice: 0 for an alignment, 1 for anything else.
    // The same value decides further down whether the alignment names are handed to the new
    // rounding.
    sheet.m_drawAs = DxfNameOf(pickedId) == L"AECC_ALIGNMENT" ? 0 : 1;
    CollectLayerNames(&sheet.m_layers);
    sheet.m_hatchCheck = old->m_hatchCheck;
    sheet.m_hatchColor = old->m_hatchColor;
    sheet.m_hatchLayer = old->m_hatchLayer;
    sheet.m_activePage = arcs - 1;
    sheet.m_inputText = sheet.m_outputText = GetTrMsg('m', 40773);
    sheet.m_editMode = 1;
    ReadSheetKeys(old->m_mainHandle, sheet);
    // Copied right after the keys are read, while the name is still the stored one and the user
    // has had no chance to change it.
    sheet.m_oldAlignmentName = sheet.m_alignmentName;
    CPtrArray sites;
    CollectAlignmentStyles(&sites, &sheet.m_alignmentStyles, &sheet.m_labelStyles);
    sheet.m_sites = &sites;
    FillPagesFromSettings(sheet);
    // Has to follow FillPagesFromSettings, so that the picked rounding's own values replace the
    // general settings on its page. With three arcs the page shows a single radius, the middle one
    // in m_radii[1], beside the three ratios.
    switch (arcs) {
    case 1:
        sheet.m_page1.m_radius = old->m_radii[0];
        break;
    case 2:
        sheet.m_page2.m_radius1 = old->m_radii[0];
        sheet.m_page2.m_radius2 = old->m_radii[1];
        sheet.m_page2.m_angleRatio1 = old->m_angleRatios[0];
        sheet.m_page2.m_angleRatio2 = old->m_angleRatios[1];
        break;
    default:
        sheet.m_page3.m_radiusRatio1 = old->m_radiusRatios[0];
        sheet.m_page3.m_radiusRatio2 = old->m_radiusRatios[1];
        sheet.m_page3.m_radiusRatio3 = old->m_radiusRatios[2];
        sheet.m_page3.m_radius = old->m_radii[1];
        break;
    }

    const bool ok = RunRoundingSheet(sheet);
    // Releases the sites on each return from here on. It is declared after the list, so it is
    // destroyed first, while the list still exists.
    struct SitesRelease {
        CPtrArray& sites;
        ~SitesRelease() { kelua_c3d_relsites(&sites); }
    } release{sites};
    if (!ok)
        return 0;
    std::unique_ptr<keluaZaokrozitev> rounding(RoundingFromSheet(sheet));
    if (!rounding)
        return 1;
    // The new rounding takes over the old main handle, so that ReDraw and the key writes below
    // address the element already in the drawing.
    rounding->m_mainHandle = old->m_mainHandle;

    ads_point inputPoint = {old->m_inputPoint.x, old->m_inputPoint.y, old->m_inputPoint.z};
    ads_point outputPoint = {old->m_outputPoint.x, old->m_outputPoint.y, old->m_outputPoint.z};
    ads_point inputPick = {sheet.m_inputPick.x, sheet.m_inputPick.y, sheet.m_inputPick.z};
    ads_point outputPick = {sheet.m_outputPick.x, sheet.m_outputPick.y, sheet.m_outputPick.z};
    keluaZaokrozitev& n = *rounding;
    // The edges are found again from the stored handles, each with its stored edge point; the
    // sheet's picks serve only when that fails.
    if (!RetakeEdge([&] { return n.SetPolylineV(old->m_inputHandle, inputPoint); },
                    [&] { return n.GetPolylineV(sheet.m_inputId, inputPick); }, 40722, 40723))
        return 1;
    if (!RetakeEdge([&] { return n.SetPolylineI(old->m_outputHandle, outputPoint); },
                    [&] { return n.GetPolylineI(sheet.m_outputId, outputPick); }, 40724, 40725))
        return 1;
    // Sides and directions must be in place before GetOrientationPoints, which reads the
    // directions to choose the edge ends and to set the edge points. With m_inputDir 1 the input
    // point lands 0.01 past the corner along the polyline, with -1 it lands 0.01 before it.
    n.m_inputSide = old->m_inputSide;
    n.m_outputSide = old->m_outputSide;
    n.m_inputDir = old->m_inputDir;
    n.m_outputDir = old->m_outputDir;
    n.m_hatchCheck = sheet.m_hatchCheck;
    n.m_hatchColor = sheet.m_hatchColor;
    n.m_hatchLayer = sheet.m_hatchLayer;
    n.m_asPolyline = sheet.m_drawAs;
    n.GetOrientationPoints(1);
    // An edge picked in the sheet replaces the stored one, and a null id means the user kept the
    // old edge. This comes after GetOrientationPoints, which therefore works on the edges taken
    // above.
    if (!sheet.m_inputId.isNull() && n.GetPolylineV(sheet.m_inputId, inputPick) != 0)
        return 1;
    if (!sheet.m_outputId.isNull() && n.GetPolylineI(sheet.m_outputId, outputPick) != 0)
        return 1;
    // Without a solution the command still returns 0, but skips the redraw and leaves the stored
    // keys as they were.
    if (n.FindSolution(1) == 0) {
        if (sheet.m_drawAs == 0) {
            n.m_site = sheet.m_site;
            n.m_alignmentName = sheet.m_alignmentName;
            n.m_alignmentStyle = sheet.m_alignmentStyle;
            n.m_labelStyle = sheet.m_labelStyle;
        }
        n.m_layer = sheet.m_layer;
        n.ReDraw();
        WriteSheetKeys(n.m_mainHandle, sheet);
        // Runs after WriteSheetKeys, so hatch keys are gone at the end whatever that call stored.
        if (n.m_hatchCheck == 0)
            RemoveHatchKeys(n.m_mainHandle);
        else
            n.DrawHatch();
    }
    return 0;
}
