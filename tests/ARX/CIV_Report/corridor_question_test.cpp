// The corridor question's texts and answers.
#include "acad/acdocman.h"
#include "corridor_question_dlg.h"
#include "report_resources.h"
#include "report_test_support.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace report_test {
namespace {

// Shows the corridor question, dialog 122, without a window and checks its texts, its two answers
// and its help topic. A test queues a callback under the template number, and DoModal then runs it
// as the user of the open dialog. Session, resources and driver are shared between tests, so SetUp
// resets them before it sets the resource handle from which the template and texts are taken.
class CorridorQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::newDrawing();
        vantor::win::ui::ResetResources();
        Driver().Reset();
        AfxSetResourceHandle(ReportResourceHandle());
    }
    void TearDown() override
    {
        Driver().Reset();
        vantor::host::resetSession();
    }
};

TEST_F(CorridorQuestion, TextsFromTheMessageFileAndBothAnswers)
{
    for (int answer : {IDOK, IDCANCEL}) {
        Driver().Reset();
        Driver().QueueDialog(122, [answer](DialogUser& user) {
            EXPECT_EQ(user.Caption(), L"Korridore");
            EXPECT_EQ(user.Text(IDOK), L"OK");
            EXPECT_EQ(user.Text(IDCANCEL), L"Abbrechen");
            EXPECT_EQ(user.Text(9), L"Hilfe");
            // Message 345 and 348 as one text, nothing added between them.
            EXPECT_EQ(W(user.Text(1000)), W(GetMsg(kReportContext, 345) + GetMsg(kReportContext, 348)));
            user.Click(answer);
        });
        CMyDialog4 dialog;
        EXPECT_EQ(dialog.DoModal(), answer);
        EXPECT_TRUE(Driver().AllAnswered());
    }
}

TEST_F(CorridorQuestion, HelpShowsTheGlsTopic)
{
    // Emptied first, so that the one call counted below is the click on button 9.
    vantor::win::ClearCallLog();
    Driver().QueueDialog(122, [](DialogUser& user) {
        user.Click(9);
        user.Cancel();
    });
    CMyDialog4 dialog;
    dialog.DoModal();
    const auto calls = vantor::win::HtmlHelpCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].topic, L"/project-resources/C3D_015_003.html");
}

}  // namespace
}  // namespace report_test
