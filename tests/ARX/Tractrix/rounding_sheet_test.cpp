// The settings sheet headless: the pages it opens on and what they show,
// the checks of OK, and the entries kept over a pick.

#include "civ_lib.h"
#include "civ_records.h"
#include "rounding_command_fixture.h"
#include "rounding_sheet.h"
#include "tractrix_msg.h"

namespace {

using namespace tractrix_test;
using vantor::win::ui::DialogUser;

// Builds sheets without running the command. Dialog answers and message box replies are queued
// before the sheet runs, because DoModal returns only when the sheet is closed.
class RoundingSheet : public CommandTest {
protected:
    // A sheet as the create command fills it, on the sites given.
    std::unique_ptr<DialogTraktriseBRIX> Make(int page)
    {
        auto sheet = std::make_unique<DialogTraktriseBRIX>(L"Ausrundung", nullptr, page);
        for (const wchar_t* layer : {L"0", L"Bord", L"Schraffur"})
            sheet->m_layers.Add(layer);
        sheet->m_alignmentStyles.Add(L"Standard");
        sheet->m_labelStyles.Add(L"Standard");
        // The sheet gets a pointer to the fixture's list, not a list of its own, so sites_ has to
        // outlive the sheet.
        sheet->m_sites = &sites_;
        sheet->m_activePage = page;
        sheet->m_hatchColor = 9;
        sheet->m_layer = L"Bord";
        sheet->m_inputText = sheet->m_outputText = L"-";
        FillPagesFromSettings(*sheet);
        return sheet;
    }
    void AddSite(const wchar_t* name, std::initializer_list<const wchar_t*> alignments)
    {
        // The raw pointers in the list own the site and its alignment records; TearDown frees them
        // together.
        auto* site = new tsite;
        site->name = name;
        for (const wchar_t* a : alignments) {
            auto* record = new talignment;
            record->name = a;
            site->alignments.Add(record);
        }
        sites_.Add(site);
    }
    void TearDown() override
    {
        // Frees the sites while the civil layer is still up, before the base class takes the
        // session down.
        kelua_c3d_relsites(&sites_);
        CommandTest::TearDown();
    }
    std::wstring Message(int id) const { return GetTrMsg('m', id).GetString(); }
    // Gives the box texts in the order they appeared, so one comparison checks the wording, the
    // number and the order of the refusals.
    std::vector<std::wstring> Boxes() const
    {
        std::vector<std::wstring> texts;
        for (const auto& m : Driver().Messages())
            texts.push_back(m.text);
        return texts;
    }

    CPtrArray sites_;
};

TEST_F(RoundingSheet, WithoutSettingsTheCreateCommandOpensOnThreeArcs)
{
    TwoLines();
    Driver().QueueDialog(0, [](DialogUser& user) {
        auto* sheet = user.As<DialogTraktriseBRIX>();
        ASSERT_NE(sheet, nullptr);
        // Page indexes count from 0, so index 2 is the page with three arcs.
        EXPECT_EQ(sheet->GetActiveIndex(), 2);
        for (auto [id, text] : {std::pair{207, L"2"}, {208, L"1"}, {209, L"3"}, {205, L"12"}})
            EXPECT_EQ(user.Text(id), text) << id;
        // The pages use the same control numbers, and the number is looked up on the page in
        // front. Fields 207 to 209 thus read 2:1:3 on the three-arc page and 8:1:2 here.
        user.Page(1);
        for (auto [id, text] : {std::pair{205, L"12"}, {207, L"8"}, {208, L"1"}, {209, L"2"}})
            EXPECT_EQ(user.Text(id), text) << id;
        user.Page(0);
        EXPECT_EQ(user.Text(205), L"12");
        user.Cancel();
    });
    EXPECT_EQ(CmdTractrix(), 0);
    EXPECT_EQ(Problems(), "");
    // After Cancel the edge must carry no rounding.
    EXPECT_TRUE(MainOf(input_).isNull());
}

TEST_F(RoundingSheet, TypeOneOpensOnOneArc)
{
    KeluaXrecord(L"KELUA_TR", L"TRAKT_TYPE", AcDb::kForWrite).Set(1, CString(L"1"));
    // Starts at a value no page has, so a dialog that never opened cannot pass for page 0.
    int page = -1;
    Driver().QueueDialog(0, [&](DialogUser& user) {
        page = user.As<DialogTraktriseBRIX>()->GetActiveIndex();
        user.Cancel();
    });
    EXPECT_EQ(CmdTractrix(), 0);
    EXPECT_EQ(page, 0);
}

TEST_F(RoundingSheet, OkGivesTheArcCountOfTheActivePage)
{
    auto sheet = Make(0);
    sheet->m_drawAs = 1;
    Driver().QueueScript("[dialog *]\ntab 1\nok\n");
    EXPECT_EQ(sheet->DoModal(), IDOK);
    // Before DoModal the member holds a page index, after OK an arc count: the sheet opened at
    // index 0, the script turned to index 1, and OK gives 2.
    EXPECT_EQ(sheet->m_activePage, 2);
    EXPECT_EQ(Problems(), "");
}

// The checks of OK in their order; each refusal keeps the sheet open.
TEST_F(RoundingSheet, AlignmentChecksComeInTheirOrder)
{
    AddSite(L"Nord", {L"Achse 1"});
    auto sheet = Make(0);
    sheet->m_drawAs = 0;
    // Each OK leaves the later faults in place to show which check comes first: empty layer with a
    // taken name, then bad layer with a taken name, then bad layer with a free name. The fourth OK
    // has nothing left to refuse.
    Driver().QueueDialog(0, [&](DialogUser& user) {
        user.Set(217, L"");
        user.Set(228, L"Achse 1");
        user.Ok();
        user.Set(217, L"bad<layer");
        user.Ok();
        user.Set(228, L"Achse 2");
        user.Ok();
        user.Set(217, L"Bord");
        user.Ok();
    });
    // One reply for each box the three refusals open.
    for (int i = 0; i < 3; ++i)
        Driver().QueueMessage(IDOK);
    EXPECT_EQ(sheet->DoModal(), IDOK);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{Message(40766), Message(40765), Message(40768)}));
    EXPECT_EQ(sheet->m_alignmentName, L"Achse 2");
}

TEST_F(RoundingSheet, EditingKeepsItsOwnAlignmentName)
{
    AddSite(L"Nord", {L"Achse 1"});
    auto sheet = Make(0);
    sheet->m_drawAs = 0;
    sheet->m_editMode = 1;
    sheet->m_site = L"Nord";
    // The name is already taken in the site, but equal to the old name while editing, so it counts
    // as the rounding's own and passes.
    sheet->m_alignmentName = sheet->m_oldAlignmentName = L"Achse 1";
    Driver().QueueScript("[dialog *]\nok\n");
    EXPECT_EQ(sheet->DoModal(), IDOK);
    EXPECT_TRUE(Boxes().empty());
    // Shows that the sheet did open; otherwise an empty list of boxes would prove nothing.
    EXPECT_FALSE(Driver().Dialogs().empty());
}

// Radii and ratios are divided by: a 0 or a negative value is refused, as
// is a layer name the drawing cannot hold for a polyline.
TEST_F(RoundingSheet, PolylineRefusesRatiosThatAreNoPositiveNumbersAndBadLayers)
{
    auto sheet = Make(2);
    sheet->m_drawAs = 1;
    Driver().QueueDialog(0, [&](DialogUser& user) {
        // One field is wrong at a time, and each is put right before the next goes wrong, so every
        // OK yields one box.
        user.Set(208, L"0");
        user.Ok();
        user.Set(208, L"1");
        user.Set(205, L"-4");
        user.Ok();
        user.Set(205, L"4");
        user.Set(217, L"a|b");
        user.Ok();
        user.Set(217, L"Neu");
        user.Ok();
    });
    for (int i = 0; i < 3; ++i)
        Driver().QueueMessage(IDOK);
    EXPECT_EQ(sheet->DoModal(), IDOK);
    // A number field is refused naming the field (a ratio's part by its
    // place) and what was typed.
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Radienverh\u00e4ltnis 2 \"0\": " + std::wstring(Message(40767)),
                                                  L"Radius 2 [m] \"-4\": " + std::wstring(Message(40767)),
                                                  Message(40768)}));
    // A layer name not yet in the sheet's list is accepted as long as it is valid.
    EXPECT_EQ(sheet->m_layer, L"Neu");
    EXPECT_DOUBLE_EQ(sheet->m_page3.m_radius, 4.0);
}

// Texts kept over a pick go back only to the page that ended the opening.
TEST_F(RoundingSheet, KeptEntriesReturnOnlyToTheirPage)
{
    TwoLines();
    auto sheet = Make(2);
    sheet->m_drawAs = 1;
    // The script answers the first opening, which the click on 201 ends for the pick of the input
    // edge. The function queued after it answers the second opening.
    Driver().QueueScript("[dialog *]\nset 205 30\nset 207 4\ncheck 233 1\nclick 201\n");
    Driver().QueueDialog(0, [](DialogUser& user) {
        auto* s = user.As<DialogTraktriseBRIX>();
        EXPECT_EQ(s->GetActiveIndex(), 2);
        EXPECT_EQ(user.Text(205), L"30");
        EXPECT_EQ(user.Text(207), L"4");
        EXPECT_TRUE(user.Checked(233));
        EXPECT_EQ(user.Text(270), GetTrMsg('m', 40773).GetString());
        user.Page(1);
        EXPECT_EQ(user.Text(205), L"12") << "the two-arc page keeps its own radius";
        EXPECT_EQ(user.Text(207), L"8");
        user.Cancel();
    });
    // One input line answers the pick with the entity's handle and a point on it.
    vantor::host::setInput({L"#" + HandleText(input_) + L" -50,0"});
    EXPECT_FALSE(RunRoundingSheet(*sheet));
    // The result is false because of the Cancel, yet the picked edge stays in the sheet.
    EXPECT_EQ(sheet->m_inputId, input_);
    EXPECT_EQ(Problems(), "");
}

// A field emptied before a pick stands again empty, and OK refuses it as
// it refuses blanks: the rounding is never built from the old radius.
TEST_F(RoundingSheet, AnEmptiedFieldKeptOverAPickIsRefusedAtOk)
{
    TwoLines();
    auto sheet = Make(0);
    sheet->m_drawAs = 1;
    Driver().QueueScript("[dialog *]\nset 205 \"\"\nclick 201\n");
    Driver().QueueDialog(0, [](DialogUser& user) {
        EXPECT_EQ(user.Text(205), L"") << "the emptied field stands again as typed";
        user.Ok();
        // A refusing OK leaves the sheet open, so the test has to cancel it or the loop would not
        // end.
        EXPECT_TRUE(user.IsOpen()) << "an empty radius is refused";
        user.Cancel();
    });
    Driver().QueueMessage(IDOK);
    vantor::host::setInput({L"#" + HandleText(input_) + L" -50,0"});
    EXPECT_FALSE(RunRoundingSheet(*sheet));
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"Radius [m] \"\": " + std::wstring(Message(40767))}));
}

// A sheet that cannot be shown counts as Cancel instead of coming back.
TEST_F(RoundingSheet, SheetThatCannotBeShownEndsTheLoop)
{
    auto sheet = Make(0);
    // Pages go from the back, since removing a lower one first would shift the indexes of the
    // rest.
    for (int i = 2; i >= 0; --i)
        sheet->RemovePage(i);
    EXPECT_FALSE(RunRoundingSheet(*sheet));
}

TEST_F(RoundingSheet, SwatchOpensTheColourChoiceOnlyWithHatching)
{
    AddSite(L"", {L"Achse 0"});
    auto sheet = Make(0);
    sheet->m_drawAs = 1;
    Driver().QueueDialog(0, [&](DialogUser& user) {
        EXPECT_EQ(std::wstring(user.Text(222).GetString()), Message(40000)) << "the alignments of no site";
        // The hatch box is still unchecked here, so the click must open no colour choice. The same
        // click after the check opens exactly one.
        user.Click(271);
        EXPECT_TRUE(Driver().Colors().empty());
        user.Check(233, true);
        Driver().QueueColor(3);
        user.Click(271);
        EXPECT_EQ(Driver().Colors().size(), 1u);
        user.Check(233, false);
        user.Ok();
    });
    EXPECT_EQ(sheet->DoModal(), IDOK);
    // Unchecking the hatch drops its layer but keeps the chosen colour.
    EXPECT_EQ(sheet->m_hatchColor, 3);
    EXPECT_EQ(sheet->m_hatchLayer, L"") << "no hatch, no hatch layer";
}

}  // namespace
