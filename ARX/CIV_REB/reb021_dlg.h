/*
 * Declares a modal dialog whose public members carry values in both directions. The constructor
 * and m_file supply the initial contents, and ReadControls replaces them with the user's input
 * before the dialog closes with IDOK.
 */
#pragma once
// The grade-line import dialog: file, site, alignment, profile view (chosen
// or typed), new profile name, styles and layer; or a pick in the drawing.

#include "exchange_dialog.h"
#include "site_tree.h"

namespace civreb {

class reb021Dlg : public ExchangeDialog {
public:
    enum { IDD = 204 };

    reb021Dlg(const SiteArray* sites, const CString& site, const CString& alignment,
              const CString& profileView, const CString& profile,
              const CStringArray& viewStyles, const CString& viewStyle,
              const CStringArray& bandSets, const CString& bandSet,
              const CStringArray& profileStyles, const CString& profileStyle,
              const CStringArray& layers, const CString& layer, CWnd* parent);

    // Stays 0 when the dialog is cancelled.
    int mode = 0;  // 1 import, 2 pick in the drawing
    // After OnOK succeeds this is empty for no site; after a pick it still holds the text shown in
    // the list.
    CString m_site;
    CString m_alignment;
    CString m_profileView;
    CString m_profile;
    CString m_viewStyle;
    CString m_bandSet;
    CString m_profileStyle;
    // Not a constructor argument: set it before DoModal to have a path shown at the start.
    CString m_file;
    CString m_layer;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;

    void OnSiteChange();
    void OnAlignmentChange();
    void OnViewChange() { UpdateTip(212); }
    void OnViewEdit() { UpdateTip(212, ItemText(212)); }
    void OnViewStyleChange() { UpdateTip(215); }
    void OnBandSetChange() { UpdateTip(216); }
    void OnProfileStyleChange() { UpdateTip(218); }
    void OnLayerChange() { UpdateTip(222); }
    void OnLayerEdit() { UpdateTip(222, ItemText(222)); }
    void OnPickFile();
    void OnViewFile();
    void OnPick();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    const reb::tsite* SelectedSite();
    const reb::talignment* SelectedAlignment();

    // Borrowed, not copied: the tree must outlive the dialog. It may be null, which leaves the
    // site list empty.
    const SiteArray* m_sites;
    CStringArray m_viewStyles;
    CStringArray m_bandSets;
    CStringArray m_profileStyles;
    CStringArray m_layers;
};

}  // namespace civreb
