#pragma once
// The alignment import dialog: REB file and its axes, site, alignment name,
// style, label set, layer and draw mode.

#include "exchange_dialog.h"
#include "site_tree.h"

namespace civreb {

class reb040Dlg : public ExchangeDialog {
public:
    enum { IDD = 200 };

    reb040Dlg(int kind, const SiteArray* sites, const CString& site, const CString& alignment,
              const CStringArray& styles, const CString& style, const CStringArray& labelSets,
              const CString& labelSet, const CStringArray& layers, const CString& layer,
              CWnd* parent);

    int m_kind;
    int m_drawMode = 0;  // 0 PI, 1 floating entities
    CString m_site;      // empty: no site
    CString m_alignment;
    CString m_style;
    CString m_labelSet;
    CString m_file;
    CString m_layer;
    CStringArray m_selectedAxes;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL DestroyWindow() override;
    void OnPickFile();
    void OnViewFile() { ViewFile(201); }
    void OnHelp();
    void OnSiteChange() { UpdateTip(209); }
    void OnSiteEdit() { UpdateTip(209, ItemText(209)); }
    void OnStyleChange() { UpdateTip(211); }
    void OnLabelSetChange() { UpdateTip(212); }
    void OnLayerChange() { UpdateTip(219); }
    void OnLayerEdit() { UpdateTip(219, ItemText(219)); }
    DECLARE_MESSAGE_MAP()

private:
    const SiteArray* m_sites;
    CStringArray m_styles;
    CStringArray m_labelSets;
    CStringArray m_layers;
};

}  // namespace civreb
