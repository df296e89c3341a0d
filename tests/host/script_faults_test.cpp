// A script that misses a dialog fails as every other script error, and an
// interrupted run keeps what it printed: the vantor program run as a user
// runs it.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// An alignment to export and the REB plug-in whose dialogs answer for it.
const std::string kDrawnRoad =
    "CIVALIGN\nAchse 1\nNord\n0,0\n0\n0\nL 100\n"  // lines 1-7
    "ARXLOAD CIV_REB\n";                           // line 8

}  // namespace

// Each fault ends the script at its line with status 1 and --save writes
// nothing; the answers after it are not run (neither export is written).
// With --lenient the same script goes on as before: the fault is reported on
// standard error, the dialog is cancelled, the drawing saved, and what the
// faulty block left unused answers nothing later: the next export, answered
// rightly, writes its file.
TEST(VantorScriptFaults, DialogsNotAnsweredAsMeantEndTheScriptAtTheirLine) {
  const fs::path dir = outputDir() / "script_faults";
  fs::create_directories(dir);
  const fs::path existing = dir / "existing.040", written = dir / "written.040", saved = dir / "saved.dxf",
                 next = dir / "next.040";
  std::ofstream(existing) << "an older export\n";
  struct Case {
    std::string name, lines;
    int line;
    std::string reason;
  };
  const Case cases[] = {
      {"no such control",
       "CIV_REB040EXPORT\n[dialog 205]\nset 999 x\nset 201 " + written.string() + "\nselect 224 Achse 1\nclick 1\n", 11,
       "dialog 205: set 999: no such control"},
      {"disabled control", "CIV_VOLUMES1\n[dialog 214]\nclick 220\ncancel\n", 11,
       "dialog 214: click 220: the control is disabled"},
      {"another dialog's block", "CIV_REB040EXPORT\n[dialog 206]\ncancel\n", 10,
       "dialog 205 \"Write REB040\" unanswered: the next answer is for dialog 206"},
      {"no block", "CIV_REB040EXPORT\nLIST\n", 9, "dialog 205 \"Write REB040\" unanswered"},
      {"a block that leaves it open", "CIV_REB040EXPORT\n[dialog 205]\nset 201 " + written.string() + "\nLIST\n", 10,
       "dialog 205 \"Write REB040\" left open by its answer; cancelled"},
      // A block to spare is found after the dialog's OK: it ends with Cancel all the same.
      {"a spare nested block",
       "CIV_REB040EXPORT\n[dialog 236]\ncancel\n[dialog 236]\ncancel\n[dialog 205]\nset 201 " + written.string() +
           "\nselect 224 Achse 1\nclick 220\nclick 1\n",
       12, "the answer [dialog 236] stands before the block of dialog 205"},
      {"unanswered message box",
       "CIV_REB040EXPORT\n[dialog 205]\nset 201 " + existing.string() + "\nselect 224 Achse 1\nclick 1\n", 13,
       "message box \"File " + existing.string().substr(0, 20)},
  };
  for (const Case& c : cases) {
    for (const bool lenient : {false, true}) {
      fs::remove(saved);
      fs::remove(written);
      fs::remove(next);
      const std::string script = kDrawnRoad + c.lines + "CIV_REB040EXPORT\n[dialog 205]\nset 201 " + next.string() +
                                 "\nselect 224 Achse 1\nclick 1\n";
      const Outcome r =
          runVantorWithScript(std::string(lenient ? "--lenient " : "") + "--save " + saved.string(), script, dir);
      const std::string scriptFile = (dir / "DialogsNotAnsweredAsMeantEndTheScriptAtTheirLine.scr").string();
      if (!lenient) {
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out;
        EXPECT_TRUE(has(r.out, "vantor: " + scriptFile + ":" + std::to_string(c.line) + ": " + c.reason))
            << c.name << "\n" << r.out;
        EXPECT_FALSE(fs::exists(saved)) << c.name;
        EXPECT_FALSE(fs::exists(written)) << c.name;
        EXPECT_FALSE(fs::exists(next)) << c.name;
      } else {
        EXPECT_EQ(r.status, 0) << c.name << " (lenient)\n" << r.out;
        EXPECT_TRUE(has(r.out, "dialog driver: " + c.reason)) << c.name << " (lenient)\n" << r.out;
        EXPECT_TRUE(fs::exists(saved)) << c.name << " (lenient)";
        EXPECT_TRUE(fs::exists(next)) << c.name << " (lenient)\n" << r.out;
      }
    }
  }
  EXPECT_EQ(readFile(existing), "an older export\n");  // never overwritten unasked

  // A block meant for a dialog that never opened is found at the script's end:
  // it ends a strict run and is a note of a lenient one.
  const std::string unused = kDrawnRoad + "CIV_REB040EXPORT\n[dialog 205]\ncancel\n[dialog 999]\ncancel\n[message ok]\n";
  const Outcome strict = runVantorWithScript("--save " + saved.string(), unused, dir);
  EXPECT_EQ(strict.status, 1) << strict.out;
  EXPECT_TRUE(has(strict.out, ".scr:12: the answer [dialog 999] was never used: no such dialog opened")) << strict.out;
  const Outcome lenient = runVantorWithScript("--lenient", unused, dir);
  EXPECT_EQ(lenient.status, 0) << lenient.out;
  EXPECT_TRUE(has(lenient.out, "dialog driver: line 12: the answer [dialog 999] was never used: no such dialog opened"))
      << lenient.out;
}

// A lenient run drops the answers written with a block that failed, with the
// dialog it was meant for: the [message ok] that was to confirm the first
// export's overwrite does not confirm the second one's, so the file stays.
TEST(VantorScriptFaults, ALenientRunDropsTheAnswersOfABlockThatFailed) {
  const fs::path dir = outputDir() / "script_faults";
  fs::create_directories(dir);
  const fs::path existing = dir / "kept.040";
  std::ofstream(existing) << "an older export\n";
  const std::string answers = "[dialog 205]\nset 201 " + existing.string() + "\nselect 224 Achse 1\nclick 1\n";
  const Outcome r = runVantorWithScript(
      "--lenient", kDrawnRoad + "CIV_REB040EXPORT\n[message ok]\n[dialog 205]\nset 999 x\nCIV_REB040EXPORT\n" + answers,
      dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "dialog driver: dialog 205: set 999: no such control")) << r.out;
  EXPECT_TRUE(has(r.out, "dialog driver: message box \"File " + existing.string().substr(0, 20))) << r.out;
  EXPECT_EQ(readFile(existing), "an older export\n");
}

// A box that a path given by a [file] answer brings (a folder that is not
// there) is named at that [file] line, wherever it stands, not at the block
// line whose button opened the file dialog.
TEST(VantorScriptFaults, AFileAnswerThatCannotBeWrittenIsNamedAtItsLine) {
  const fs::path dir = outputDir() / "script_faults";
  fs::create_directories(dir);
  const std::string check = "ARXLOAD civ_lanes\nC3D_CHECKSTANDARD\n";  // lines 9 and 10
  const std::string category = "[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 217 A II\nselect 219 80\n"
                               "click 1\n[dialog 249]\nclick 225\nclick 1\n";  // 9 lines
  const std::string file = "[file " + (dir / "no folder" / "x.TXT").string() + "]\n";
  for (const auto& [script, line] : {std::pair{check + file + category, 11}, std::pair{check + category + file, 20}}) {
    const Outcome r = runVantorWithScript("", kDrawnRoad + script, dir);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, ".scr:" + std::to_string(line) + ": message box \"Die Datei ")) << r.out;
  }
}

// A block that answers the question lets the script run to its end.
TEST(VantorScriptFaults, AnsweredOverwriteQuestionRunsToTheEnd) {
  const fs::path dir = outputDir() / "script_faults";
  fs::create_directories(dir);
  const fs::path existing = dir / "overwritten.040";
  std::ofstream(existing) << "an older export\n";
  const Outcome r = runVantorWithScript("", kDrawnRoad + "CIV_REB040EXPORT\n[dialog 205]\nset 201 " +
                                                existing.string() + "\nselect 224 Achse 1\nclick 1\n[message ok]\n",
                                        dir);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(readFile(existing), "an older export\n");
}

// "controls" in a block lists what the dialog offers, as the user sees it.
TEST(VantorScriptFaults, ABlockListsTheDialogsControls) {
  const Outcome r = runVantorWithScript("", kDrawnRoad + "CIV_REB040EXPORT\n[dialog 205]\ncontrols\ncancel\n"
                                                         "CIV_VOLUMES1\n[dialog 214]\ncontrols\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* row : {"Dialog 205 \"Write REB040\", its controls (id, kind, label, value):",
                          "  201  edit  = \"\"", "  224  list box  = \"Achse 1\" of 1 entries", "  1  button  \"OK\"",
                          "  220  button  \"Label settings\"  disabled", "  209  drop-down list  = \"\" of 0 entries"})
    EXPECT_TRUE(has(r.out, row)) << row << "\n" << r.out;
}

// SIGINT or SIGTERM while a long command runs: what was printed is there,
// standard error names the line in hand, status 130, nothing saved.
TEST(VantorScriptFaults, InterruptedRunKeepsItsTranscript) {
  const fs::path dir = outputDir() / "interrupted";
  fs::create_directories(dir);
  const fs::path script = dir / "wait.scr", out = dir / "out.txt", err = dir / "err.txt", saved = dir / "saved.dxf";
  std::ofstream(script) << "ARXLOAD test_app_module\nVTestEcho\nfirst half done\nVTestWait\n600\nVTestEcho\nnever\n";
  const std::string vantor = std::string(VANTOR_BINARY_DIR) + "/bin/vantor";
  for (const int signal : {SIGINT, SIGTERM}) {
    fs::remove(out);
    fs::remove(err);
    fs::remove(saved);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string saveArg = saved.string(), scriptArg = script.string();
    char* argv[] = {const_cast<char*>(vantor.c_str()), const_cast<char*>("--save"), const_cast<char*>(saveArg.c_str()),
                    const_cast<char*>(scriptArg.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, vantor.c_str(), &files, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // Waits for the first half's output, however long loading takes.
    for (int k = 0; k < 1200 && !has(readFile(out), "Seconds: 600"); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 130) << signal;
    const std::string transcript = readFile(out);
    EXPECT_TRUE(has(transcript, "Echo: first half done")) << transcript;
    EXPECT_FALSE(has(transcript, "never")) << transcript;
    EXPECT_TRUE(has(readFile(err), "vantor: " + script.string() + ":5: interrupted; nothing saved")) << readFile(err);
    EXPECT_FALSE(fs::exists(saved));
  }
}

// An interrupted write leaves neither a new file nor its hidden work file
// beside the target.
TEST(VantorScriptFaults, InterruptedWriteLeavesNoWorkFile) {
  const fs::path dir = outputDir() / "interrupted_write";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path script = dir / "write.scr", out = dir / "out.txt", target = dir / "drawing.dxf";
  std::ofstream(script) << "ARXLOAD test_app_module\nVTestSlowWrite\n" << target.string() << "\n600\n";
  const std::string vantor = std::string(VANTOR_BINARY_DIR) + "/bin/vantor";
  for (const int signal : {SIGINT, SIGTERM}) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string scriptArg = script.string();
    char* argv[] = {const_cast<char*>(vantor.c_str()), const_cast<char*>(scriptArg.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, vantor.c_str(), &files, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&files);
    for (int k = 0; k < 1200 && !has(readFile(out), "Writing."); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    size_t working = 0;
    for (const auto& entry : fs::directory_iterator(dir)) working += entry.path().extension() == ".part";
    EXPECT_EQ(working, 1u) << "the write had not begun";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 130) << signal;
    for (const auto& entry : fs::directory_iterator(dir))
      EXPECT_TRUE(entry.path() == script || entry.path() == out) << signal << ": " << entry.path();
  }
}

// Numbers of a dialog block too large for an id or an index are quoted as
// typed, never as the number they wrap round to.
TEST(VantorScriptFaults, OverflowingNumbersInBlocksAreQuotedAsTyped) {
  const struct {
    std::string lines, reason;
  } cases[] = {
      {"CIV_REB040EXPORT\n[dialog 99999999999999999999]\ncancel\n",
       ".scr:10: dialog answers: dialog script line 10: dialog id out of range, got \"99999999999999999999\""},
      {"CIV_REB040EXPORT\n[dialog 205]\nselect 224 #999999999999\ncancel\n",
       "index out of range, got \"999999999999\""},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantorWithScript("", kDrawnRoad + c.lines);
    EXPECT_EQ(r.status, 1) << c.lines << r.out;
    EXPECT_TRUE(has(r.out, c.reason)) << c.lines << r.out;
  }
}

// A malformed line right after a pick is named at its own line: the dialog
// that opens again finds no block because of it.
TEST(VantorScriptFaults, AMalformedLineAfterAPickIsNamedAtItsLine) {
  const std::string picked = "LINE\n2500300,5599750\n2500300,5600060\n\n"                 // 1-4
                             "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\nclick 208\n"  // 5-8
                             "#1D 2500300,5599960\n";                                      // 9
  const struct {
    std::string lines, reason;
  } cases[] = {
      {"[dialog 99999999999]\ncancel\n", ".scr:10: answer not taken: dialog answers: dialog script line 10: dialog id out of range"},
      {"[message maybe]\n[dialog 101]\ncancel\n", ".scr:10: answer not taken: dialog answers: dialog script line 10: unknown message answer \"maybe\""},
      {"[color 99999999999]\n[dialog 101]\ncancel\n", ".scr:10: answer not taken: dialog answers: dialog script line 10: colour out of range"},
      {"[dialog 101]\nclick 99999999999\n", ".scr:11: answer not taken: dialog answers: dialog script line 11: number out of range"},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantorWithScript("", picked + c.lines);
    EXPECT_EQ(r.status, 1) << c.lines << r.out;
    EXPECT_TRUE(has(r.out, c.reason)) << c.lines << r.out;
  }
}

// What a colour dialog cannot return is refused at the [color] line; the
// slope hatching's fill colour dialog offers the indexes 1 to 255.
TEST(VantorScriptFaults, AColourTheDialogCannotReturnIsRefusedAtItsLine) {
  const fs::path dir = outputDir() / "script_faults";
  fs::create_directories(dir);
  const std::string before = "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n";  // 1-2
  const struct {
    std::string color;
    int status;
    std::string reason;
  } cases[] = {
      {"-5", 1, ".scr:3: dialog answers: dialog script line 3: colour out of range (an index 1 to 255, or a colour 0 "
                "to 16777215), got \"-5\""},
      {"16777216", 1, ".scr:3: dialog answers: dialog script line 3: colour out of range"},
      {"300", 1, ".scr:3: [color 300]: the colour dialog returns 1 to 255"},
      {"0", 1, ".scr:3: [color 0]: the colour dialog returns 1 to 255"},
      {"256", 1, ".scr:3: [color 256]: the colour dialog returns 1 to 255"},
      {"255", 0, ""},
      {"1", 0, ""},
  };
  for (const auto& c : cases) {
    const Outcome r =
        runVantorWithScript("", before + "[color " + c.color + "]\n[dialog 200]\nclick 213\ncontrols\ncancel\n", dir);
    EXPECT_EQ(r.status, c.status) << c.color << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.reason)) << c.color << "\n" << r.out;
  }
}

// A page's control is reached even where the sheet's frame has one of the
// same id: the islands' third page has its right-turn lane width at 253,
// the frame the sheet takes the place of.
TEST(VantorScriptFaults, TheShownPagesControlComesBeforeTheFrames) {
  const Outcome r = runVantorWithScript("", "LINE\n2500300,5599750\n2500300,5600060\n\n"
                                            "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\ntab 2\nset 253 3.75\n"
                                            "controls\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "  253  edit  \"Brr[m] =\"  = \"3.75\"")) << r.out;
}
