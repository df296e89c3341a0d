#include "stdreport_dlg.h"

#include <algorithm>
#include <cwchar>

#include "checked_format.h"
#include "file_name_part.h"
#include "lanes_msg.h"
#include "reb/replacing_file.h"
#include "wide_text.h"

namespace {
constexpr int kBox = 269;
constexpr int kCopyButton = 224;
constexpr int kExportButton = 225;
}  // namespace

COLORREF ReportColour(DWORD code)
{
    static const COLORREF colours[8] = {RGB(0, 0, 0),     RGB(0, 0, 255),   RGB(255, 0, 0),     RGB(255, 0, 255),
                                        RGB(0, 255, 0),   RGB(0, 255, 255), RGB(255, 255, 0),   RGB(255, 255, 255)};
    return code < 8 ? colours[code] : RGB(0, 0, 0);
}

stdreportDlg::stdreportDlg(const CString& reportText, const CDWordArray& colourRuns, CWnd* parent)
    : CDialog(IDD, parent), m_text(reportText)
{
    m_runs.Copy(colourRuns);
}

BEGIN_MESSAGE_MAP(stdreportDlg, CDialog)
    ON_BN_CLICKED(224, &stdreportDlg::OnCopy)
    ON_BN_CLICKED(225, &stdreportDlg::OnExport)
END_MESSAGE_MAP()

BOOL stdreportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg('D', 17660));
    SetDlgItemText(kCopyButton, GetMsg('D', 17668));
    SetDlgItemText(kExportButton, GetMsg('D', 17669));

    CHARFORMAT2W face{};
    face.cbSize = sizeof face;
    face.dwMask = CFM_FACE;
    wcscpy(face.szFaceName, L"Courier");
    Box().SetDefaultCharFormat(face);
    Box().SetWindowText(m_text);
    const long length = static_cast<long>(m_text.GetLength());
    for (int i = 0; i + 2 < m_runs.GetSize(); i += 3) {
        // A run beyond the text is cut to it rather than trusted.
        const long start = std::min(static_cast<long>(m_runs[i]), length);
        const long end = std::min(static_cast<long>(m_runs[i + 1]), length);
        Box().SetSel(start, end);
        CHARFORMAT2W colour{};
        colour.cbSize = sizeof colour;
        colour.dwMask = CFM_COLOR;
        colour.dwEffects = 0;
        colour.crTextColor = ReportColour(m_runs[i + 2]);
        Box().SetSelectionCharFormat(colour);
    }
    Box().SetSel(0, 0);
    return TRUE;
}

void stdreportDlg::OnCopy()
{
    long start = 0;
    long end = 0;
    Box().GetSel(start, end);
    if (start == end) {
        Box().SetSel(0, Box().GetTextLengthEx(0));
        Box().Copy();
        Box().SetSel(start, end);
    } else {
        Box().Copy();
    }
}

CString stdreportDlg::ProposedFileName() const
{
    if (m_runs.GetSize() <= 5)
        return CString();
    const int start = static_cast<int>(m_runs[3]);
    const int end = static_cast<int>(m_runs[4]);
    // An alignment may be called "A/B": the name must still be one file.
    const CString name = FileNamePart(m_text.Mid(start, end > start ? end - start : 0));
    return (name + L"." + L"TXT").Left(1023);
}

void stdreportDlg::OnExport()
{
    CString filter;
    filter.Format(L"%s %s (*.%s)|*.%s|%s %s (*.*)|*.*||", L"TXT", static_cast<const wchar_t*>(GetMsg('D', 40551)),
                  L"TXT", L"TXT", static_cast<const wchar_t*>(GetMsg('D', 40550)),
                  static_cast<const wchar_t*>(GetMsg('D', 40551)));
    CFileDialog dialog(FALSE, L"TXT", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, nullptr, 0, TRUE);
    // A buffer of the dialog's own size for the proposal, never a longer copy.
    wchar_t fileName[1024] = {};
    wcsncpy(fileName, ProposedFileName(), 1023);
    dialog.m_ofn.lpstrFile = fileName;
    dialog.m_ofn.nMaxFile = 1024;
    if (dialog.DoModal() != IDOK)
        return;
    // The path as chosen: upper-casing it would name another file here.
    const CString path = dialog.GetPathName();
    // Written beside the chosen file and moved over it only when complete.
    reb::ReplacingFile file;
    bool written = false;
    if (file.Open(path, false)) {
        // A text file of the host's kind: every line ends in CR LF.
        CString text = m_text;
        text.Replace(L"\n", L"\r\n");
        WriteWideText(file.Stream(), text);
        written = file.Commit();
    }
    if (!written) {
        CString text;
        text.Format(CheckedFormat(GetMsg('D', 17715), L"The file %s could not be written."),
                    static_cast<const wchar_t*>(path));
        text += L"\n" + CString(file.Reason().c_str());
        AfxMessageBox(text, MB_OK | MB_ICONERROR);
    }
}
