// The command-line contract of the vantor program, run as a separate process.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string out;  // standard output and standard error
};

Outcome vantor(const std::string& args, const std::string& input = "") {
  // One file per test: CTest runs the tests of this file in parallel.
  const fs::path dir = fs::temp_directory_path() / "vantor_cli_test";
  fs::create_directories(dir);
  const fs::path in = dir / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".in");
  std::ofstream(in, std::ios::binary) << input;
  const std::string cmd = std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + args + " < " + in.string() + " 2>&1";
  Outcome r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

fs::path writeScript(const std::string& name, const std::string& text) {
  const fs::path p = fs::temp_directory_path() / "vantor_cli_test" / name;
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(VantorCli, RunsAScriptFromStandardInputAndPrintsTheTranscript) {
  const Outcome r = vantor("--load test_app_module", "VTestEcho\nHallo Welt\n(TestSum 1 2)\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Echo: Hallo Welt")) << r.out;
  EXPECT_TRUE(has(r.out, "3.0")) << r.out;
}

TEST(VantorCli, SupportFoldersAreSearched) {
  const std::string script = "VTestFind\nvantor_settings.txt\nVTestFind\nmissing.txt\n";
  const Outcome r = vantor("--support " + std::string(VANTOR_TEST_DIR) + "/support --load test_app_module", script);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Found: " + std::string(VANTOR_TEST_DIR) + "/support/Vantor_Settings.txt")) << r.out;
  EXPECT_TRUE(has(r.out, "Not found: missing.txt")) << r.out;
}

TEST(VantorCli, ScriptFileInWindows1252) {
  const fs::path script = writeScript("ansi.scr", "ARXLOAD test_app_module\r\nVTestEcho\r\nH\xF6he\r\n");
  const Outcome r = vantor(script.string());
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
    const Outcome r = vantor(c.args, c.input);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.message)) << c.args << "\n" << r.out;
  }
}
