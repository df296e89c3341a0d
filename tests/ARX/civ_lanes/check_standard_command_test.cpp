// C3D_CHECKSTANDARD in a drawing: the profiles offered, a pick in the
// drawing, the categories and design speeds written for the changed
// alignments only, and the report of the chosen alignment.

#include "KeluaXrecord.h"
#include "civil/civil_fixtures.h"
#include "design_parameters.h"
#include "dialog_test_support.h"
#include "lane_drawing_fixture.h"
#include "acad/dbline.h"
#include "lanes_commands.h"
#include "model_space.h"
#include "roadway_application.h"

using vantor::win::ui::DialogUser;

namespace lanes_test {
namespace {

// Two roads stand in one drawing, and only the second has profiles, so a test can tell an
// untouched alignment from a changed one. Inputs, dialogs and message boxes are queued before the
// command is called, because it runs to its end within that single call.
class CheckStandard : public LaneDrawingTest {
protected:
    void SetUp() override
    {
        LaneDrawingTest::SetUp();
        Driver().Reset();
        AfxSetResourceHandle(LanesResourceHandle());
        const AcDbObjectId site = AddSite(L"Nord");
        first = AddRoad(L"Achse 1", site);
        second = AddRoad(L"Achse 2", site, 3000.0, 2000.0);
        using vantor::civil::Pvi;
        // The id is kept because the scripted pick names this profile by its handle. The last
        // argument differs between the two profiles, and the tests expect only the one added with
        // 2 in the dialog's list.
        design = vantor::civil::addProfile(second, L"Gradiente", {Pvi{500.0, 100.0}, Pvi{900.0, 104.0}}, 2);
        vantor::civil::addProfile(second, L"Gelaende", {Pvi{500.0, 99.0}, Pvi{900.0, 103.0}}, 1);
    }
    // Driver and host input are emptied before the base class takes the drawing down, so leftover
    // answers cannot reach the next test.
    void TearDown() override
    {
        Driver().Reset();
        vantor::host::setInput({});
        LaneDrawingTest::TearDown();
    }
    static std::string Problems()
    {
        std::string all;
        for (const std::string& p : Driver().Problems())
            all += p + "\n";
        return all;
    }
    // Reads index 1 of the record found under the road's handle. A failed read gives "(none)",
    // which keeps "nothing written" apart from a stored category "0".
    static CString Stored(AcDbObjectId road, const wchar_t* key)
    {
        KeluaXrecord record(LaneDataDictionary(HandleTextOf(road)), key, AcDb::kForRead);
        CString text;
        if (!record.Get(1, &text, 0))
            text = L"(none)";
        return text;
    }
    double Speed(AcDbObjectId road) { return GetAlignmentDesignSpeed(Alignment(road)); }

    AcDbObjectId first;
    AcDbObjectId second;
    AcDbObjectId design;
};

TEST_F(CheckStandard, PickChooseAndReport)
{
    // The scripted pick is "#" followed by the entity's handle, here the profile of the second
    // road.
    vantor::host::setInput({L"#" + std::wstring(static_cast<const wchar_t*>(HandleTextOf(design)))});
    // The first road has no profile, so the dialog opens with an empty profile field. Button 231
    // leaves the dialog for the pick in the drawing.
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(263), L"Achse 1");
        EXPECT_EQ(user.Text(262), L"");
        user.Click(231);
    });
    // The dialog comes back with both fields filled from the picked profile: its alignment was
    // found through the profile alone.
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(263), L"Achse 2");
        EXPECT_EQ(user.Text(262), L"Gradiente");
        auto* profiles = static_cast<CComboBox*>(user.Item(262));
        EXPECT_EQ(profiles->GetCount(), 1) << "profiles of the first kind are not offered";
        user.Select(217, L"A III");
        user.Select(219, L"70");
        user.Ok();
    });
    // Declared outside the handler, which captures by reference, so that the text is still there
    // after the command has returned.
    CString report;
    Driver().QueueDialog(249, [&](DialogUser& user) {
        report = user.Text(269);
        user.Ok();
    });
    ::CheckStandardCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();

    EXPECT_EQ(Stored(second, L"ROAD_CATEGORY"), L"2");
    EXPECT_DOUBLE_EQ(Speed(second), 70.0);
    // The pick stored the choice shown for the first alignment (A I at 120):
    // a change of its record, written as well.
    EXPECT_EQ(Stored(first, L"ROAD_CATEGORY"), L"0");
    EXPECT_DOUBLE_EQ(Speed(first), 120.0);

    // Comparing with 0 demands that the report begins with this header; the later searches accept
    // a match at any position.
    EXPECT_EQ(report.Find(L"*17660*\r\n*10002* Nord\r\n*10003* Achse 2\r\n*17661* *65004*\r\n*19434* A III\r\n"
                          L"*19437* 70\r\n"),
              0)
        << static_cast<const wchar_t*>(report);
    EXPECT_GE(report.Find(L"*17671*=180.0"), 0);
    // The road's spirals (radius 250, 60 m: A = 122.474) lie in R/3 .. R.
    EXPECT_GE(report.Find(L"*17664* *17677* (*17705*):\r\n*17666*"), 0);
}

TEST_F(CheckStandard, PickOfAnotherEntityAsksAgainAndCancelEnds)
{
    // A line is neither alignment nor profile.
    AcDbObjectId line;
    // The new line must be closed before the command runs, since an entity left open for write
    // cannot be opened again by the pick.
    auto* entity = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    ASSERT_EQ(AppendToModelSpace(db(), entity, line), Acad::eOk);
    entity->close();
    // Two inputs for two prompts: the line is refused with a message box, the pick is asked again,
    // and the cancel returns to the dialog with Achse 2 still chosen.
    vantor::host::setInput({L"#" + std::wstring(static_cast<const wchar_t*>(HandleTextOf(line))), L"*cancel*"});
    Driver().QueueDialog(250, [&](DialogUser& user) {
        user.Select(263, L"Achse 2");
        user.Click(231);
    });
    Driver().QueueMessage(IDOK);
    Driver().QueueDialog(250, [&](DialogUser& user) {
        EXPECT_EQ(user.Text(263), L"Achse 2");
        user.Cancel();
    });
    ::CheckStandardCommand();
    EXPECT_TRUE(Driver().AllAnswered()) << Problems();
    // An assertion that ends the test, because the next check reads the first message.
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text,
              L"*10040* (LINE " + std::wstring(static_cast<const wchar_t*>(HandleTextOf(line))) + L")");
    // Cancelled: the choice stored on the pick is not written.
    EXPECT_EQ(Stored(second, L"ROAD_CATEGORY"), L"(none)");
}

TEST_F(CheckStandard, NoConnectionShowsTheMessage)
{
    vantor::civil::stopCivilLayer();
    Driver().QueueMessage(IDOK);
    ::CheckStandardCommand();
    // Started again ahead of the assertions, as a failing ASSERT leaves the test at once and would
    // keep the layer stopped for later tests.
    vantor::civil::startCivilLayer();
    ASSERT_EQ(Driver().Messages().size(), 1u);
    EXPECT_EQ(Driver().Messages()[0].text, L"Keine Verbindung");
    EXPECT_TRUE(Driver().Dialogs().empty());
}

}  // namespace
}  // namespace lanes_test
