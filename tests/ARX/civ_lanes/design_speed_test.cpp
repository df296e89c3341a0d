// CIV_LANESTEST and the design speed of an alignment through automation.

#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "lane_drawing_fixture.h"
#include "lanes_commands.h"
#include "roadway_application.h"

namespace {

using lanes_test::LaneDrawingTest;

// The before list is stored on a fresh road, the action under test runs, and the road must then
// hold exactly the after list. The text in what only labels failures.
struct SpeedCase {
    const char* what;
    std::vector<AeccDesignSpeed> before;
    std::vector<AeccDesignSpeed> after;
};

class DesignSpeed : public LaneDrawingTest {
protected:
    // The fatal checks leave this helper only, not the test that called it. The road is closed
    // again at once, so the command under test can open it itself.
    void SetSpeeds(AcDbObjectId id, std::vector<AeccDesignSpeed> speeds)
    {
        AeccDbAlignment* road = nullptr;
        ASSERT_EQ(acdbOpenObject(road, id, AcDb::kForWrite), Acad::eOk);
        road->setDesignSpeeds(std::move(speeds));
        road->close();
    }
    std::vector<AeccDesignSpeed> Speeds(AcDbObjectId id)
    {
        AeccDbAlignment* road = nullptr;
        // A fatal assertion needs a void function, so this helper can only use the non-fatal form.
        EXPECT_EQ(acdbOpenObject(road, id, AcDb::kForRead), Acad::eOk);
        auto speeds = road->designSpeeds();
        road->close();
        return speeds;
    }
    static void ExpectSpeeds(const std::vector<AeccDesignSpeed>& actual, const std::vector<AeccDesignSpeed>& expected,
                             const char* what)
    {
        // The loop indexes both lists by the size of actual, so unequal sizes must stop here
        // before expected is read past its end.
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < actual.size(); ++i) {
            EXPECT_DOUBLE_EQ(actual[i].station, expected[i].station) << what;
            EXPECT_DOUBLE_EQ(actual[i].value, expected[i].value) << what;
        }
    }
};

TEST_F(DesignSpeed, LanesTestLeavesOneSpeedOfHundredAtTheStart)
{
    // The roads start at station 500. The command replaces a lone speed wherever it lies, so 80 at
    // 620 becomes 100 at 500, while two speeds stay as they were.
    const SpeedCase cases[] = {
        {"no speed", {}, {{500, 100}}},
        {"one at the start", {{500, 80}}, {{500, 100}}},
        {"one further on", {{620, 80}}, {{500, 100}}},
        {"two", {{500, 80}, {620, 60}}, {{500, 80}, {620, 60}}},
    };
    int k = 0;
    for (const SpeedCase& c : cases) {
        CString name;
        name.Format(L"Achse %d", ++k);
        const AcDbObjectId id = AddRoad(std::wstring(name.GetString()));
        SetSpeeds(id, c.before);
        // The answer to the command's prompt has to be queued before the command runs. It names
        // the road by its handle with a leading #.
        vantor::host::setInput({std::wstring(L"#") + HandleTextOf(id).GetString()});
        DesignSpeedTestCommand();
        ExpectSpeeds(Speeds(id), c.after, c.what);
    }
    // A cancelled prompt must not leave the default of 100 behind on a road without speeds.
    const AcDbObjectId id = AddRoad(L"Abbruch");
    vantor::host::setInput({L"*cancel*"});
    DesignSpeedTestCommand();
    EXPECT_TRUE(Speeds(id).empty());
}

TEST_F(DesignSpeed, SettingReplacesOnlyASingleSpeedAtTheStart)
{
    // Unlike the command, the setter replaces a lone speed only at the start station, within a
    // small tolerance: 500.0005 counts as 500 and is rewritten as exactly 500, but 620 is kept.
    const SpeedCase cases[] = {
        {"no speed", {}, {{500, 70}}},
        {"one at the start", {{500.0005, 80}}, {{500, 70}}},
        {"one further on", {{620, 80}}, {{620, 80}}},
        {"two", {{500, 80}, {620, 60}}, {{500, 80}, {620, 60}}},
    };
    int k = 0;
    for (const SpeedCase& c : cases) {
        CString name;
        name.Format(L"Achse %d", ++k);
        const AcDbObjectId id = AddRoad(std::wstring(name.GetString()));
        SetSpeeds(id, c.before);
        CComPtr<IAeccAlignment> alignment = Alignment(id);
        SetAlignmentDesignSpeed(alignment, 70.0);
        ExpectSpeeds(Speeds(id), c.after, c.what);
        // The getter reports the first entry even when the setter changed nothing, so the four
        // cases read 70, 70, 80 and 80.
        EXPECT_DOUBLE_EQ(GetAlignmentDesignSpeed(alignment), c.after.empty() ? -1.0 : c.after[0].value);
    }
}

}  // namespace
