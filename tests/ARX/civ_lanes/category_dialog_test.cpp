// The road category dialogs on a site tree: lists and preselection, the
// check flags, the choice stored into the alignments' records, the critical
// parameters and the country rules of the category areas.

#include "category_a_dlg.h"
#include "category_ch_dlg.h"
#include "category_deu_dlg.h"
#include "design_limits.h"
#include "design_parameters.h"
#include "dialog_test_support.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

// Two sites; "Achse 1" has two profiles, "Achse 2" none.
class CategoryDialog : public DialogTest {
protected:
    CategoryDialog()
    {
        AddSite(L"Nord", {{L"Achse 1", {L"Gradiente", L"Variante"}}, {L"Achse 2", {}}});
        AddSite(L"Sued", {{L"Zufahrt", {L"Z-Profil"}}});
    }
    // The arrays hold plain pointers, so the tree is freed from the inside out: profiles, then
    // their alignment, then the site.
    ~CategoryDialog() override
    {
        for (int s = 0; s < sites.GetSize(); ++s) {
            for (int a = 0; a < sites[s]->alignments.GetSize(); ++a) {
                talignment* alignment = sites[s]->alignments[a];
                for (int p = 0; p < alignment->profiles.GetSize(); ++p)
                    delete alignment->profiles[p];
                delete alignment;
            }
            delete sites[s];
        }
    }
    struct AlignmentSpec {
        const wchar_t* name;
        std::vector<const wchar_t*> profiles;
    };
    void AddSite(const wchar_t* name, std::initializer_list<AlignmentSpec> alignments)
    {
        auto* site = new tsite;
        site->name = name;
        for (const AlignmentSpec& spec : alignments) {
            auto* alignment = new talignment;
            alignment->name = spec.name;
            for (const wchar_t* profileName : spec.profiles) {
                auto* profile = new tprofile;
                profile->kind = 1;
                profile->name = profileName;
                alignment->profiles.Add(profile);
            }
            site->alignments.Add(alignment);
        }
        sites.Add(site);
    }
    // Returns a reference into the tree the dialogs work on, so tests prepare records before a
    // dialog and read its results afterwards through the same object.
    talignment& Alignment(int site, int index) { return *sites[site]->alignments[index]; }

    SiteArray sites;
};

TEST_F(CategoryDialog, GermanChoiceStoredWithFlagsAndMark)
{
    Alignment(0, 0).designParameters[kRoadCategory] = L"6";
    Alignment(0, 0).designParameters[kDesignSpeed] = L"60";
    // Empty names preselect the first site, its first alignment and that one's first profile.
    categoryBRIXDEUDlg dlg(L"", L"", L"", &sites);
    // The answers are queued before DoModal, because the modal call returns only after the lambda
    // has closed the dialog.
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"*19404*");
        EXPECT_EQ(user.Text(261), L"Nord");
        EXPECT_EQ(user.Text(263), L"Achse 1");
        EXPECT_EQ(user.Text(262), L"Gradiente");
        EXPECT_EQ(user.Text(217), L"B II");
        EXPECT_EQ(user.Text(219), L"60");
        EXPECT_EQ(user.Text(248), L"*65004*");
        EXPECT_EQ(user.Text(239), L"*17714* *17711* (*17712*)");
        for (int box : {236, 237, 238, 239, 240, 241})
            EXPECT_TRUE(user.Checked(box)) << box;
        // A new category brings its own speed: going from B II to C II moves 60 to 70 without a
        // selection in list 219.
        user.Select(217, L"C II");
        EXPECT_EQ(user.Text(219), L"70");
        EXPECT_EQ(user.Text(248), L"*65012*");
        user.Check(237, false);
        user.Check(240, false);
        user.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(dlg.action, categoryBRIXDlg::kCheck);
    EXPECT_EQ(dlg.siteIndex, 0);
    EXPECT_EQ(dlg.alignmentIndex, 0);
    EXPECT_EQ(dlg.profileIndex, 0);
    // With boxes 237 and 240 off, 0x02, 0x08 and 0x10 are missing from the full 0x7F, which leaves
    // 0x65.
    EXPECT_EQ(dlg.checkFlags, 0x01u | 0x04u | 0x20u | 0x40u);
    const DesignParameterRecord& stored = Alignment(0, 0).designParameters;
    // The record keeps the category as its list index, 9 for C II, and gets the limits that go
    // with the choice, here Rmin 200.
    EXPECT_EQ(stored[kRoadCategory], L"9");
    EXPECT_EQ(stored[kDesignSpeed], L"70");
    EXPECT_EQ(stored[kRmin], L"200");
    // Only the alignment whose record changed is marked; Achse 2 was not touched.
    EXPECT_EQ(Alignment(0, 0).flag, 1);
    EXPECT_EQ(Alignment(0, 1).flag, 0);
}

TEST_F(CategoryDialog, UnchangedChoiceLeavesTheAlignmentUnmarked)
{
    DesignParameterRecord& record = Alignment(0, 0).designParameters;
    // Fills the record with the limits for index 1 and speed 90 beforehand, so that pressing OK
    // writes back equal values and sets no mark.
    ApplyGermanLimits(1, L"90", record);
    categoryBRIXDEUDlg dlg(L"Nord", L"Achse 1", L"", &sites);
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(217), L"A II");
        EXPECT_EQ(user.Text(219), L"90");
        user.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Alignment(0, 0).flag, 0);

    // A filled climatic zone is emptied by the store: that is a change.
    record[kClimaticZone] = L"2";
    // The same dialog object runs a second time; the flag was still 0 after the first run, so the
    // 1 below comes from this one.
    Driver().QueueDialog(250, [&](DialogUser& user) { user.Ok(); });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(Alignment(0, 0).flag, 1);
    EXPECT_EQ(record[kClimaticZone], L"");
}

// The choice on screen belongs to the alignment chosen before a switch, and
// every alignment shows its own choice, with or without profiles.
TEST_F(CategoryDialog, SwitchingAlignmentsStoresIntoThePreviousOne)
{
    Alignment(0, 1).designParameters[kRoadCategory] = L"3";
    Alignment(0, 1).designParameters[kDesignSpeed] = L"50";
    categoryBRIXDEUDlg dlg(L"Nord", L"Achse 1", L"", &sites);
    Driver().QueueDialog(250, [&](DialogUser& user) {
        user.Select(217, L"B I");
        user.Select(219, L"80");
        user.Select(263, L"Achse 2");
        EXPECT_EQ(user.Text(262), L"");
        EXPECT_EQ(user.Text(217), L"A IV");
        EXPECT_EQ(user.Text(219), L"50");
        user.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(Alignment(0, 0).designParameters[kRoadCategory], L"5");
    EXPECT_EQ(Alignment(0, 0).designParameters[kDesignSpeed], L"80");
    EXPECT_EQ(Alignment(0, 0).flag, 1);
    EXPECT_EQ(dlg.alignmentIndex, 1);
    // Achse 2 has no profile, so there is none to point to.
    EXPECT_EQ(dlg.profileIndex, -1);
    EXPECT_EQ(Alignment(0, 1).designParameters[kRoadCategory], L"3");
    EXPECT_EQ(Alignment(0, 1).designParameters[kDesignSpeed], L"50");
    // With a site tree the choices go into the alignments' records and the dialog's own record
    // stays empty.
    EXPECT_EQ(dlg.ownRecord[kRoadCategory], L"");
}

TEST_F(CategoryDialog, CriticalParametersShowTheLimitsOfTheChoice)
{
    categoryBRIXDEUDlg dlg(L"Sued", L"Zufahrt", L"", &sites);
    Driver().QueueDialog(250, [&](DialogUser& user) {
        user.Select(217, L"D IV");
        // Button 224 opens dialog 242 on top of this one, so its answer has to be queued before
        // DoModal too.
        user.Click(224);
        user.Cancel();
    });
    Driver().QueueDialog(242, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"*19438*");
        EXPECT_EQ(user.Text(270), L"*17713*");
        EXPECT_EQ(user.Text(216), L"*17671* [*19441*]");
        EXPECT_EQ(user.Text(222), L"*17673* [*19441*2]");
        EXPECT_EQ(user.Text(247), L"*17686* [%]");
        // The limits are for reading only: visible but disabled. Limits not among these four have
        // their fields hidden instead of left empty.
        const std::pair<int, const wchar_t*> shown[] = {{232, L"10"}, {239, L"8"}, {237, L"250"}, {238, L"150"}};
        for (const auto& [edit, value] : shown) {
            EXPECT_TRUE(user.Visible(edit)) << edit;
            EXPECT_FALSE(user.Enabled(edit)) << edit;
            EXPECT_EQ(user.Text(edit), value);
        }
        for (int hidden : {235, 234, 233, 268, 236, 240})
            EXPECT_FALSE(user.Visible(hidden)) << hidden;
        user.Ok();
    });
    // Cancel does not take back the choice: D IV, index 13, is already in the tree and the
    // alignment is marked.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(Alignment(1, 0).designParameters[kRoadCategory], L"13");
    EXPECT_EQ(Alignment(1, 0).flag, 1);
}

TEST_F(CategoryDialog, PickEndsWithActionTwoAndKeepsTheFlags)
{
    categoryBRIXDEUDlg dlg(L"", L"", L"", &sites);
    Driver().QueueDialog(250, [&](DialogUser& user) {
        // Box 239 depends on box 236: it is disabled with it but keeps its own check mark.
        user.Check(236, false);
        EXPECT_FALSE(user.Enabled(239));
        EXPECT_TRUE(user.Checked(239));
        user.Check(237, false);
        // With 236, 237 and 238 all off, the site list and the pick button are disabled; turning
        // 238 on again makes the pick possible.
        user.Check(238, false);
        EXPECT_FALSE(user.Enabled(261));
        EXPECT_FALSE(user.Enabled(231));
        user.Check(238, true);
        user.Click(231);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.action, categoryBRIXDlg::kPick);
    // Boxes 236 and 237 are off, so 0x01, 0x02 and 0x10 are missing: 0x6C.
    EXPECT_EQ(dlg.checkFlags, 0x04u | 0x08u | 0x20u | 0x40u);

    // After a pick of a profile the names preselect it.
    dlg.siteName = L"Nord";
    dlg.alignmentName = L"Achse 1";
    dlg.profileName = L"Variante";
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(263), L"Achse 1");
        EXPECT_EQ(user.Text(262), L"Variante");
        // The flags stay in the dialog object between runs, so the box opens unchecked.
        EXPECT_FALSE(user.Checked(236));
        user.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
}

TEST_F(CategoryDialog, AustrianSpeedOnlyAndControlsFollowTheChecksAtOnce)
{
    Alignment(0, 0).designParameters[kRoadCategory] = L"4";
    // The stored speed 65 is not taken over by the list, which opens with 130 instead.
    Alignment(0, 0).designParameters[kDesignSpeed] = L"65";
    categoryBRIXADlg dlg(L"", L"", L"", &sites);
    dlg.checkFlags = kCheckHorizontal;
    Driver().QueueDialog(251, [&](DialogUser& user) {
        EXPECT_EQ(user.Caption(), L"*65000*");
        // Here list 217 holds the speed, not the category as in dialog 250.
        EXPECT_EQ(user.Text(217), L"130");
        EXPECT_FALSE(user.Enabled(262)) << "the profile list follows the unchecked vertical box";
        user.Select(217, L"40");
        user.Click(224);
        user.Ok();
    });
    Driver().QueueDialog(242, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(270), L"");
        for (int shown : {232, 235, 233, 239, 240, 237, 238})
            EXPECT_TRUE(user.Visible(shown)) << shown;
        for (int hidden : {234, 268, 236})
            EXPECT_FALSE(user.Visible(hidden)) << hidden;
        user.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    const DesignParameterRecord& stored = Alignment(0, 0).designParameters;
    // This dialog offers a speed only; the category stored before stays as it was.
    EXPECT_EQ(stored[kRoadCategory], L"4");
    EXPECT_EQ(stored[kDesignSpeed], L"40");
    EXPECT_EQ(stored[kRminconv], L"400");
    EXPECT_EQ(stored[kRminconc], L"400");
    EXPECT_EQ(dlg.checkFlags, 0x01u);
}

TEST_F(CategoryDialog, SwissCombinationRules)
{
    categoryBRIXCHDlg dlg(L"", L"", L"", &sites);
    Driver().QueueDialog(252, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(262), L"Achse 1");  // the lists swap their ids here
        EXPECT_EQ(user.Text(263), L"Gradiente");
        user.Select(219, L"Innerorts");
        user.Select(260, L"Mit Richtungstrennung");
        // VS is allowed only outside built-up areas and without separated directions, so choosing
        // it sets both other lists back and the speed to 80.
        user.Select(217, L"Verbindungsstrassen VS");
        EXPECT_EQ(user.Text(219), L"Ausserorts");
        EXPECT_EQ(user.Text(260), L"Ohne Richtungstrennung");
        EXPECT_EQ(user.Text(259), L"80");
        // A choice that VS does not allow is undone in list 260, but in list 219 below it wins and
        // the category moves to HVS instead, with speed 60.
        user.Select(260, L"Mit Richtungstrennung");
        EXPECT_EQ(user.Text(260), L"Ohne Richtungstrennung");
        user.Select(219, L"Innerorts");
        EXPECT_EQ(user.Text(217), L"Hauptverkehrsstrassen HVS");
        EXPECT_EQ(user.Text(259), L"60");
        user.Select(217, L"Hochleistungsstrassen HLS");
        user.Select(260, L"Mit Richtungstrennung");
        user.Select(259, L"100");
        user.Click(224);
        user.Click(220);
        user.Ok();
    });
    Driver().QueueDialog(242, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(270), L"");
        for (int shown : {232, 235, 234, 268, 236, 239, 237, 238})
            EXPECT_TRUE(user.Visible(shown)) << shown;
        EXPECT_FALSE(user.Visible(233));  // Lmin
        EXPECT_FALSE(user.Visible(240));  // Smin
        user.Ok();
    });
    // Cleared first so that the help call counted below is the one from button 220.
    vantor::win::ClearCallLog();
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(vantor::win::HtmlHelpCalls().size(), 1u);
    EXPECT_EQ(vantor::win::HtmlHelpCalls()[0].topic, L"/project-resources/C3D_011_002.html");
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    const DesignParameterRecord& stored = Alignment(0, 0).designParameters;
    // HLS is index 0 in the category list; HVS is 1 and VS 2.
    EXPECT_EQ(stored[kRoadCategory], L"0");
    EXPECT_EQ(stored[kRoadType], L"3");
    EXPECT_EQ(stored[kDesignSpeed], L"100");
    EXPECT_EQ(stored[kSmax], L"6");
    EXPECT_EQ(stored[kRmin], L"420");
}

// A stored VS "Innerorts" (written elsewhere) would offer no speed at all.
TEST_F(CategoryDialog, SwissStoredVSInsideBuiltUpAreasShownOutside)
{
    DesignParameterRecord& record = Alignment(0, 0).designParameters;
    record[kRoadCategory] = L"2";
    // Type "3" stands for inside built-up areas with separated directions; the dialog shows the
    // allowed pair instead and OK writes it back as "0".
    record[kRoadType] = L"3";
    record[kDesignSpeed] = L"60";
    categoryBRIXCHDlg dlg(L"", L"", L"", &sites);
    Driver().QueueDialog(252, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(219), L"Ausserorts");
        EXPECT_EQ(user.Text(260), L"Ohne Richtungstrennung");
        EXPECT_EQ(user.Text(259), L"60");
        user.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(record[kRoadType], L"0");
    // 60 is also offered outside, so the stored speed survives the correction.
    EXPECT_EQ(record[kDesignSpeed], L"60");
    EXPECT_EQ(record[kSmax], L"10");
}

}  // namespace
}  // namespace lanes_test
