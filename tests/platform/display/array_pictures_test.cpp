// Arrays of block instances (MINSERT rows and columns) as a received drawing
// gives them: a picture draws every instance of an array it can draw, and
// refuses by name and count one of more instances than a picture draws,
// under a memory cap, whatever the count the file gives.
#include "memory_cap.h"
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// An R12 drawing: block STRICH of one line, inserted once as an array of
// rows by columns, spacing 2, at x, y.
std::string arrayDrawing(int rows, int columns, const std::string& x, const std::string& y)
{
    const std::vector<std::pair<int, std::string>> groups = {
        {0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1009"},       {0, "ENDSEC"},  {0, "SECTION"},
        {2, "BLOCKS"},  {0, "BLOCK"},   {8, "0"},        {2, "STRICH"},       {70, "0"},      {10, "0"},
        {20, "0"},      {30, "0"},      {3, "STRICH"},   {0, "LINE"},         {8, "0"},       {10, "0"},
        {20, "0"},      {30, "0"},      {11, "1"},       {21, "1"},           {31, "0"},      {0, "ENDBLK"},
        {8, "0"},       {0, "ENDSEC"},  {0, "SECTION"},  {2, "ENTITIES"},     {0, "INSERT"},  {8, "0"},
        {2, "STRICH"},  {10, x},        {20, y},         {30, "0"},           {70, std::to_string(columns)},
        {71, std::to_string(rows)},     {44, "2"},       {45, "2"},           {0, "ENDSEC"},  {0, "EOF"},
    };
    std::string text;
    for (const auto& [code, value] : groups)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

TEST(ArrayPictures, AnArrayIsDrawnOrRefusedByNameAndCountWithinItsMemory)
{
    struct Case {
        int rows, columns;
        const char* refusal;  // "" when drawn
    };
    const Case cases[] = {
        {3, 2, ""},
        {32767, 32767,
         "an array of block \"STRICH\" has 1073676289 instances (32767 rows, 32767 columns), more than a picture "
         "draws (2000000)"},
        {2001, 1000, "an array of block \"STRICH\" has 2001000 instances"},
    };
    const fs::path dir = vantor::test::outputDir() / "array_pictures";
    fs::create_directories(dir);
    for (const Case& c : cases)
        for (const auto& [x, y] : {std::pair<std::string, std::string>{"0", "0"}, {"32500000", "5600000"}})
            for (const char* kind : {"svg", "png"}) {
                SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns) + " at " + x + ", " + kind);
                const fs::path drawing = dir / ("array_" + std::to_string(c.rows) + "_" + x + ".dxf");
                std::ofstream(drawing, std::ios::binary) << arrayDrawing(c.rows, c.columns, x, y);
                const fs::path picture = dir / (std::string("array.") + kind);
                fs::remove(picture);
                const fs::path script = dir / "array.scr";
                std::ofstream(script, std::ios::binary) << "DISPLAYIMAGE " + picture.string() + "\n";
                const vantor::test::Outcome r = vantor::test::runShellCommand(
                    vantor::test::memoryCap(200) + VANTOR_BINARY_DIR + "/bin/vantor --open " + drawing.string() +
                    " " + script.string() + " 2>&1");
                if (*c.refusal == '\0') {
                    EXPECT_EQ(r.status, 0) << r.out;
                    ASSERT_TRUE(fs::exists(picture)) << r.out;
                    if (std::string(kind) == "svg")
                        EXPECT_EQ(vantor::test::occurrences(vantor::test::fileBytes(picture), "<polyline"), 6u);
                    continue;
                }
                EXPECT_EQ(r.status, 1) << r.out;
                EXPECT_NE(r.out.find(c.refusal), std::string::npos) << r.out;
                EXPECT_FALSE(fs::exists(picture));
                EXPECT_EQ(r.out.find("bad_alloc"), std::string::npos) << r.out;
            }
}

} // namespace
