// What the reader leaves out of a drawing from another writer is said when
// vantor opens it, so that nobody takes the saved drawing for an unchanged copy.
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace vantor::test;

namespace {

TEST(OpenNotes, WhatWasLeftOutIsSaidWithTheFileAndLine) {
  const std::string drawing = outputPath("left_out.dxf");
  std::ofstream(drawing, std::ios::binary)
      << "  0\nSECTION\n  2\nHEADER\n  9\n$LTSCALE\n 40\nnan\n  9\n$TEXTSIZE\n 40\n2.5\n  0\nENDSEC\n"
         "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  5\n1\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0.0\n"
         " 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nx\n100\nAcDbText\n 72\n9\n  0\nENDSEC\n  0\nEOF\n";
  const Outcome r = runVantorCommand("--open " + drawing + " /dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  for (const std::string& said : {drawing + ": line 5: HEADER $LTSCALE left out: group 40 \"nan\"",
                                  drawing + ": line 41: TEXT group 72 value 9 (outside 0..5) left out"})
    EXPECT_NE(r.out.find(said), std::string::npos) << said << " in\n" << r.out;
}

// Notes given once per line of a file stop after 20, followed by how many
// more there were: 25 texts with a value left out give 20 notes and "5 more".
TEST(OpenNotes, StopAfterTwentyAndSayHowManyMore) {
  const std::string drawing = outputPath("many_left_out.dxf");
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  for (int i = 1; i <= 25; ++i)
    text += "  0\nTEXT\n  5\n" + std::to_string(i) +
            "\n100\nAcDbEntity\n  8\n0\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nx\n100\n"
            "AcDbText\n 72\n9\n";
  std::ofstream(drawing, std::ios::binary) << text << "  0\nENDSEC\n  0\nEOF\n";
  const Outcome r = runVantorCommand("--open " + drawing + " /dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  size_t notes = 0;
  for (size_t at = r.out.find("left out"); at != std::string::npos; at = r.out.find("left out", at + 1)) ++notes;
  EXPECT_EQ(notes, 20u) << r.out;
  EXPECT_NE(r.out.find("\n5 more such notes are not shown."), std::string::npos) << r.out;
}

}  // namespace
