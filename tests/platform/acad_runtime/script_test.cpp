/*
 * Feeds lists of script lines to host::runScript and checks the transcript and the result, which
 * holds ok, the line of the failure counted from 1, and an error text. A line starts a command,
 * calls LISP, queues a dialog answer in brackets or answers a prompt of the running command. Tests
 * that need a command of their own add it to the group G_SCRIPT and remove the group straight
 * after the run, before checking, so it does not stay in the table.
 */
#include <fstream>
#include <vector>

#include "test_entities.h"
#include "win/ui.h"

namespace host = vantor::host;

namespace {

class Script : public RuntimeSession {};

}  // namespace

TEST_F(Script, CommandsTakeTheirAnswersFromTheFollowingLines) {
  // VTestEcho is still waiting when the comment line comes, so that line is skipped and the answer
  // is "hello world" with the trailing comment cut off. _echo takes the rest of its own line as
  // the answer, spaces included.
  const host::ScriptResult r = host::runScript({
      L"; a comment line is no answer",
      L"ARXLOAD test_app_module",
      L"VTestEcho",
      L"; still waiting for the text",
      L"hello world   ; trailing comment",
      L"_echo first answer on the command line",
      L"",
      L"(TestSum 1 2)",
      L"ARXUNLOAD test_app_module",
  });
  EXPECT_TRUE(r.ok) << r.line << ": " << std::string(r.error.begin(), r.error.end());
  const std::wstring& t = host::transcript();
  EXPECT_NE(t.find(L"Echo: hello world"), std::wstring::npos);
  EXPECT_NE(t.find(L"Echo: first answer on the command line"), std::wstring::npos);
  EXPECT_NE(t.find(L"\n3.0\n"), std::wstring::npos);
  EXPECT_TRUE(host::loadedModules().empty());
}

// What a LISP call prints stands after the echo of its own line, before its value.
TEST_F(Script, LispOutputFollowsTheEchoOfItsLine) {
  const host::ScriptResult r = host::runScript({L"ARXLOAD test_app_module", L"(TestSum 1 2)", L"(TestSum \"x\")"});
  EXPECT_TRUE(r.ok) << r.line << ": " << std::string(r.error.begin(), r.error.end());
  const std::wstring& t = host::transcript();
  EXPECT_NE(t.find(L"Command: (TestSum 1 2)\n3.0\n\nCommand: (TestSum \"x\")\nTestSum takes numbers.\nnil\n"),
            std::wstring::npos)
      << std::string(t.begin(), t.end());
}

TEST_F(Script, StopsAtTheFirstLineThatCannotBeTaken) {
  struct Case {
    std::vector<std::wstring> lines;
    int line;
    std::wstring error;  // a part of the message
  };
  const Case cases[] = {
      {{L"ARXLOAD test_app_module", L"", L"NOSUCHCOMMAND", L"VTestEcho", L"x"}, 3, L"unknown command"},
      {{L"ARXLOAD no_such_module"}, 1, L"does not load"},
      {{L"ARXUNLOAD test_app_module"}, 1, L"does not unload"},
      {{L"(NoFunction)"}, 1, L"no function definition"},
      {{L"UNDO x"}, 1, L"positive number"},
      {{L"SAVEAS /no/such/folder/out.dxf"}, 1, L"cannot write"},
      {{L"SAVE"}, 1, L"no file name"},
      {{L"LIST #FFFF"}, 1, L"no entity"},
      {{L"SETVAR LUPREC 80010"}, 1, L"cannot set LUPREC to 80010"},
      {{L"SETVAR LUPREC 2.5"}, 1, L"cannot set LUPREC to 2.5"},
      {{L"LIST", L"[dialog abc]", L"ok"}, 2, L"dialog answers"},
  };
  for (const auto& c : cases) {
    // The first case leaves test_app_module loaded when it stops, and the ARXUNLOAD case expects
    // it not to be, so each case starts from a fresh session.
    host::resetSession();
    host::newDrawing();
    const host::ScriptResult r = host::runScript(c.lines);
    EXPECT_FALSE(r.ok) << c.lines.front();
    EXPECT_EQ(r.line, c.line) << c.lines.front();
    EXPECT_NE(r.error.find(c.error), std::wstring::npos) << std::string(r.error.begin(), r.error.end());
  }
}

TEST_F(Script, AnswerThatDoesNotFitStopsTheScript) {
  // The command ignores what acedGetInt returns, so stopping at "twelve" is the work of the host
  // and not of the command.
  acedRegCmds->addCommand(L"G_SCRIPT", L"AskInt", L"AskInt", ACRX_CMD_MODAL, [] {
    int v = 0;
    acedGetInt(L"\nNumber: ", &v);
  });
  const host::ScriptResult r = host::runScript({L"AskInt", L"twelve", L"AskInt", L"12"});
  acedRegCmds->removeGroup(L"G_SCRIPT");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 2);  // the answer's line, not the command's
  EXPECT_NE(r.error.find(L"twelve"), std::wstring::npos);
}

// A command whose data outgrows the memory: the script says so at the line
// where it ran out, not as an unexplained failure.
TEST_F(Script, RunningOutOfMemoryIsSaidAtItsLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer ends the process where new runs out of memory";
#endif
  acedRegCmds->addCommand(L"G_SCRIPT", L"GrowGrid", L"GrowGrid", ACRX_CMD_MODAL, [] {
    int side = 0;
    if (acedGetInt(L"\nCells a side of the cube: ", &side) != RTNORM) return;
    // The factors are widened before multiplying, as 30000 cubed does not fit an int. The
    // 27,000,000,000,000 cells of 8 bytes come to 216 terabytes, so the allocation throws.
    std::vector<double> cells(size_t(side) * size_t(side) * size_t(side));
    cells.back() = 1;
  });
  const host::ScriptResult r = host::runScript({L"UNDO Control All", L"GrowGrid", L"30000"});
  acedRegCmds->removeGroup(L"G_SCRIPT");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.error, L"command GrowGrid stopped: memory ran out");
  EXPECT_NE(host::transcript().find(L"memory ran out"), std::wstring::npos);
}

TEST_F(Script, ListAndUndo) {
  const AcDbObjectId id = testing_support::addMarker(1, L"LANES");
  const std::wstring handle = testing_support::handleOf(id);
  // The two UNDO lines just have to be accepted; the checks below look at the listings.
  const host::ScriptResult r = host::runScript({L"LIST", L"LIST #" + handle, L"UNDO", L"UNDO 2"});
  EXPECT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
  const std::wstring row = L"Handle = " + handle + L"  Class = VTestMarker  Layer = LANES";
  const size_t first = host::transcript().find(row);
  ASSERT_NE(first, std::wstring::npos);
  // The row must stand in the transcript twice, once from LIST for the drawing and once from LIST
  // with the handle. Searching from first + 1 passes over the first one.
  EXPECT_NE(host::transcript().find(row, first + 1), std::wstring::npos);
}

TEST_F(Script, DialogAnswersGoToTheDialogDriver) {
  using vantor::win::ui::DialogDriver;
  // The driver is a single instance shared by the whole process, so answers left by another test
  // would be used here. The reset at the end does the same for later tests.
  DialogDriver::Instance().Reset();
  acedRegCmds->addCommand(L"G_SCRIPT", L"AskColor", L"AskColor", ACRX_CMD_MODAL, [] {
    int colour = 1;
    const bool ok = acedSetColorDialog(colour, false, 256);
    const int answer = AfxMessageBox(L"Overwrite?", MB_YESNO);
    ads_point p;
    acedGetPoint(nullptr, L"\nPoint: ", p);
    int again = 7;
    acedSetColorDialog(again, false, 256);
    acutPrintf(L"\ncolour %d %d, answer %d, again %d", ok ? 1 : 0, colour, answer, again);
  });
  // The message answer is queued first although the colour dialog opens first, so answers must be
  // matched by the kind of dialog and not by one common order.
  const host::ScriptResult r = host::runScript({
      L"[message no]",  // before the command
      L"AskColor",
      L"[color 5]",  // right after the command line: queued before it runs
      L"1,1",
      L"[color cancel]",  // among the answers: queued when the prompts reach it
  });
  acedRegCmds->removeGroup(L"G_SCRIPT");
  EXPECT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
  // The two sevens come from different places: the answer is IDNO, which is 7, and again keeps its
  // starting 7 because the second colour dialog is cancelled.
  EXPECT_NE(host::transcript().find(L"colour 1 5, answer 7, again 7"), std::wstring::npos) << host::transcript();
  EXPECT_TRUE(DialogDriver::Instance().AllAnswered());
  EXPECT_EQ(DialogDriver::Instance().Pending(), 0u);
  DialogDriver::Instance().Reset();
}
