// The settings dialog headless: what it shows, what it refuses, what its
// buttons do.

#include "hatch_commands.h"
#include "hatch_dlg.h"
#include "hatchpoly_msg.h"
#include "plugin_fixture.h"
#include "win/shell.h"

using vantor::win::ui::DialogUser;
using namespace hatch_plugin_test;

namespace {

// Each test queues scripts that play the user and then opens the dialog, either alone through
// ShowOnce or by running HatchCommand. A pick button closes the dialog for the picking and the
// command shows it again, so a command test queues one script for each showing, in order.
class HatchDialog : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        // The help test counts every logged HtmlHelp call, so calls left by an earlier test must
        // go first.
        vantor::win::ClearCallLog();
        // Both strings are handles: the command test types them back after a "#" and finds the
        // upper one again in the stored record. The lines are 20 long, parallel and 10 apart, so a
        // slope fits between them.
        upper = Line({0, 10}, {20, 10});
        lower = Line({0, 0}, {20, 0});
    }
    // Shows the dialog once as the create command does, answered by script.
    INT_PTR ShowOnce(int mode, std::function<void(DialogUser&)> script)
    {
        // The dialog takes its values from this shared object, so the mode and the stored settings
        // have to be in it before TakeFrom runs. What a test sets on TheHatch() beforehand, such
        // as m_perpendicularLines, reaches the dialog the same way.
        CHatchPoly& hatch = TheHatch();
        hatch.m_mode = mode;
        hatch.copyFromDCT_LDD();
        CMyDialog1 dialog(HatchMainWindow(), mode);
        HatchResourceScope resources;
        dialog.TakeFrom(hatch);
        // DoModal returns only after the dialog has closed, so the script must be waiting before
        // the call. For the same reason a script may capture the caller's locals by reference.
        Driver().QueueDialog(200, std::move(script));
        return dialog.DoModal();
    }
    static CMyDialog1& Dialog(DialogUser& user) { return *user.As<CMyDialog1>(); }
    // Counts only the AcDbLine entities. The fixture's two edges are lines too, so tests compare
    // the counts before and after a command and not the count itself.
    static int ModelSpaceLines()
    {
        int n = 0;
        AcDbBlockTable* table = nullptr;
        Db()->getBlockTable(table, AcDb::kForRead);
        AcDbBlockTableRecord* space = nullptr;
        table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForRead);
        table->close();
        AcDbBlockTableRecordIterator* it = nullptr;
        space->newIterator(it);
        for (; !it->done(); it->step()) {
            AcDbEntity* e = nullptr;
            it->getEntity(e, AcDb::kForRead);
            // The cast gives null for every other kind of entity, which then adds nothing. Each
            // entity is closed again before the step, as one left open would get in the way of
            // later writes.
            n += AcDbLine::cast(e) ? 1 : 0;
            e->close();
        }
        delete it;
        space->close();
        return n;
    }

    CString upper, lower;
};

// Runs one create command through three showings: nothing picked, the upper edge picked, both
// edges picked. OK opens only at the third, and only while the edge kind is chosen.
TEST_F(HatchDialog, OkOnlyWithThePicksOfTheChosenKind)
{
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Caption(), L"Böschungsschraffur");
        EXPECT_FALSE(u.Enabled(IDOK));
        EXPECT_TRUE(u.Set(206, L"3"));
        u.Click(241);
    });
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Text(224), L" 1");
        EXPECT_EQ(u.Text(206), L"3") << "values entered before a pick stay";
        EXPECT_FALSE(u.Enabled(IDOK));
        u.Click(242);
    });
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Text(225), L" 1");
        EXPECT_TRUE(u.Enabled(IDOK));
        // Edges picked do not make a four-point hatching.
        u.Click(231);
        // The two edges stay picked while the kind changes, but no points exist yet, so OK closes.
        // Switching back with 230 opens it again without a new pick.
        EXPECT_FALSE(u.Enabled(IDOK));
        u.Click(230);
        EXPECT_TRUE(u.Enabled(IDOK));
        u.Ok();
    });
    // The picks are read in the order of the button clicks: the first entry answers button 241,
    // the second button 242.
    vantor::host::setInput({L"#" + std::wstring(upper), L"#" + std::wstring(lower)});
    EXPECT_EQ(HatchCommand(0), 0);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(Records(), std::vector<int>{1});
    EXPECT_EQ(Text(1, hatch_key::kDensity), L"3");
    EXPECT_EQ(Text(1, hatch_key::kEdgesUp), upper);
    // The prompt is taken whole, however long the message file makes it.
    CString prompt = GetMsg('D', 10019);
    // The line feeds of the message are dropped so that the search compares only its words with
    // the transcript.
    prompt.Replace(L"\n", L"");
    ASSERT_GT(prompt.GetLength(), 56);
    EXPECT_NE(vantor::host::transcript().find(prompt.GetString()), std::wstring::npos);
}

// Types one value into a fresh dialog for each case. A refused value falls back to the one shown
// before, so 150 in field 207 returns to 100 after a message box, while 75 stays without one. An
// accepted value is also rewritten: in field 206 both "2.50" and "2,5" become "2.5", yet field 208
// refuses "20,5".
TEST_F(HatchDialog, FieldChecksOnLeavingAField)
{
    struct Case {
        int field;
        const wchar_t* typed;
        const wchar_t* shown;
        bool refused;  // a box names the field and the focus comes back
    };
    const Case cases[] = {
        {207, L"150", L"100", true}, {207, L"40", L"100", true},   {207, L"75", L"75", false},
        {207, L"abc", L"100", true}, {208, L"0", L"50", true},     {208, L"100", L"50", true},
        {208, L"20", L"20", false},  {208, L"20,5", L"50", true},  {206, L"0", L"2.0", true},
        {206, L"-1", L"2.0", true},  {206, L"x", L"2.0", true},    {206, L"2.50", L"2.5", false},
        {206, L"2,5", L"2.5", false}, {206, L"4m", L"2.0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << std::wstring(c.typed));
        // The box opens while the script's click is still running, so its answer has to be queued
        // before the dialog is shown.
        if (c.refused)
            Driver().QueueMessage(IDOK);
        ShowOnce(0, [&](DialogUser& u) {
            u.Set(c.field, c.typed);
            u.Click(234);  // leaves the field
            EXPECT_EQ(u.Text(c.field), c.shown);
            u.Cancel();
        });
        ASSERT_EQ(Driver().Messages().size(), c.refused ? 1u : 0u);
        if (c.refused) {
            // The box must quote what was typed, not the value put back: typing 150 has to give a
            // text containing "150" in quotes, followed by a colon.
            EXPECT_NE(Driver().Messages()[0].text.find(L" \"" + std::wstring(c.typed) + L"\": "), std::wstring::npos);
        }
        // Clears the recorded messages, since the next case expects exactly one box or none.
        Driver().Reset();
    }
}

TEST_F(HatchDialog, FourPointsHideTheEdgeOptions)
{
    // Without this the option behind control 234 would be hidden from the start, and its hiding by
    // button 231 would prove nothing.
    TheHatch().m_perpendicularLines = 1;
    ShowOnce(0, [](DialogUser& u) {
        EXPECT_TRUE(u.Visible(220));
        EXPECT_TRUE(u.Visible(234));
        EXPECT_FALSE(u.Enabled(243));
        for (int id : {241, 242, 243})
            EXPECT_NE(static_cast<CButton*>(u.Item(id))->GetBitmap(), nullptr) << id;
        u.Click(231);
        for (int id : {220, 217, 234, 237})
            EXPECT_FALSE(u.Visible(id)) << id;
        EXPECT_TRUE(u.Visible(236));
        // Four points force this choice: it shows checked and locked, and is released when the
        // edge kind returns.
        EXPECT_TRUE(u.Checked(235));
        EXPECT_FALSE(u.Enabled(235));
        EXPECT_TRUE(u.Enabled(243));
        EXPECT_FALSE(u.Enabled(241));
        EXPECT_EQ(Dialog(u).m_boundaryType, L"4BOUNDING_POINTS");
        u.Click(230);
        EXPECT_TRUE(u.Visible(220));
        EXPECT_TRUE(u.Enabled(235));
        u.Cancel();
    });
}

// Breaks the picking off after three of four points. The dialog comes back with the count 3 and OK
// closed, and cancelling it must leave neither lines nor a record.
TEST_F(HatchDialog, ThreePointsThenCancel)
{
    Driver().QueueDialog(200, [](DialogUser& u) {
        u.Click(231);
        u.Click(243);
    });
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Text(226), L" 3");
        EXPECT_FALSE(u.Enabled(IDOK));
        u.Cancel();
    });
    const int before = ModelSpaceLines();
    // The cancel answers the prompt for the fourth point, so it ends the picking only; the command
    // itself ends when the second script cancels the dialog.
    vantor::host::setInput({L"0,0", L"10,0", L"10,5", L"*cancel*"});
    EXPECT_EQ(HatchCommand(0), -1);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    EXPECT_EQ(ModelSpaceLines(), before) << "the temporary sides are erased";
    EXPECT_TRUE(Records().empty());
}

TEST_F(HatchDialog, FourPointsPickedAndBuilt)
{
    Driver().QueueDialog(200, [](DialogUser& u) {
        u.Click(231);
        u.Click(243);
    });
    Driver().QueueDialog(200, [](DialogUser& u) {
        EXPECT_EQ(u.Text(226), L" 4");
        EXPECT_TRUE(u.Enabled(IDOK));
        u.Ok();
    });
    const int before = ModelSpaceLines();
    vantor::host::setInput({L"0,10", L"20,10", L"20,0", L"0,0"});
    EXPECT_EQ(HatchCommand(0), 0);
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    ASSERT_EQ(Records(), std::vector<int>{1});
    EXPECT_EQ(Text(1, hatch_key::kBoundaryType), L"4BOUNDING_POINTS");
    // Slope lines only: the three temporary sides are gone.
    EXPECT_EQ(ModelSpaceLines() - before, int(Split(Text(1, hatch_key::kHandles)).size()) - 2);
}

// Switches from fill to cut and back, because layer, colour number and swatch must follow together
// in both directions: 82 for fill, 42 for cut.
TEST_F(HatchDialog, CutAndFillChooseLayerAndColour)
{
    ShowOnce(0, [](DialogUser& u) {
        CMyDialog1& dialog = Dialog(u);
        EXPECT_TRUE(u.Checked(228));
        EXPECT_EQ(u.Text(210), L"BOESCHUNG_AUFTRAG");
        u.Click(221);
        EXPECT_TRUE(u.Checked(221));
        EXPECT_FALSE(u.Checked(228));
        EXPECT_EQ(u.Text(210), L"BOESCHUNG_ABTRAG");
        EXPECT_EQ(dialog.m_solidColor, 42);
        EXPECT_EQ(dialog.m_colorSwatch.Color(), ColorOfIndex(42));
        u.Click(228);
        EXPECT_EQ(u.Text(210), L"BOESCHUNG_AUFTRAG");
        EXPECT_EQ(dialog.m_solidColor, 82);
        EXPECT_EQ(dialog.m_cut, 0);
        u.Cancel();
    });
}

TEST_F(HatchDialog, ColourSwatchOpensTheColourChoice)
{
    // The colour choice opens inside the click on 213, so its answer must be queued before the
    // dialog is shown.
    Driver().QueueColor(3);
    ShowOnce(0, [](DialogUser& u) {
        u.Click(213);
        EXPECT_EQ(Dialog(u).m_solidColor, 3);
        EXPECT_EQ(Dialog(u).m_colorSwatch.Color(), ColorOfIndex(3));
        u.Click(212);
        EXPECT_FALSE(u.Enabled(213));
        u.Cancel();
    });
    ASSERT_EQ(Driver().Colors().size(), 1u);
    // The choice must start from the colour in force, here the fill colour 82, and not from a
    // fixed one.
    EXPECT_EQ(Driver().Colors()[0].initial, 82);
}

// Editing opens with the edges already picked, so OK is open at once, but the kind can no longer
// be changed.
TEST_F(HatchDialog, EditingKeepsItsKindAndItsHelpTopic)
{
    ASSERT_EQ(Build(upper, lower), 0);
    // An edge hatching has no points to copy, which the result reports.
    EXPECT_FALSE(CopyRecordToLdd(kHatchName, 1));
    ShowOnce(1, [&](DialogUser& u) {
        EXPECT_FALSE(u.Enabled(231));
        EXPECT_TRUE(u.Enabled(IDOK));
        EXPECT_EQ(u.Text(224), L" 1");
        u.Click(9);
        u.Cancel();
    });
    ShowOnce(0, [](DialogUser& u) {
        EXPECT_TRUE(u.Enabled(231));
        u.Click(9);
        u.Cancel();
    });
    const auto calls = vantor::win::HtmlHelpCalls();
    // The calls are logged in click order: the first comes from the edit dialog, the second from
    // the create dialog, and each must name its own page.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].path.find(L"C3D_013_002.html"), std::wstring::npos) << calls[0].path;
    EXPECT_NE(calls[1].path.find(L"C3D_013_001.html"), std::wstring::npos) << calls[1].path;
}

TEST_F(HatchDialog, InfoButtonsShowTheirPictures)
{
    struct Case {
        int button;
        int templateId;
        int caption;
    };
    const Case cases[] = {{214, 220, 10007}, {215, 220, 10008}, {216, 220, 10009},
                          {217, 204, 10030}, {236, 204, 10031}, {237, 204, 10032}};
    // With perpendicular lines the angle bisectors option shows.
    TheHatch().m_perpendicularLines = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Driver().Reset();
        ShowOnce(0, [&](DialogUser& u) {
            // Queued from inside the running script, so that it stands behind the settings
            // dialog's own script, which ShowOnce queues first.
            Driver().QueueDialog(c.templateId, [&](DialogUser& info) {
                EXPECT_EQ(info.Caption(), GetMsg('D', c.caption));
                // The two templates keep their picture under different ids. Only template 204 also
                // has the two captions for on and off, checked below.
                const int picture = c.templateId == 220 ? 234 : 235;
                HBITMAP bitmap = static_cast<CStatic*>(info.Item(picture))->GetBitmap();
                ASSERT_NE(bitmap, nullptr);
                BITMAP data{};
                CBitmap::FromHandle(bitmap)->GetBitmap(&data);
                EXPECT_EQ(data.bmWidth, 360);
                if (c.templateId == 204) {
                    EXPECT_EQ(info.Text(231), L"Ein");
                    EXPECT_EQ(info.Text(232), L"Aus");
                }
                info.Ok();
            });
            u.Click(c.button);
            u.Cancel();
        });
        EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    }
}

}  // namespace
