// The dialog loop as a table of dialog answers: picks show the dialog
// again, OK builds the current page, Cancel, exit code 3 and a dialog that
// cannot be created end it; the silent rebuild shows nothing.

#include <deque>
#include <string>

#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "island_dialog.h"
#include "island_record.h"
#include "islands_frame.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

// Plays back a list of exit codes, one for each showing. Once the list is empty it answers Cancel,
// so a loop that asks too often still ends and shows up in the count.
class ScriptedDialog : public IslandDialog {
public:
    // The counter is a reference to the fixture's, so it can be read after the loop has destroyed
    // the dialog.
    ScriptedDialog(std::deque<INT_PTR> answers, int page, int& shown)
        : m_answers(std::move(answers)), m_sheet(page), m_shown(shown)
    {
    }
    INT_PTR DoModal() override
    {
        ++m_shown;
        if (m_answers.empty())
            return IDCANCEL;
        const INT_PTR code = m_answers.front();
        m_answers.pop_front();
        return code;
    }
    CPropertySheetIslands& Sheet() override { return m_sheet; }

private:
    std::deque<INT_PTR> m_answers;
    CPropertySheetIslands m_sheet;
    int& m_shown;
};

// Replaces the steps of the loop with ones that write short words to a log, so that a whole run
// can be compared as one string. The answers and the build result are members read when a step is
// called, so a test may set them after SetUp.
class IslandDialogLoop : public IslandDrawingTest {
protected:
    void SetUp() override
    {
        IslandDrawingTest::SetUp();
        IslandSteps& steps = IslandStepTable();
        steps.makeDialog = [this](int page, CWnd*) -> std::unique_ptr<IslandDialog> {
            if (!dialogAvailable_)
                return nullptr;
            // The answers are copied, so a second dialog would start the script again. The
            // expected counts therefore also rely on one dialog object serving the whole run.
            return std::make_unique<ScriptedDialog>(answers_, page, shown_);
        };
        // A pick fills the slot of its button with a short polyline.
        steps.pickCurve = [this](CPropertySheetIslands& sheet, int page, int code) {
            log_ += "pick" + std::to_string(code) + " ";
            IslandCurve curve = Polyline({{0, 0, 0}, {1, 0, 0}});
            if (code == 208)
                sheet.m_page1.curveA = std::move(curve);
            else if (code == 209)
                sheet.m_page1.curveB = std::move(curve);
            else if (code == 241)
                sheet.m_page2.curveA = std::move(curve);
            else if (code == 242)
                sheet.m_page2.curveB = std::move(curve);
            (void)page;
        };
        steps.orientIsland1Axes = [this](CPropertyPage1&) { log_ += "orient1 "; };
        steps.orientIsland2Axes = [this](CPropertyPage2&) { log_ += "orient2 "; };
        steps.build = [this](CPropertySheetIslands&, int type, int create, const AcDbHandle& main) {
            // The word holds type, create flag and main handle: build2/0/42 is type 2, not created
            // new, main element 42.
            log_ += "build" + std::to_string(type) + "/" + std::to_string(create) + "/" +
                    std::to_string(static_cast<Adesk::UInt64>(main)) + " ";
            return buildResult_;
        };
    }
    void TearDown() override
    {
        // The steps capture this fixture, so they must leave the global table before it is
        // destroyed.
        ResetIslandSteps();
        IslandDrawingTest::TearDown();
    }

    std::deque<INT_PTR> answers_;
    bool dialogAvailable_ = true;
    int shown_ = 0;
    int buildResult_ = 0;
    std::string log_;
};

TEST_F(IslandDialogLoop, AnswersOfTheDialog)
{
    struct Case {
        const char* what;
        int type, mode;
        std::deque<INT_PTR> answers;
        int buildResult;
        int result;
        std::string log;
        int shown;
    };
    // In the pick rows 208 fills A only, so nothing is oriented; 209 adds B and orient1 follows.
    // With the closing OK that makes 3 showings. The last row has an OK after the -1, and a count
    // of 1 proves that the loop did not go on to read it.
    const Case cases[] = {
        {"OK builds the current page as new", 0, 0, {IDOK}, 0, 0, "build0/1/0 ", 1},
        {"OK in edit builds without create", 2, 1, {IDOK}, 0, 0, "build2/0/42 ", 1},
        {"a failing build is the result", 3, 0, {IDOK}, 7, 7, "build3/1/0 ", 1},
        {"A without B: no orientation, then B orients",
         0, 0, {208, 209, IDOK}, 0, 0, "pick208 pick209 orient1 build0/1/0 ", 3},
        {"page 2 axes orient page 2", 1, 0, {242, 241, IDOK}, 0, 0, "pick242 pick241 orient2 build1/1/0 ", 3},
        {"C does not orient", 0, 0, {208, 209, 210, IDOK}, 0, 0,
         "pick208 pick209 orient1 pick210 build0/1/0 ", 4},
        {"page 3 and 4 picks", 2, 0, {301, 305, 368, IDOK}, 0, 0, "pick301 pick305 pick368 build2/1/0 ", 4},
        {"an unknown code shows the dialog again", 0, 0, {77, IDCANCEL}, 0, -1, "", 2},
        {"Cancel", 0, 0, {IDCANCEL}, 0, -1, "", 1},
        {"exit code 3", 0, 0, {3}, 0, -2, "", 1},
        {"a dialog that cannot be created", 0, 0, {-1, IDOK}, 0, -1, "", 1},
    };
    for (const Case& c : cases) {
        answers_ = c.answers;
        buildResult_ = c.buildResult;
        log_.clear();
        shown_ = 0;
        IslandsResourceHandle();
        // Read before the run and compared after it, so that each way out of the loop must put the
        // resource handle back, Cancel and failed builds included.
        HINSTANCE before = AfxGetResourceHandle();
        const AcDbHandle main = c.mode == 0 ? AcDbHandle() : AcDbHandle(42);
        EXPECT_EQ(RunIslandDialog(c.type, c.mode, main), c.result) << c.what;
        EXPECT_EQ(log_, c.log) << c.what;
        EXPECT_EQ(shown_, c.shown) << c.what;
        EXPECT_EQ(AfxGetResourceHandle(), before) << c.what << ": resources popped";
    }
}

TEST_F(IslandDialogLoop, NoDialogObjectEndsAsCancel)
{
    // The factory returns null here, which is different from a dialog that exists but answers -1;
    // both end with -1.
    dialogAvailable_ = false;
    EXPECT_EQ(RunIslandDialog(0, 0, AcDbHandle()), -1);
    EXPECT_EQ(log_, "");
}

TEST_F(IslandDialogLoop, SilentRebuildShowsNoWindow)
{
    struct Case {
        int type;
        std::string log;
    };
    // In mode 2 types 0 and 1 orient the axes of both pages, whichever of the two is built, while
    // types 2 and 3 go straight to the build. The create flag is 0, as the main element exists
    // already.
    const Case cases[] = {{0, "orient1 orient2 build0/0/42 "},
                          {1, "orient1 orient2 build1/0/42 "},
                          {2, "build2/0/42 "},
                          {3, "build3/0/42 "}};
    for (const Case& c : cases) {
        // An OK is ready on purpose: if a dialog were shown, the count would be 1 instead of 0.
        answers_ = {IDOK};
        log_.clear();
        shown_ = 0;
        buildResult_ = 5;
        // The record is global, so it is set to defaults to keep an earlier pass from leaking into
        // this one.
        IslandRecord() = tisland();
        EXPECT_EQ(RunIslandDialog(c.type, 2, AcDbHandle(42)), 5);
        EXPECT_EQ(shown_, 0);
        EXPECT_EQ(log_, c.log);
    }
}

TEST_F(IslandDialogLoop, PagesEnabledByModeAndType)
{
    struct Case {
        int mode, type;
        bool pages[4];
    };
    // Mode 0 enables all pages. Modes 1 and 2 keep to the stored kind: types 0 and 1 share the
    // first two pages, while types 2 and 3 have only their own.
    const Case cases[] = {
        {0, 0, {true, true, true, true}},    {0, 3, {true, true, true, true}},
        {1, 0, {true, true, false, false}},  {2, 1, {true, true, false, false}},
        {1, 2, {false, false, true, false}}, {2, 3, {false, false, false, true}},
    };
    // Without answers a shown dialog cancels at once; the page flags are read after the run has
    // ended.
    answers_ = {};
    for (const Case& c : cases) {
        RunIslandDialog(c.type, c.mode, AcDbHandle(42));
        for (int page = 0; page < 4; ++page)
            EXPECT_EQ(IslandPageEnabled(page), c.pages[page]) << "mode " << c.mode << " type " << c.type << " page "
                                                               << page;
    }
}

TEST_F(IslandDialogLoop, WithoutTheStepsTheResourceDialogIsShownAndCancelled)
{
    ResetIslandSteps();
    // No script answers the dialog, so it cancels; nothing is built.
    const int before = ModelSpaceCount();
    EXPECT_EQ(RunIslandDialog(0, 0, AcDbHandle()), -1);
    EXPECT_EQ(ModelSpaceCount(), before);
}

}  // namespace
