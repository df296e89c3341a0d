#pragma once
// The output rows the widening and bus-stop dialogs share: the settings they
// open with, the site list, the site it names and whether an alignment name
// is free.

#include "acad/dbsymtb.h"
#include "widening_frame.h"
#include "widening_records.h"
#include "win/mfc.h"
#include "win/ui.h"

// Selects the entry text, or the first entry when the list lacks it.
void SelectOrFirst(CComboBox* list, const CString& text);

// Fills list with the sites' names (noSite for the alignments without a
// site) and shows siteName: its entry, the first entry when empty, else as
// typed text.
void FillSiteList(CComboBox* list, const CPtrArray* sites, const CString& noSite, const CString& siteName);

// The site the list names: its text, or empty for the entry that stands for
// the alignments without a site.
CString ChosenSite(CComboBox* list, const CPtrArray* sites);

// False for an empty name and for the name of any alignment of the sites,
// except the element's own name (initialName) while it is edited.
bool AlignmentNameFree(const CString& name, const CPtrArray* sites, bool editing, const CString& initialName);

// Copies the output settings into the dialog's members of the same names;
// the civil ones only where the civil layer is there.
template <class Dialog>
void TakeOutputSettings(Dialog& dialog, const toutputsettings& settings)
{
    if (settings.layers != nullptr)
        dialog.layers.Copy(*settings.layers);
    dialog.polylineLayer = settings.polylineLayer;
    if (g_wideningCivilAvailable != 1)
        return;
    dialog.sites = settings.sites;
    if (settings.alignmentStyles != nullptr)
        dialog.alignmentStyles.Copy(*settings.alignmentStyles);
    if (settings.alignmentLabelSets != nullptr)
        dialog.alignmentLabelSets.Copy(*settings.alignmentLabelSets);
    if constexpr (requires { dialog.featureLineStyles; }) {
        if (settings.featureLineStyles != nullptr)
            dialog.featureLineStyles.Copy(*settings.featureLineStyles);
    }
    dialog.siteName = settings.siteName;
    dialog.alignmentName = dialog.initialName = dialog.featureLineName = settings.objectName;
    dialog.alignmentStyle = settings.alignmentStyle;
    dialog.alignmentLabelSet = settings.alignmentLabelSet;
    dialog.alignmentLayer = settings.alignmentLayer;
    dialog.featureLineStyle = settings.featureLineStyle;
    dialog.featureLineLayer = settings.featureLineLayer;
}

// The controls of a dialog's output rows.
struct OutputRowIds {
    int drawAs, layer, site, alignmentName, style, labelStyle;
};

// What OK reads from the output rows.
struct OutputRowCheck {
    bool layerValid = true;
    bool nameFree = true;
};

// Reads the output rows on OK into the dialog's members: the kind to draw
// (a feature line has no item and keeps its kind), and for an alignment its
// site, name, styles and layer, for a polyline its layer.
template <class Dialog>
OutputRowCheck ReadOutputRows(Dialog& dialog, const OutputRowIds& ids)
{
    OutputRowCheck check;
    CString layer;
    dialog.GetDlgItemText(ids.layer, layer);
    check.layerValid = AcDbSymbolUtilities::servicesPtr()->validateSymbolName(layer, false) == Acad::eOk;
    const int selected = static_cast<CComboBox*>(dialog.GetDlgItem(ids.drawAs))->GetCurSel();
    if (selected >= 0 || dialog.drawAs != 2)
        dialog.drawAs = g_wideningCivilAvailable == 1 ? selected : 0;
    if (dialog.drawAs == 1) {
        dialog.siteName = ChosenSite(static_cast<CComboBox*>(dialog.GetDlgItem(ids.site)), dialog.sites);
        dialog.GetDlgItemText(ids.alignmentName, dialog.alignmentName);
        dialog.GetDlgItemText(ids.style, dialog.alignmentStyle);
        dialog.GetDlgItemText(ids.labelStyle, dialog.alignmentLabelSet);
        dialog.alignmentLayer = layer;
        check.nameFree = AlignmentNameFree(dialog.alignmentName, dialog.sites, dialog.editing, dialog.initialName);
    } else if (dialog.drawAs == 0) {
        dialog.polylineLayer = layer;
    }
    return check;
}
