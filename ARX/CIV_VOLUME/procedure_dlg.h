#pragma once
// The tab dialogs of the three procedures: a drawing page and a REB-file
// page under one tab control; the tab shown at OK decides the kind of run.

#include <memory>

#include "drawing_page.h"
#include "procedure_command.h"
#include "reb_file_page.h"
#include "win/ui.h"

// Owns the two pages, which outlive the dialog's windows so that the command
// reads their results after the modal loop.
class ProcedureTabCtrl : public CTabCtrl {
public:
    explicit ProcedureTabCtrl(int procedure);

    // Creates both pages as children of dialog, then the two tabs.
    void InitPages(CDialog& dialog);
    // Places both pages on the tab's display area, hidden, then shows the
    // page of the current tab on top.
    void ShowCurrentPage(CDialog& dialog);

    DrawingPage& Drawing() { return *m_drawing; }
    RebFilePage& RebFile() { return *m_rebFile; }

    UINT m_templates[2];
    int m_pageCount = 2;

private:
    std::unique_ptr<DrawingPage> m_drawing;
    std::unique_ptr<RebFilePage> m_rebFile;
};

class ProcedureDlg : public CDialog {
public:
    ProcedureDlg(int procedure, UINT templateId, int tabId, CWnd* parent);

    int m_page = 0;  // 0 drawing page, 1 REB-file page
    // Copied from the drawing page at OK.
    CString m_volName, m_combinedName, m_site, m_alignment, m_group, m_corridor;
    CString m_materials, m_first, m_last;

    ProcedureTabCtrl& Tabs() { return m_tabs; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnTabChanged(NMHDR* header, LRESULT* result);
    void OnHelp();

    int m_procedure;
    int m_tabId;
    ProcedureTabCtrl m_tabs;

    DECLARE_MESSAGE_MAP()
};

class REB003Dlg : public ProcedureDlg {
public:
    enum { IDD = 123 };
    explicit REB003Dlg(CWnd* parent = nullptr) : ProcedureDlg(3, IDD, 136, parent) {}
};

class REB013Dlg : public ProcedureDlg {
public:
    enum { IDD = 126 };
    explicit REB013Dlg(CWnd* parent = nullptr) : ProcedureDlg(13, IDD, 148, parent) {}
};

class REB033Dlg : public ProcedureDlg {
public:
    enum { IDD = 129 };
    explicit REB033Dlg(CWnd* parent = nullptr) : ProcedureDlg(33, IDD, 148, parent) {}
};

// The runner the commands call: the procedure's tab dialog, its results
// copied into choices. The drawing selection always passes to choices, so
// the command releases it whatever the answer.
INT_PTR RunProcedureDialog(int procedure, CWnd* parent, ProcedureChoices& choices);
