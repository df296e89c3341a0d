// C3D_TRACTRIX: a new rounding between two picked edges.
#include <cstdlib>
#include <memory>

#include "civ_lib.h"
#include "civil/aecc_interfaces.h"
#include "layer_names.h"
#include "rounding_load.h"
#include "rounding_sheet.h"
#include "rounding_xdata.h"
#include "solution_codes.h"
#include "tractrix_commands.h"
#include "tractrix_frame.h"
#include "tractrix_msg.h"
#include "win/atlcom.h"

namespace {

// The drawing's defaults for new alignments: layer, style, label style set.
void ReadCreationDefaults(CString& layer, CString& style, CString& labelStyle, CPtrArray& sites,
                          CStringArray& styles, CStringArray& labelStyles)
{
    // The lists are filled first, so the sheet has them even when the database cannot be reached.
    // On that early return layer, style and labelStyle keep what the caller passed in.
    CollectAlignmentStyles(&sites, &styles, &labelStyles);
    IAeccDatabase* database = nullptr;
    if (kelua_c3d_getAeccObject(nullptr, &database) != 1)
        return;
    CComPtr<IAeccDrawingSettings> settings;
    if (database != nullptr && SUCCEEDED(database->get_Settings(&settings)) && settings) {
        CComBSTR defaultLayer, defaultStyle, defaultLabelStyle;
        settings->get_AlignmentLayer(&defaultLayer);
        settings->get_AlignmentStyle(&defaultStyle);
        settings->get_AlignmentLabelSet(&defaultLabelStyle);
        // An empty default must not wipe the layer name the caller has already put in.
        if (defaultLayer && defaultLayer.Length() > 0)
            layer = static_cast<const wchar_t*>(defaultLayer);
        style = defaultStyle ? CString(static_cast<const wchar_t*>(defaultStyle)) : CString();
        labelStyle = defaultLabelStyle ? CString(static_cast<const wchar_t*>(defaultLabelStyle)) : CString();
    }
    if (style.IsEmpty())
        style = L"Standard";
    if (labelStyle.IsEmpty())
        labelStyle = L"Standard";
    // Pairs with the kelua_c3d_getAeccObject call that returned 1; the early return above has
    // nothing to release.
    kelua_c3d_releaseAeccObject();
}

}  // namespace

// Returns 0 when the sheet is cancelled or the search for a solution has run, whether or not it
// found one, and 1 when the sheet gives no rounding or an edge is missing or refused. The site
// list is filled before the sheet opens, so each return from there on has to release it.
int CmdTractrix()
{
    const int arcs = ReadRoundingWhole(L"TRAKT_TYPE", 1, 3, 3);
    CString layer = GetTrMsg('m', 942);
    CStringArray layers;
    CollectLayerNames(&layers);
    CPtrArray sites;
    CStringArray styles, labelStyles;
    CString style, labelStyle;
    ReadCreationDefaults(layer, style, labelStyle, sites, styles, labelStyles);

    // Pages count from 0 and arcs from 1: one arc opens page 0, three arcs page 2. A count outside
    // 1 to 3 also opens page 2, so the index stays within the three pages.
    const int firstPage = arcs >= 1 && arcs <= 3 ? arcs - 1 : 2;
    DialogTraktriseBRIX sheet(GetTrMsg('m', 40742), TractrixMainWindow(), static_cast<UINT>(firstPage));
    sheet.m_layers.Copy(layers);
    sheet.m_hatchColor = 9;
    sheet.m_hatchCheck = 0;
    sheet.m_hatchLayer = layer;
    sheet.m_inputText = sheet.m_outputText = GetTrMsg('m', 40772);
    sheet.m_editMode = 0;
    // The sheet gets a pointer to the local list, not a copy, so the sites may be released only
    // once the sheet is done with them.
    sheet.m_sites = &sites;
    sheet.m_alignmentStyles.Copy(styles);
    sheet.m_labelStyles.Copy(labelStyles);
    sheet.m_alignmentStyle = style;
    sheet.m_labelStyle = labelStyle;
    sheet.m_layer = layer;
    FillPagesFromSettings(sheet);
    sheet.m_activePage = firstPage;
    sheet.m_drawAs = 0;

    if (!RunRoundingSheet(sheet)) {
        kelua_c3d_relsites(&sites);
        return 0;
    }
    std::unique_ptr<keluaZaokrozitev> rounding(RoundingFromSheet(sheet));
    if (!rounding) {
        kelua_c3d_relsites(&sites);
        return 1;
    }
    // An edge never picked, or whose picks were all refused, is named: the
    // rounding needs both.
    if (sheet.m_inputId.isNull() || sheet.m_outputId.isNull()) {
        // Tested one by one, so that both messages appear when neither edge was picked.
        if (sheet.m_inputId.isNull())
            PrintTrMsg(kNoInputEdgeMessage);
        if (sheet.m_outputId.isNull())
            PrintTrMsg(kNoOutputEdgeMessage);
        kelua_c3d_relsites(&sites);
        return 1;
    }
    ads_point input = {sheet.m_inputPick.x, sheet.m_inputPick.y, sheet.m_inputPick.z};
    ads_point output = {sheet.m_outputPick.x, sheet.m_outputPick.y, sheet.m_outputPick.z};
    // An edge that cannot serve says so itself, as does the same edge picked twice.
    int taken = rounding->GetPolylineV(sheet.m_inputId, input);
    // The output edge is tried only after the input edge was taken, so one failure prints one
    // reason.
    if (taken == 0)
        taken = rounding->GetPolylineI(sheet.m_outputId, output);
    if (taken != 0) {
        kelua_c3d_relsites(&sites);
        return 1;
    }
    // Nothing is drawn unless a solution was found. Draw comes before WriteSheetKeys because the
    // keys are stored under the rounding's main handle, which nothing here sets beforehand.
    if (rounding->FindSolution(1) == 0) {
        rounding->Draw();
        WriteSheetKeys(rounding->m_mainHandle, sheet);
        if (rounding->m_hatchCheck != 0)
            rounding->DrawHatch();
    }
    kelua_c3d_relsites(&sites);
    return 0;
}
