/*
 * Fills a question box with its texts from the report messages as it opens and hands the Help
 * button to the help viewer; OK and Cancel keep the handling CDialog gives them.
 */
#include "corridor_question_dlg.h"

#include "help_path.h"
#include "report_msg.h"

namespace {

constexpr int kQuestionText = 1000;
constexpr int kHelpButton = 9;
constexpr const wchar_t* kHelpTopic = L"::/project-resources/C3D_015_003.html";

}  // namespace

CMyDialog4::CMyDialog4(CWnd* parent) : CDialog(IDD, parent) {}

BEGIN_MESSAGE_MAP(CMyDialog4, CDialog)
    ON_BN_CLICKED(kHelpButton, &CMyDialog4::OnHelp)
END_MESSAGE_MAP()

BOOL CMyDialog4::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetMsg(kReportContext, ReportMsg::kCorridorTitle));
    SetDlgItemText(IDOK, GetMsg(kReportContext, ReportMsg::kOk));
    SetDlgItemText(IDCANCEL, GetMsg(kReportContext, ReportMsg::kCancel));
    SetDlgItemText(kHelpButton, GetMsg(kReportContext, ReportMsg::kHelp));
    // The two messages are joined without a separator, so a space between them has to be in the
    // texts.
    SetDlgItemText(kQuestionText, GetMsg(kReportContext, ReportMsg::kCorridorQuestion) +
                                      GetMsg(kReportContext, ReportMsg::kCorridorQuestionMore));
    return TRUE;
}

void CMyDialog4::OnHelp()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
}
