// Answers that are no number to take (NaN, infinity, overflow, subnormals,
// letters, nothing, a NUL byte) at every prompt of the host's and the civil
// layer's commands: each is refused at its own line with its reason and
// builds nothing, while the same script with a fitting answer runs and saves.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// A prompt: the script up to it, the answer with {} for the value, a value
// it takes, and what it says to letters and to an empty answer ("" where
// Enter is an answer of its own).
struct Prompt {
  std::string name, before, answer, good, letters, empty;
};

// Each bad value and the reason every prompt gives for it.
struct Bad {
  std::string value, reason;
};

const Bad kBadNumbers[] = {
    {"nan", "not a number (NaN)"},
    {"inf", "not a finite number (infinite)"},
    {"-inf", "not a finite number (infinite)"},
    {"1e308", "out of range (at most 1e+12 in size)"},
    {"1e-320", "too small to compute with"},
    {std::string("1\0" "5", 3), "a NUL byte (0x00) at column"},
};

std::string filled(const std::string& answer, const std::string& value) {
  std::string out = answer;
  out.replace(out.find("{}"), 2, value);
  return out;
}

size_t lineCount(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Runs every bad value at the prompt, then the fitting one.
void expectRefusedAtTheirLine(const Prompt& p) {
  std::string file = p.name;
  for (char& c : file) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  const fs::path saved = outputDir() / "typed_answers" / (file + ".dxf");
  fs::create_directories(saved.parent_path());
  std::vector<Bad> bad(std::begin(kBadNumbers), std::end(kBadNumbers));
  bad.push_back({"abc", p.letters});
  if (!p.empty.empty()) bad.push_back({"", p.empty});
  const std::string line = std::to_string(lineCount(p.before) + 1);
  for (const Bad& b : bad) {
    fs::remove(saved);
    const std::string answer = b.value.empty() ? "" : filled(p.answer, b.value);
    const Outcome r = runVantorWithScript("--save " + saved.string(), p.before + answer + "\n");
    const std::string where = p.name + " with \"" + answer + "\"\n" + r.out;
    EXPECT_EQ(r.status, 1) << where;
    EXPECT_TRUE(has(r.out, ".scr:" + line + ": ")) << where;
    EXPECT_TRUE(has(r.out, b.reason)) << where;
    EXPECT_FALSE(has(r.out, "holds a number that is not finite")) << where;
    EXPECT_FALSE(fs::exists(saved)) << where;
  }
  fs::remove(saved);
  const Outcome good = runVantorWithScript("--save " + saved.string(), p.before + filled(p.answer, p.good) + "\n");
  EXPECT_EQ(good.status, 0) << p.name << "\n" << good.out;
  EXPECT_TRUE(fs::exists(saved)) << p.name;
}

// An alignment "A" (#1D in a new drawing) at national-grid coordinates.
const std::string kAlignment = "CIVALIGN\nA\n\n3446000,5541000\n0\n0\nL 100\n";

}  // namespace

TEST(TypedAnswers, HostPromptsRefuseWhatIsNoNumberAtItsLine) {
  const Prompt prompts[] = {
      {"line first point", "LINE\n", "{},5541000\n3446001,5541001\n", "3446000", "Invalid point.", "Invalid point."},
      // An infinite end is no point, whatever the point before it.
      {"line next point", "LINE\n0,0\n", "{},1\n", "1", "Invalid point.", "a second point is needed"},
      {"pline vertex", "PLINE\n0,0\n", "{},1\n", "1", "not a vertex", "two vertices are needed"},
      {"pline bulge", "PLINE\n0,0\n", "1,1 {}\n", "0.5", "not a vertex", ""},
      {"pline arc", "PLINE\n0,0\n", "Arc 1,1 {},0\n", "2", "Arc takes a point", ""},
      {"circle centre", "CIRCLE\n", "3446000,{}\n2", "5541000", "Invalid point.", "Invalid point."},
      {"circle radius", "CIRCLE\n0,0\n", "{}", "2", "Requires numeric distance", "Requires numeric distance"},
      {"arc point", "ARC\n0,0\n", "{},1\n2,0", "1", "Invalid point.", "Invalid point."},
      {"text height", "TEXT\n0,0\n", "{}\n0\nab", "2", "Requires numeric distance", ""},
      {"text rotation", "TEXT\n0,0\n2\n", "{}\nab", "45", "Requires valid numeric angle", ""},
      {"move second point", "LINE\n0,0\n1,1\n\nMOVE\n#1D\n0,0\n", "{},0", "3,4", "Invalid point.", "Invalid point."},
      {"setvar real", "", "SETVAR TEXTSIZE {}", "3.5", "cannot set TEXTSIZE to abc", ""},
      {"setvar point", "", "SETVAR LIMMIN {},0", "10", "cannot set LIMMIN to abc,0", ""},
  };
  for (const Prompt& p : prompts) expectRefusedAtTheirLine(p);
  // SETVAR takes its value on its own line: a value on the next is none.
  const Outcome bare = runVantorWithScript("", "SETVAR TEXTSIZE\n3.5\n");
  EXPECT_EQ(bare.status, 1) << bare.out;
  EXPECT_TRUE(has(bare.out, ".scr:1: SETVAR: no value for TEXTSIZE given")) << bare.out;
}

TEST(TypedAnswers, CivilPromptsRefuseWhatIsNoNumberAtItsLine) {
  const Prompt prompts[] = {
      {"points", "CIVPOINTS\n", "3446000,{},100\n\n", "5541000", "Invalid point.", "No point given."},
      {"alignment start", "CIVALIGN\nA\n\n", "{},5541000\n0\n0\nL 100", "3446000", "Invalid point.", "Invalid point."},
      {"alignment direction", "CIVALIGN\nA\n\n3446000,5541000\n", "{}\n0\nL 100", "30",
       "Requires valid numeric angle", ""},
      {"alignment station", "CIVALIGN\nA\n\n3446000,5541000\n0\n", "{}\nL 100", "1+060.5", "Not a station", ""},
      {"alignment km+m station", "CIVALIGN\nA\n\n3446000,5541000\n0\n", "{}+060.5\nL 100", "1", "Not a station", ""},
      {"alignment length", "CIVALIGN\nA\n\n3446000,5541000\n0\n0\n", "L {}", "100", "bad element", "An element list is needed"},
      {"alignment radius", "CIVALIGN\nA\n\n3446000,5541000\n0\n0\n", "L 10, A {} 40", "250", "bad element", ""},
      {"replaced start", kAlignment + "CIVALIGN\nA\nYes\n", "{},5541000\n\nL 120", "3446000", "Invalid point.",
       ""},
      {"replaced direction", kAlignment + "CIVALIGN\nA\nYes\n\n", "{}\nL 120", "10", "Requires valid numeric angle",
       ""},
      {"replaced length", kAlignment + "CIVALIGN\nA\nYes\n\n\n", "L {}", "120", "bad element", "An element list is needed"},
      {"profile station", kAlignment + "CIVPROFILE #1D\nG\n", "{},100\n80,101\n", "50", "Not a PVI", ""},
      {"profile elevation", kAlignment + "CIVPROFILE #1D\nG\n", "50,{}\n80,101\n", "100", "Not a PVI", ""},
  };
  for (const Prompt& p : prompts) expectRefusedAtTheirLine(p);
}

// A handle that names nothing is refused by name wherever an object is
// picked, at the command line or from a dialog.
TEST(TypedAnswers, MissingHandlesAreNamed) {
  const struct {
    std::string script, reason;
  } cases[] = {
      {"ERASE\n#FFFF\n", ".scr:2: answer not taken: #FFFF: No object #FFFF in the drawing"},
      {"LINE\n0,0\n1,1\n\nMOVE\n#1D #FFFF\n", ".scr:6: answer not taken: #1D #FFFF: No object #FFFF in the drawing"},
      {kAlignment + "CIVPROFILE #FFFF\n", ".scr:8: answer not taken: #FFFF: No object #FFFF in the drawing"},
      // A pick from a dialog: the kerb return's first edge.
      {"ARXLOAD Tractrix\nC3D_TRACTRIX\n[dialog *]\ntab 0\nclick 201\n#FFFF 1,1\n",
       ".scr:6: answer not taken: #FFFF 1,1: No object #FFFF in the drawing"},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantorWithScript("", c.script);
    EXPECT_EQ(r.status, 1) << c.script << r.out;
    EXPECT_TRUE(has(r.out, c.reason)) << c.script << r.out;
  }
}

// An axis with lanes, a widening on a lane boundary and a kerb return to a
// side road, replaced with answers that are no numbers or run far: each is
// refused at its line, and what may be built is built, the dependants
// following, and saves.
TEST(TypedAnswers, DependantsOfAReplacedAxisSurviveEveryAnswer) {
  const std::string road =
      "CIVALIGN\nAchse 1\nNord\n3446000,5541000\n0\n0\nL 100, S 0 250 60, A 250 40, S 250 0 60, L 80\n"  // 1-7
      "CIVALIGN\nZufahrt\nNord\n3446050,5540900\n90\n0\nL 200\n"                                      // 8-14
      "ARXLOAD Tractrix\nC3D_TRACTRIX\n[dialog *]\ntab 0\nset 205 12\nselect 273 Polylinie\ncheck 233 1\n"
      "click 201\n#1F 3446040,5541000\n[dialog *]\nclick 261\n#20 3446050,5540990\n[dialog *]\nok\n"  // 15-28
      "ARXLOAD civ_lanes\nCIV_LANES\n[dialog 236]\nselect 217 Nord\nselect 219 Achse 1\nclick 1\n"
      "[dialog 214]\nset 217 Fahrstreifen\ncheck 290 1\nset 219 Fahrbahn\nclick 1\n"  // 29-39
      "ARXLOAD CIV_Widening\nCIV_Widening\n[dialog 102]\nclick 181\n#4D\n[dialog 102]\nselect 158 #1\n"
      "set 168 20\nset 159 2.5\nset 176 30\nset 197 40\nset 190 35\nclick 1\n"  // 40-52
      "CIVALIGN\nAchse 1\nYes\n";                                                   // 53-55
  const struct {
    std::string answers;
    int status;
    std::string reason;
  } cases[] = {
      {"\n\nL 1e308\n", 1, ".scr:58: number 1e308 in element \"L 1e308\": out of range"},
      {"nan,5541000\n\nL 100\n", 1, ".scr:56: answer not taken: nan,5541000: Invalid point: x is not a number (NaN)."},
      {"\nnan\nL 100\n", 1, ".scr:57: answer not taken: nan: Invalid angle: not a number (NaN)."},
      {"\n\nL 1e11\n", 0, ""},
      {"3446000,5541000\n31\nL 120, S 0 240 60, A 240 90, S 240 0 60, L 80\n", 0, ""},
  };
  const fs::path saved = outputDir() / "typed_answers" / "replaced_axis.dxf";
  fs::create_directories(saved.parent_path());
  for (const auto& c : cases) {
    fs::remove(saved);
    const Outcome r = runVantorWithScript("--save " + saved.string(), road + c.answers);
    EXPECT_EQ(r.status, c.status) << c.answers << r.out;
    EXPECT_TRUE(has(r.out, c.reason)) << c.answers << r.out;
    EXPECT_EQ(fs::exists(saved), c.status == 0) << c.answers;
  }
}

// Blanks stand around a number, never inside it, at the PVI prompt as at
// every other; a sign before km+m is the station's, "-0+020" too.
TEST(TypedAnswers, PviBlanksAreRefusedAndSignedStationsKeepTheirSign) {
  const std::string profile = kAlignment + "CIVPROFILE #1D\nG\n";  // the PVI at line 10
  const struct {
    std::string script, shown;
    int status;
  } cases[] = {
      {profile + "100,50 80\n\n", ".scr:10: Not a PVI: \"100,50 80\" (elevation \"50 80\": not a number)", 1},
      {profile + "1 00,50\n\n", ".scr:10: Not a PVI: \"1 00,50\" (station \"1 00\": not a number)", 1},
      {profile + " 0+050 , 100 \n\n", "Profile G with 1 PVIs.", 0},
      {"CIVALIGN\nA\n\n3446000,5541000\n0\n-0+020\nL 100\n", "stations -20.000 to 80.000", 0},
      {"CIVALIGN\nA\n\n3446000,5541000\n0\n-1+020\nL 100\n", "stations -1020.000 to -920.000", 0},
      {"CIVALIGN\nA\n\n3446000,5541000\n0\n-0+020\nL 100\nCIVSAMPLELINES\nA\nQ\n-0+005\n\n\nLIST\n",
       "Name = -0+005.00  Station = -5.000", 0},
  };
  for (const auto& c : cases) {
    const Outcome r = runVantorWithScript("", c.script);
    EXPECT_EQ(r.status, c.status) << c.script << r.out;
    EXPECT_TRUE(has(r.out, c.shown)) << c.script << r.out;
  }
}
