// The country dialog's preselection and help, and the parameter dialog of a
// record without limits.

#include "country_dlg.h"
#include "dialog_test_support.h"
#include "param_dlg.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

class SmallCheckDialogs : public DialogTest {};

// Each handler is queued before DoModal, because the dialog is answered while DoModal is still
// running.
TEST_F(SmallCheckDialogs, CountryPreselectionTextsAndHelp)
{
    CStringArray names;
    for (const wchar_t* name : {L"Deutschland", L"\u00D6sterreich", L"Schweiz"})
        names.Add(name);
    // The match is exact and case-sensitive: "schweiz" finds nothing and, like the empty text,
    // falls back to the first name, Deutschland.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\u00D6sterreich", L"\u00D6sterreich"}, {L"Schweiz", L"Schweiz"}, {L"schweiz", L"Deutschland"}, {L"", L"Deutschland"}};
    for (const auto& [given, shown] : cases) {
        countryDlg dlg(names, given);
        // The handler captures by reference, which holds because DoModal runs it within the same
        // iteration, while shown is still alive.
        Driver().QueueDialog(253, [&](DialogUser& user) {
            EXPECT_EQ(user.Caption(), L"*10127*");
            EXPECT_EQ(user.Text(216), L"*10128*");
            EXPECT_EQ(user.Text(224), L"*9004*");
            EXPECT_EQ(user.Text(2), L"*9005*");
            EXPECT_EQ(user.Text(217), shown);
            user.Ok();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.selectedName, shown);
    }
    countryDlg dlg(names, L"Schweiz");
    Driver().QueueDialog(253, [&](DialogUser& user) {
        user.Select(217, L"Deutschland");
        user.Click(224);
        user.Cancel();
    });
    // Emptied just before the dialog opens, so that the single help call expected below can only
    // come from the click on 224.
    vantor::win::ClearCallLog();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The handler had chosen Deutschland before cancelling, so a selection reaches selectedName
    // only through Ok.
    EXPECT_EQ(dlg.selectedName, L"Schweiz");
    ASSERT_EQ(vantor::win::HtmlHelpCalls().size(), 1u);
    EXPECT_EQ(vantor::win::HtmlHelpCalls()[0].topic, L"/project-resources/C3D_011_001.html");
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(SmallCheckDialogs, ParametersWithoutLimitsShowOnlyTheNote)
{
    DesignParameterRecord record;
    // Only field 7, the design speed, is filled. Fields 8 to 17 stay empty, and the ten edits and
    // ten labels below must be hidden.
    record[7] = L"80";
    paramDlg dlg(&record, L"Hinweis");
    Driver().QueueDialog(242, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(270), L"Hinweis");
        for (int edit : {232, 235, 234, 233, 268, 236, 239, 240, 237, 238})
            EXPECT_FALSE(user.Visible(edit)) << edit;
        for (int label : {216, 221, 222, 218, 248, 227, 247, 223, 228, 230})
            EXPECT_FALSE(user.Visible(label)) << label;
        EXPECT_EQ(user.Text(2), L"*9005*");
        user.Ok();
    });
    dlg.DoModal();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

}  // namespace
}  // namespace lanes_test
