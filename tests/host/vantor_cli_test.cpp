// The command-line contract of the vantor program, run as a separate process.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <vector>

#include "acad/arx.h"
#include "win/codepage.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

Outcome runVantor(const std::string& args, const std::string& input = "") {
  return runVantorWithInput(args, input, outputDir());
}

fs::path writeScript(const std::string& name, const std::string& text) {
  const fs::path p = outputDir() / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

}  // namespace

TEST(VantorCli, RunsAScriptFromStandardInputAndPrintsTheTranscript) {
  const Outcome r = runVantor("--load test_app_module", "VTestEcho\nHallo Welt\n(TestSum 1 2)\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Echo: Hallo Welt")) << r.out;
  EXPECT_TRUE(has(r.out, "3.0")) << r.out;
}

TEST(VantorCli, SupportFoldersAreSearched) {
  const std::string script = "VTestFind\nvantor_settings.txt\nVTestFind\nmissing.txt\n";
  const Outcome r = runVantor("--support " + std::string(VANTOR_TEST_DIR) + "/support --load test_app_module", script);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Found: " + std::string(VANTOR_TEST_DIR) + "/support/Vantor_Settings.txt")) << r.out;
  EXPECT_TRUE(has(r.out, "Not found: missing.txt")) << r.out;
}

TEST(VantorCli, ScriptFileInWindows1252) {
  const fs::path script = writeScript("ansi.scr", "ARXLOAD test_app_module\r\nVTestEcho\r\nH\xF6he\r\n");
  const Outcome r = runVantor(script.string());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Echo: H\xC3\xB6he")) << r.out;  // printed as UTF-8
}

TEST(VantorCli, FailuresExitNonZeroWithAMessage) {
  struct Case {
    std::string args;
    std::string input;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"", "NOSUCHCOMMAND\n", 1, "<stdin>:1: unknown command NOSUCHCOMMAND"},
      {"", "\n; comment\nARXLOAD no_such_module\n", 1, "<stdin>:3: module no_such_module does not load"},
      {"--load no_such_module", "", 1, "module no_such_module does not load"},
      {"/no/such/script.scr", "", 1, "cannot read script /no/such/script.scr"},
      {"--open /no/such/drawing.dxf", "", 1, "cannot read drawing /no/such/drawing.dxf"},
      {"--save /no/such/folder/out.dxf", "", 1, "cannot write drawing /no/such/folder/out.dxf"},
      {"--frobnicate", "", 2, "usage: vantor"},
      {"--open", "", 2, "usage: vantor"},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantor(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.message)) << c.args << "\n" << r.out;
  }
}

// End to end: the test module draws a line, vantor saves the drawing, our reader
// finds the line in the saved file, and a second run opens that file and sees it.
TEST(VantorCli, DrawsSavesAndReloads) {
  const fs::path out = outputDir() / "drawn.dxf";
  fs::remove(out);
  const Outcome drawn = runVantor("--load test_app_module --save " + out.string(), "VTestLine\n1,2\n11.5,-2.25,3\n");
  ASSERT_EQ(drawn.status, 0) << drawn.out;
  ASSERT_TRUE(has(drawn.out, "Line ")) << drawn.out;

  AcDbDatabase db(false, true);
  ASSERT_EQ(db.dxfIn(out.wstring().c_str()), Acad::eOk) << vantor::win::WideToUtf8(db.lastDxfError());
  auto* space = AcDbBlockTableRecord::cast(db.modelSpaceId().stub()->object);
  ASSERT_NE(space, nullptr);
  std::vector<std::wstring> lines;
  for (AcDbObjectId id : space->entityIds()) {
    AcDbLine* line = nullptr;
    if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) continue;
    EXPECT_TRUE(line->startPoint().isEqualTo(AcGePoint3d(1, 2, 0)));
    EXPECT_TRUE(line->endPoint().isEqualTo(AcGePoint3d(11.5, -2.25, 3)));
    ACHAR handle[20];
    id.handle().getIntoAsciiBuffer(handle, 20);
    lines.push_back(handle);
    line->close();
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(has(drawn.out, "Line " + vantor::win::WideToUtf8(lines[0]) + " drawn.")) << drawn.out;

  // The saved drawing opens again and LIST names the line by its handle.
  const Outcome listed = runVantor("--open " + out.string(), "LIST\n");
  EXPECT_EQ(listed.status, 0) << listed.out;
  EXPECT_TRUE(has(listed.out, vantor::win::WideToUtf8(lines[0]))) << listed.out;
  EXPECT_TRUE(has(listed.out, "AcDbLine")) << listed.out;
}
