// Damaged drawings that vantor once saved in a form it could not open again: each is
// now refused when first opened, with its line and reason, or saved so that the saved
// file opens again and saves the same.
#include "dxf_filing.h"
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace vantor::test;

namespace {

std::string fixture(const std::string& name) { return std::string(VANTOR_TEST_DIR "/fixtures/") + name; }

// The group 2 value of every object of the kind (BLOCK, INSERT) in a file as vantor writes it.
std::vector<std::string> namesOf(const std::string& text, const std::string& kind) {
  std::vector<std::string> names;
  std::istringstream in(text);
  std::string code, value;
  bool inKind = false;
  while (std::getline(in, code) && std::getline(in, value)) {
    if (code == "  0") inKind = value == kind;
    else if (inKind && code == "  2") {
      names.push_back(value);
      inKind = false;
    }
  }
  return names;
}

// The line where two files first differ (0: they do not).
size_t firstDifferentLine(const std::string& a, const std::string& b) {
  if (a == b) return 0;
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return size_t(std::count(a.begin(), a.begin() + long(at), '\n')) + 1;
}

// Opens path with vantor and saves it to out; the status and what vantor said.
Outcome openAndSave(const std::string& path, const std::string& out) {
  return runVantorCommand("--open '" + path + "' --save '" + out + "' /dev/null");
}

struct Finding {
  const char* file;
  const char* refusal;  // what opening it says; null: it opens
  std::vector<std::string> blocks, inserts;
  std::vector<std::string> notes = {};  // what opening it says of what it left out
};

TEST(SavedDrawings, DamagedDrawingsAreRefusedOrSavedSoThatTheyOpenAgain) {
  const Finding findings[] = {
      // A block record whose marker is damaged reads without its name: its BLOCK names it.
      {"block_record_marker_damaged.dxf", nullptr, {"*Model_Space", "*Paper_Space", "B"}, {""}},
      {"block_records_unnamed.dxf", nullptr, {"*Model_Space", "*Paper_Space", "B"}, {"B"}},
      {"carriage_return_in_value.dxf", "line 40: the value of group 2 holds a carriage return", {}, {}},
      {"carriage_return_and_nul_in_type.dxf", "line 6: the value of group 0 holds a carriage return", {}, {}},
      {"header_given_twice.dxf", "line 958: section HEADER given twice", {}, {}},
      // A copy of a block's definition among the entities was saved inside the block.
      {"block_among_entities.dxf", nullptr, {"*Model_Space", "*Paper_Space", "B"}, {"B"},
       {"line 243: BLOCK among the entities left out", "line 293: ENDBLK among the entities left out"}},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.file);
    const std::string saved = outputPath(std::string("saved_") + f.file);
    const std::string again = outputPath(std::string("again_") + f.file);
    std::remove(saved.c_str());
    const Outcome first = openAndSave(fixture(f.file), saved);
    if (f.refusal) {
      EXPECT_NE(first.status, 0) << first.out;
      EXPECT_TRUE(has(first.out, f.refusal)) << first.out;
      EXPECT_FALSE(std::ifstream(saved).good()) << "nothing is saved of a refused drawing";
      continue;
    }
    ASSERT_EQ(first.status, 0) << first.out;
    for (const std::string& note : f.notes) EXPECT_TRUE(has(first.out, note)) << first.out;
    const Outcome reopened = openAndSave(saved, again);
    ASSERT_EQ(reopened.status, 0) << reopened.out;
    const std::string text = fileText(saved);
    EXPECT_EQ(firstDifferentLine(text, fileText(again)), 0u) << "the reopened drawing saves what the first save held";
    EXPECT_EQ(namesOf(text, "BLOCK"), f.blocks);
    EXPECT_EQ(namesOf(text, "INSERT"), f.inserts);
  }
}

// Small drawings whose lines or names once changed from save to save.
TEST(SavedDrawings, OddLineEndsAndNamesOpenAndSaveTheSameAgain) {
  const std::pair<const char*, std::string> drawings[] = {
      // Line ends converted twice (CR CR LF) still end their lines.
      {"cr_cr_lf", "  0\r\r\nSECTION\r\r\n  2\r\r\nENTITIES\r\r\n  0\r\r\nLINE\r\r\n  8\r\r\nA\r\r\n 10\r\r\n1.5\r\r\n"
                   " 20\r\r\n2.0\r\r\n 11\r\r\n3.0\r\r\n 21\r\r\n4.0\r\r\n  0\r\r\nENDSEC\r\r\n  0\r\r\nEOF\r\r\n"},
      // A kind is taken as spelled: escapes in it do not make it the end of the section.
      {"kind_with_escape", "  0\nSECTION\n  2\nENTITIES\n  0\nENDSE\\U+0043\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"},
      // A header variable's name keeps a control character (filed as ^\\).
      {"header_name_control", "  0\nSECTION\n  2\nHEADER\n  9\n$DIMT\x1cIN\n 70\n8\n  0\nENDSEC\n  0\nEOF\n"},
      // A vertex spelled in other case is a vertex of the polyline before it, not one
      // standing alone that the saved file would hold behind the polyline's end.
      {"vertex_in_other_case",
       "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n  5\n10\n  8\n0\n 66\n1\n 70\n8\n"
       "  0\nVERTEX\n  5\n11\n330\n10\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n32\n"
       "  0\nVeRTEX\n  5\n12\n330\n10\n  8\n0\n 10\n1.0\n 20\n0.0\n 30\n0.0\n 70\n32\n"
       "  0\nVERTEX\n  5\n13\n330\n10\n  8\n0\n 10\n2.0\n 20\n1.0\n 30\n0.0\n 70\n32\n"
       "  0\nSEQEND\n  5\n14\n330\n10\n  8\n0\n  0\nENDSEC\n  0\nEOF\n"},
  };
  for (const auto& [name, text] : drawings) {
    SCOPED_TRACE(name);
    const std::string drawing = outputPath(std::string(name) + ".dxf");
    const std::string saved = outputPath(std::string(name) + "_saved.dxf"), again = outputPath(std::string(name) + "_again.dxf");
    std::ofstream(drawing, std::ios::binary) << text;
    const Outcome first = openAndSave(drawing, saved);
    ASSERT_EQ(first.status, 0) << first.out;
    const Outcome reopened = openAndSave(saved, again);
    ASSERT_EQ(reopened.status, 0) << reopened.out;
    EXPECT_EQ(firstDifferentLine(fileText(saved), fileText(again)), 0u);
    EXPECT_FALSE(has(fileText(saved), "\r"));
  }
  EXPECT_TRUE(has(fileText(outputPath("cr_cr_lf_saved.dxf")), " 10\n1.5\n 20\n2.0\n"));
  EXPECT_TRUE(has(fileText(outputPath("kind_with_escape_saved.dxf")), "  0\nENDSE\\U+0043\n"));
  EXPECT_TRUE(has(fileText(outputPath("header_name_control_saved.dxf")), "  9\n$DIMT^\\IN\n"));
  const std::string polyline = fileText(outputPath("vertex_in_other_case_saved.dxf"));
  const size_t end = polyline.find("  0\nSEQEND\n");
  ASSERT_NE(end, std::string::npos);
  size_t before = 0, after = 0;
  for (size_t at = polyline.find("  0\nVERTEX\n"); at != std::string::npos; at = polyline.find("  0\nVERTEX\n", at + 1))
    ++(at < end ? before : after);
  EXPECT_EQ(before, 3u);
  EXPECT_EQ(after, 0u);
}

// The names that give a file its shape, found where an entity or object stands, are
// left out with a note: the drawing saves as it does without them. (In a block's
// definition BLOCK and ENDBLK are its bounds.)
TEST(SavedDrawings, SectionBlockAndEndMarkersAmongEntitiesAndObjectsAreLeftOut) {
  const auto drawing = [](const std::string& marker, bool inBlock) {
    const std::string stray = marker.empty() ? "" : "  0\n" + marker + "\n  8\n0\n";
    return "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n 30\n0\n" + (inBlock ? stray : "") +
           "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n  0\nENDBLK\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" + stray +
           "  0\nINSERT\n  2\nB\n 10\n2500100\n 20\n5600200\n 30\n0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nOBJECTS\n  0\nDICTIONARY\n" + stray + "  0\nENDSEC\n  0\nEOF\n";
  };
  const std::string plain = outputPath("markers_none.dxf"), plainSaved = outputPath("markers_none_saved.dxf");
  std::ofstream(plain, std::ios::binary) << drawing("", false);
  ASSERT_EQ(openAndSave(plain, plainSaved).status, 0);
  for (const std::string marker : {"SECTION", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "EOF"}) {
    SCOPED_TRACE(marker);
    const bool inBlock = marker != "BLOCK" && marker != "ENDBLK";
    const std::string path = outputPath("markers_" + marker + ".dxf"), saved = outputPath("markers_" + marker + "_saved.dxf");
    std::ofstream(path, std::ios::binary) << drawing(marker, inBlock);
    const Outcome r = openAndSave(path, saved);
    ASSERT_EQ(r.status, 0) << r.out;
    const int shift = inBlock ? 4 : 0;  // the lines of the one in the block
    if (inBlock) {
      EXPECT_TRUE(has(r.out, "line 15: " + marker + " among the entities left out")) << r.out;
    }
    EXPECT_TRUE(has(r.out, "line " + std::to_string(39 + shift) + ": " + marker + " among the entities left out")) << r.out;
    EXPECT_TRUE(has(r.out, "line " + std::to_string(61 + shift) + ": " + marker + " among the objects left out")) << r.out;
    EXPECT_EQ(firstDifferentLine(fileText(saved), fileText(plainSaved)), 0u);
  }
}

// A bare NUL in an object's kind is damage too: written back, the text before it would
// end the value; so is a line feed left inside a line of a file whose lines end in CR.
TEST(SavedDrawings, ControlCharactersInAKindAreRefusedWithTheirLine) {
  const char nul[] = "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\0tail\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
  const std::pair<std::string, std::string> drawings[] = {
      {"nul_in_type", std::string(nul, sizeof nul - 1)},
      {"line_feed_in_type_cr_lines", "  0\rSECTION\r  2\rENTITIES\r  0\rLI\nNE\r  8\r0\r  0\rENDSEC\r  0\rEOF\r"},
  };
  const char* const refusals[] = {"line 6: the value of group 0 holds a NUL character",
                                  "line 6: the value of group 0 holds a line feed"};
  for (size_t i = 0; i < std::size(drawings); ++i) {
    SCOPED_TRACE(drawings[i].first);
    const std::string drawing = outputPath(drawings[i].first + ".dxf"), saved = outputPath(drawings[i].first + "_saved.dxf");
    std::ofstream(drawing, std::ios::binary) << drawings[i].second;
    const Outcome r = openAndSave(drawing, saved);
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, refusals[i])) << r.out;
    EXPECT_FALSE(std::ifstream(saved).good());
  }
}

}  // namespace
