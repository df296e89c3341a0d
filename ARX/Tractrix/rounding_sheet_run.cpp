// What the create and edit commands do with the settings sheet.
#include "KeluaXdata.h"
#include "acad/acedads.h"
#include "rounding_load.h"
#include "rounding_sheet.h"
#include "rounding_xdata.h"
#include "solution_codes.h"
#include "tractrix_commands.h"
#include "tractrix_msg.h"

namespace {

// Lets the user pick one edge for the sheet. id and text change only at the end, together, so a
// cancelled or refused pick leaves the previously chosen edge and its text standing.
void PickEdge(AcDbObjectId& id, AcGePoint3d& pick, CString& text)
{
    ads_name name;
    ads_point point;
    if (acedEntSel(L"", name, point) != RTNORM)
        return;
    pick = AcGePoint3d(point[0], point[1], point[2]);
    AcDbObjectId picked;
    if (acdbGetObjectId(picked, name) != Acad::eOk)
        return;
    // A curve that cannot serve is refused here, where the user can pick another.
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, picked, AcDb::kForRead) != Acad::eOk)
        return;
    // The answer is kept in a variable so that the entity is closed on both paths; an early return
    // before close would leave it open for read.
    const int refused = EdgeRefusal(entity);
    entity->close();
    if (refused != kSolved)
        return;
    id = picked;
    text = GetTrMsg('m', 40773);
}

}  // namespace

// Loads the number fields of all three pages before the sheet is shown. A missing or unusable
// setting gives the default beside its key.
void FillPagesFromSettings(DialogTraktriseBRIX& sheet)
{
    const double radius1 = ReadRoundingNumber(L"TRAKT_RADIUS1", 12.0, kRoundingFieldLimits);
    // One stored radius starts all three pages; on the three-arc page it is the radius of the
    // middle arc.
    sheet.m_page1.m_radius = radius1;
    sheet.m_page2.m_radius1 = radius1;
    sheet.m_page3.m_radius = radius1;
    sheet.m_page2.m_radius2 = ReadRoundingNumber(L"TRAKT_RADIUS2", 8.0, kRoundingFieldLimits);
    sheet.m_page2.m_angleRatio1 = ReadRoundingNumber(L"TRAKT_ANGLE_RATIO1", 1.0, kRoundingFieldLimits);
    sheet.m_page2.m_angleRatio2 = ReadRoundingNumber(L"TRAKT_ANGLE_RATIO2", 2.0, kRoundingFieldLimits);
    sheet.m_page3.m_radiusRatio1 = ReadRoundingNumber(L"TRAKT_RADIUS_RATIO2", 2.0, kRoundingFieldLimits);
    sheet.m_page3.m_radiusRatio2 = ReadRoundingNumber(L"TRAKT_RADIUS_RATIO1", 1.0, kRoundingFieldLimits);
    sheet.m_page3.m_radiusRatio3 = ReadRoundingNumber(L"TRAKT_RADIUS_RATIO3", 3.0, kRoundingFieldLimits);
}

// Loops because a pick needs the sheet closed: it ends with a pick code, PickEdge stores the edge
// in the same sheet object, and the next DoModal shows it again. Any result other than OK and the
// two pick codes counts as Cancel.
bool RunRoundingSheet(DialogTraktriseBRIX& sheet)
{
    for (;;) {
        const INT_PTR result = sheet.DoModal();
        if (result == IDOK)
            return true;
        if (result == kPickFirstEdge)
            PickEdge(sheet.m_inputId, sheet.m_inputPick, sheet.m_inputText);
        else if (result == kPickSecondEdge)
            PickEdge(sheet.m_outputId, sheet.m_outputPick, sheet.m_outputText);
        else
            return false;
    }
}

// Turns the values of a sheet closed with OK into a rounding object. The caller receives the
// pointer, and nothing here keeps or frees it.
keluaZaokrozitev* RoundingFromSheet(const DialogTraktriseBRIX& sheet)
{
    keluaZaokrozitev* rounding = NewRounding(sheet.m_activePage, sheet.m_drawAs);
    if (rounding == nullptr)
        return nullptr;
    switch (sheet.m_activePage) {
    case 1:
        rounding->m_radii[0] = sheet.m_page1.m_radius;
        break;
    case 2:
        rounding->m_radii[0] = sheet.m_page2.m_radius1;
        rounding->m_radii[1] = sheet.m_page2.m_radius2;
        rounding->m_angleRatios[0] = sheet.m_page2.m_angleRatio1;
        rounding->m_angleRatios[1] = sheet.m_page2.m_angleRatio2;
        break;
    default: {
        const double q1 = sheet.m_page3.m_radiusRatio1;
        const double q2 = sheet.m_page3.m_radiusRatio2;
        const double q3 = sheet.m_page3.m_radiusRatio3;
        const double r = sheet.m_page3.m_radius;
        rounding->m_radiusRatios[0] = q1;
        rounding->m_radiusRatios[1] = q2;
        rounding->m_radiusRatios[2] = q3;
        // The ratios are scaled so that the middle arc gets exactly r. With r = 12 and 2 : 1 : 3
        // the radii are 24, 12 and 36. The OK check has already refused a q2 of 0, which would
        // divide by zero here.
        rounding->m_radii[0] = r * q1 / q2;
        rounding->m_radii[1] = r * q2 / q2;
        rounding->m_radii[2] = r * q3 / q2;
        break;
    }
    }
    // Draw-as 0 is the alignment kind; for other kinds these four fields are left as NewRounding
    // made them.
    if (sheet.m_drawAs == 0) {
        rounding->m_site = sheet.m_site;
        rounding->m_alignmentName = sheet.m_alignmentName;
        rounding->m_alignmentStyle = sheet.m_alignmentStyle;
        rounding->m_labelStyle = sheet.m_labelStyle;
    }
    rounding->m_layer = sheet.m_layer;
    rounding->m_hatchLayer = sheet.m_hatchLayer;
    rounding->m_hatchColor = sheet.m_hatchColor;
    rounding->m_hatchCheck = sheet.m_hatchCheck;
    return rounding;
}

// Stores the sheet's names as extended data on the main element, found by its handle in the
// working database. A null or unknown handle writes nothing and reports nothing.
void WriteSheetKeys(const AcDbHandle& main, const DialogTraktriseBRIX& sheet)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (main.isNull() || db->getAcDbObjectId(id, false, main) != Acad::eOk || id.isNull())
        return;
    KeluaXdata data(id, AcDb::kForWrite);
    if (sheet.m_drawAs == 0) {
        data.SetValue(kC3dSite, sheet.m_site.GetString());
        data.SetValue(kC3dAlignment, sheet.m_alignmentName.GetString());
        data.SetValue(kC3dStyle, sheet.m_alignmentStyle.GetString());
        data.SetValue(kC3dLabelStyle, sheet.m_labelStyle.GetString());
    }
    // The layer is written for each kind of drawing, while the alignment keys of the other kinds
    // are left untouched.
    data.SetValue(kLayerKey, sheet.m_layer.GetString());
    data.Close();
}
