#pragma once
// The alignment export dialog: output file and the alignments to export,
// each with its code; or a pick in the drawing.

#include <vector>

#include "exchange_dialog.h"
#include "site_tree.h"

namespace civreb {

class reb040wDlg : public ExchangeDialog {
public:
    enum { IDD = 205 };

    reb040wDlg(int kind, const SiteArray* sites, const CString& selected, CWnd* parent);

    int m_kind;
    int mode = 0;  // 1 export, 2 pick in the drawing
    CString m_file;
    CString m_selected;      // the alignment selected in the drawing list
    CString m_selectedSite;  // its site ("" for none)
    // The export list: names, codes and sites in the order of definition.
    // The site travels with each name, since names repeat across sites.
    CStringArray m_exportNames;
    CStringArray m_codes;
    CStringArray m_exportSites;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDestroy();
    void OnPickFile() { PickFile(201, false, m_kind == 0 ? L"040" : L"050", m_kind == 0 ? L"K40" : L"D50"); }
    void OnAdd();
    void OnRemove();
    void OnPick();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    struct Entry {
        CString site;
        CString name;
    };
    bool Exported(const Entry& entry) const;
    void ReadSelection();

    const SiteArray* m_sites;
    std::vector<Entry> m_drawing;  // the drawing list, item by item
};

}  // namespace civreb
