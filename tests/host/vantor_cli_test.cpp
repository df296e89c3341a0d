// The command-line contract of the vantor program, run as a separate process.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
  const Outcome r = runVantor("--load test_app_module", "VTestEcho\nHallo Welt\n(TestSum 1 2)\n(TestSum \"x\")\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Echo: Hallo Welt")) << r.out;
  EXPECT_TRUE(has(r.out, "3.0")) << r.out;
  // What a LISP call prints follows the echo of its own line.
  EXPECT_TRUE(has(r.out, "Command: (TestSum \"x\")\nTestSum takes numbers.\nnil\n")) << r.out;
}

TEST(VantorCli, SupportFoldersAreSearched) {
  const std::string script = "VTestFind\nvantor_settings.txt\nVTestFind\nmissing.txt\n";
  const Outcome r = runVantor("--support " + std::string(VANTOR_TEST_DIR) + "/support --load test_app_module", script);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "Found: " + std::string(VANTOR_TEST_DIR) + "/support/Vantor_Settings.txt")) << r.out;
  EXPECT_TRUE(has(r.out, "Not found: missing.txt")) << r.out;
  EXPECT_TRUE(has(r.out, "vantor: missing.txt was not found on the support path")) << r.out;
  EXPECT_TRUE(has(r.out, "--support DIR adds a folder")) << r.out;
}

// Without --support a plug-in finds its own files in the module folder (the
// bus bay dialog lists the bundled vehicle types), and the trace lines its
// vehicle-file reader writes to standard output stay out of the transcript.
TEST(VantorCli, PluginsFindTheirOwnFilesAndTheirTraceStaysOut) {
  const Outcome r = runVantor("", "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 119]\ncontrols\ncancel\n");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "143  list view  = 4 rows")) << r.out;
  EXPECT_FALSE(has(r.out, "Node (")) << r.out;
  EXPECT_FALSE(has(r.out, "was not found on the support path")) << r.out;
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
      {"/no/such/script.scr", "", 1, "cannot read script /no/such/script.scr: No such file or directory"},
      {"--open /no/such/drawing.dxf", "", 1, "cannot read drawing /no/such/drawing.dxf: No such file or directory"},
      {"--save /no/such/folder/out.dxf", "", 1, "cannot write drawing /no/such/folder/out.dxf"},
      {"--frobnicate", "", 2, "vantor: unknown option --frobnicate\nusage: vantor"},
      {"--open", "", 2, "vantor: option --open needs a value\nusage: vantor"},
      {"--open ''", "", 2, "vantor: option --open needs a name, not an empty one\nusage: vantor"},
      {"--save ''", "LINE\n0,0\n1,1\n\n", 2, "vantor: option --save needs a name, not an empty one\nusage: vantor"},
      {"--support ''", "", 2, "vantor: option --support needs a name, not an empty one"},
      {"--load ''", "", 2, "vantor: option --load needs a name, not an empty one"},
      {"--support /no/such/folder", "", 1, "vantor: cannot read support folder /no/such/folder: no such folder"},
      {"--support " + std::string(VANTOR_TEST_DIR) + "/support/Vantor_Settings.txt", "", 1,
       "support/Vantor_Settings.txt: not a folder"},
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

// Another writer's file that defines CONTINUOUS and puts entities on layers
// it gives no record of: opened and saved, then the saved file opened and
// saved again, the two saves are the same bytes.
TEST(VantorCli, AnOutsideDrawingSavedTwiceGivesTheSameFile) {
  const std::string source = VANTOR_SOURCE_DIR "/tests/platform/acad_dxf_files/fixtures/layers_not_defined.dxf";
  const fs::path first = outputDir() / "saved_twice_first.dxf", second = outputDir() / "saved_twice_second.dxf";
  const Outcome once = runVantor("--open " + source + " --save " + first.string(), "");
  ASSERT_EQ(once.status, 0) << once.out;
  const Outcome again = runVantor("--open " + first.string() + " --save " + second.string(), "");
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(vantor::test::fileBytes(first) == vantor::test::fileBytes(second));
}

// Kinds kept as filed (a 3DFACE, an ELLIPSE) are listed on the layer, in the
// colour and linetype the file gives them, with subclass markers and in an
// R12 file without them, and are saved back on it.
TEST(VantorCli, ListNamesTheFiledLayerOfAKindKeptAsFiled) {
  const std::string r2000 =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n0\nLAYER\n2\nJUNK\n70\n0\n62\n3\n6\nCONTINUOUS\n"
      "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  const std::string face = "0\n3DFACE\n5\n2A\n100\nAcDbEntity\n8\nJUNK\n62\n1\n100\nAcDbFace\n"
                           "10\n2500000\n20\n5600000\n30\n0\n11\n2500010\n21\n5600000\n31\n0\n"
                           "12\n2500010\n22\n5600010\n32\n0\n13\n2500000\n23\n5600010\n33\n0\n";
  const std::string ellipse = "0\nELLIPSE\n5\n2B\n100\nAcDbEntity\n8\nKANTE\n100\nAcDbEllipse\n"
                              "10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n40\n0.5\n41\n0\n42\n6.283185307179586\n";
  const std::string r12 = "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nJUNK\n62\n1\n"
                          "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n";
  struct Case {
    std::string name, text, listed, layer;
  };
  const Case cases[] = {
      {"face_r2000.dxf", r2000 + face + "0\nENDSEC\n0\nEOF\n", "Handle = 2A  Class = AcDbProxyEntity  Layer = JUNK",
       "JUNK"},
      {"ellipse_r2000.dxf", r2000 + ellipse + "0\nENDSEC\n0\nEOF\n",
       "Handle = 2B  Class = AcDbProxyEntity  Layer = KANTE", "KANTE"},
      {"face_r12.dxf", r12 + "0\nENDSEC\n0\nEOF\n", "Class = AcDbProxyEntity  Layer = JUNK", "JUNK"},
  };
  for (const auto& c : cases) {
    const fs::path drawing = writeScript("filed_layers/" + c.name, c.text);
    const fs::path saved = outputDir() / "filed_layers" / ("saved_" + c.name);
    fs::remove(saved);
    const Outcome r = runVantor("--open " + drawing.string() + " --save " + saved.string(), "LIST\n");
    ASSERT_EQ(r.status, 0) << c.name << "\n" << r.out;
    EXPECT_TRUE(has(r.out, c.listed)) << c.name << "\n" << r.out;
    AcDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(saved.wstring().c_str()), Acad::eOk) << vantor::win::WideToUtf8(db.lastDxfError());
    const auto* space = AcDbBlockTableRecord::cast(db.modelSpaceId().stub()->object);
    ASSERT_NE(space, nullptr);
    ASSERT_EQ(space->entityIds().size(), 1u) << c.name;
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenObject(entity, space->entityIds().front(), AcDb::kForRead), Acad::eOk);
    ACHAR* layer = entity->layer();
    EXPECT_EQ(vantor::win::WideToUtf8(layer), c.layer) << c.name;
    acutDelString(layer);
    entity->close();
  }
}

// Paths are the bytes the system gives, whatever the locale: a drawing in a
// folder with non-ASCII letters opens, saves (--save and SAVEAS) and feeds
// CIVSURFACE, and the script itself may live there.
TEST(VantorCli, NonAsciiPathsRoundTrip) {
  const fs::path dir = outputDir() / "Ordner \xC3\x9C";
  fs::create_directories(dir);
  const fs::path drawn = dir / "Plan \xC3\xA4.dxf", copy = dir / "Kopie \xC3\xA4.dxf", points = dir / "H\xC3\xB6hen.txt";
  std::ofstream(points, std::ios::binary) << "1 0 0 1\n2 10 0 2\n3 0 10 3\n";
  const fs::path script = writeScript("Ordner \xC3\x9C/Skript \xC3\xA4.scr",
                                      "ARXLOAD test_app_module\nVTestLine\n0,0\n10,5\nCIVSURFACE\nDGM\n" +
                                          points.string() + "\nSAVEAS " + copy.string() + "\n");
  const char* before = std::getenv("LC_ALL");
  const std::string kept = before ? before : "";
  for (const char* locale : {"C", "C.UTF-8"}) {
    setenv("LC_ALL", locale, 1);  // vantor inherits it
    fs::remove(drawn);
    fs::remove(copy);
    const Outcome r = runVantorCommand("--save '" + drawn.string() + "' '" + script.string() + "'");
    EXPECT_EQ(r.status, 0) << locale << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "Saved " + copy.string())) << r.out;
    EXPECT_TRUE(has(r.out, "Saved " + drawn.string())) << r.out;
    EXPECT_TRUE(fs::exists(copy)) << locale;
    const Outcome opened = runVantor("--open '" + drawn.string() + "'", "LIST\n");
    EXPECT_EQ(opened.status, 0) << opened.out;
    EXPECT_TRUE(has(opened.out, "AcDbLine")) << opened.out;
    EXPECT_TRUE(has(opened.out, "Name = DGM  Points = 3  Triangles = 1")) << opened.out;
  }
  if (before) setenv("LC_ALL", kept.c_str(), 1);
  else unsetenv("LC_ALL");
}

// A folder where a file is wanted is a failure with a message, never an abort.
TEST(VantorCli, FolderGivenForAFileIsReported) {
  const fs::path dir = outputDir() / "ein Ordner";
  fs::create_directories(dir);
  const std::string d = "'" + dir.string() + "'";
  struct Case {
    std::string args, input, message;
  };
  const Case cases[] = {
      {d, "", "cannot read script " + dir.string() + ": it is a folder"},
      {"--open " + d, "", "cannot read drawing " + dir.string() + ": it is a folder"},
      {"--save " + d, "", "cannot write drawing " + dir.string() + ": it is a folder"},
      {"", "SAVEAS " + dir.string() + "\n", "<stdin>:1: cannot write drawing " + dir.string() + ": it is a folder"},
      {"", "CIVSURFACE\nDGM\n" + dir.string() + "\n", "<stdin>:3: " + dir.string() + ": a folder, not a file"},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantor(c.args, c.input);
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "vantor: " + c.message)) << c.args << "\n" << r.out;
  }
}

// The host's own commands that fail end the script at the line of the answer
// that failed, and --save writes nothing.
TEST(VantorCli, RefusedHostCommandsExitOneAtTheAnswersLine) {
  const fs::path out = outputDir() / "refused.dxf";
  struct Case {
    std::string input, message;
  };
  const Case cases[] = {
      {"ARXLOAD\nno_such_module\n", "<stdin>:2: module no_such_module does not load"},
      {"SAVEAS\n/no/such/folder/x.dxf\n", "<stdin>:2: cannot write drawing /no/such/folder/x.dxf"},
      {"ARXLOAD test_app_module\nVTestLine\n0,0\nnowhere\nVTestEcho\n", "<stdin>:4: answer not taken: nowhere"},
      {"CIVALIGN\nA\n\n0,0\n0\n0\nL -100\nGradiente\n", "<stdin>:7: "},
  };
  for (const auto& c : cases) {
    fs::remove(out);
    const Outcome r = runVantor("--save " + out.string(), c.input);
    EXPECT_EQ(r.status, 1) << c.input << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "vantor: " + c.message)) << r.out;
    EXPECT_FALSE(has(r.out, "unknown command")) << r.out;
    EXPECT_FALSE(fs::exists(out)) << c.input;
  }
}

// What is there to run: COMMANDS and --commands list the host's commands and
// each group with its module; ARXLOAD says what it registered.
TEST(VantorCli, CommandsAreListedByGroupAndModule) {
  const Outcome loaded = runVantor("", "ARXLOAD test_app_module\nCOMMANDS\n");
  ASSERT_EQ(loaded.status, 0) << loaded.out;
  EXPECT_TRUE(has(loaded.out, "Loaded test_app_module: commands VTestEcho (_Echo) VTestContext (_Context) "
                              "VTestFind (_Find) VTestLine (_Line) VTestWait (_Wait) VTestSlowWrite (_SlowWrite) "
                              "VTestPutFile (_PutFile); LISP functions TestSum TestArgs"))
      << loaded.out;
  for (const Outcome& r : {loaded, runVantor("--load test_app_module --commands")}) {
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "(host): ARXLOAD ARXUNLOAD COMMANDS LIST SAVE SAVEAS SETVAR UNDO")) << r.out;
    EXPECT_TRUE(has(r.out, "VANTOR_CIVIL (host): CIVALIGN")) << r.out;
    EXPECT_TRUE(has(r.out, "VTEST_ (test_app_module.so): VTestEcho (_Echo)")) << r.out;
  }
  // Two modules in one group: each command stands under its own module.
  const Outcome shared = runVantor("--load test_app_module --load test_switch_module --commands");
  EXPECT_TRUE(has(shared.out, "VTEST_ (test_app_module.so): VTestEcho (_Echo) VTestContext (_Context) VTestFind "
                              "(_Find) VTestLine (_Line) VTestWait (_Wait) VTestSlowWrite (_SlowWrite) "
                              "VTestPutFile (_PutFile)\n"))
      << shared.out;
  EXPECT_TRUE(has(shared.out, "VTEST_ (test_switch_module.so): VSwitchHello (_SwitchHello)\n")) << shared.out;
  EXPECT_TRUE(has(shared.out, "VSWITCH (test_switch_module.so): VPing (_SwitchPing)\n")) << shared.out;
  const Outcome plain = runVantor("--no-civil --commands");
  EXPECT_FALSE(has(plain.out, "VANTOR_CIVIL")) << plain.out;
}

// A call nested deeper than the reader goes is an error at its line, not a crash.
TEST(VantorCli, DeeplyNestedLispIsAnErrorAtItsLine) {
  const std::string deep = "(TestSum " + std::string(200000, '(') + "1" + std::string(200000, ')') + ")\n";
  const Outcome r = runVantor("--load test_app_module", "(TestSum 1 2)\n" + deep);
  EXPECT_EQ(r.status, 1) << r.out.substr(0, 500);
  EXPECT_TRUE(has(r.out, "<stdin>:2: too deeply nested")) << r.out.substr(0, 500);
}

// Outside readers zoom to the drawing with the header's extents.
TEST(VantorCli, WriteDrawingForOutsideReader) {
  const char* target = std::getenv("VANTOR_DXF_OUT");
  if (!target) GTEST_SKIP() << "run by ezdxf_audit.py";
  const Outcome r = runVantor("--load test_app_module --save " + std::string(target),
                              "VTestLine\n-5,2\n10,7.5,3\nVTestLine\n1,-4\n2,2\n");
  ASSERT_EQ(r.status, 0) << r.out;
}

// What a terminal shows of the bytes written to it: a carriage return goes
// back to the line's start, later characters overwrite earlier ones.
std::string screen(const std::string& bytes) {
  std::string shown, line;
  size_t column = 0;
  for (char c : bytes) {
    if (c == '\n') {
      shown += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
      line.clear();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else {
      if (column < line.size()) line[column] = c;
      else line += c;
      ++column;
    }
  }
  return shown + line;
}

// The status bar's progress meter is a line on standard error when that is a
// terminal (run under script(1), which gives vantor one), and nothing in a
// pipe. On the terminal it never overwrites the transcript: the echoed answer
// stays, and the meter is gone when the transcript goes on.
TEST(VantorCli, ProgressShowsOnATerminalOnly) {
  const fs::path points = outputDir() / "progress_points.txt";
  std::ofstream(points, std::ios::binary) << "1 0 0 1\n2 10 0 2\n3 0 10 3\n";
  const fs::path input = writeScript("progress.in", "CIVSURFACE\nDGM\n" + points.string() + "\n");
  const std::string vantor = std::string(VANTOR_BINARY_DIR) + "/bin/vantor";
  const Outcome terminal = runShellCommand("script -qec \"" + vantor + " " + input.string() + "\" /dev/null");
  EXPECT_EQ(terminal.status, 0) << terminal.out;
  EXPECT_TRUE(has(terminal.out, "Building surface  100%")) << terminal.out;
  const std::string shown = screen(terminal.out);
  EXPECT_TRUE(has(shown, "Point file or LandXML file: " + points.string() + "\n")) << shown;
  EXPECT_FALSE(has(shown, "Building surface")) << shown;
  const Outcome piped = runVantor(input.string());
  EXPECT_EQ(piped.status, 0) << piped.out;
  EXPECT_FALSE(has(piped.out, "Building surface")) << piped.out;
}
