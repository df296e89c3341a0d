#pragma once
// The check report in colour, with copy to the clipboard and export to a
// text file.

#include "win/ui.h"
#include "win/ui/richedit.h"

class stdreportDlg : public CDialog {
public:
    enum { IDD = 249 };

    stdreportDlg(const CString& reportText, const CDWordArray& colourRuns, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;

    // The file name the export proposes: the alignment's name (the report's
    // second run) with characters no file name may hold replaced, and ".TXT".
    CString ProposedFileName() const;

protected:
    void OnCopy();
    void OnExport();

private:
    CRichEditCtrl& Box() const { return *static_cast<CRichEditCtrl*>(GetDlgItem(269)); }

    CString m_text;
    CDWordArray m_runs;

    DECLARE_MESSAGE_MAP()
};

// The Windows colour value of a report colour code (black for unknown codes).
COLORREF ReportColour(DWORD code);
