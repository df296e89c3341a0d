// Section stations of a region and the corridor description file.
#include "civil/corridor_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantor::civil;

namespace {

TEST(CorridorStations, RegularStationsEndAndAddedStations)
{
    struct Case {
        const char* what;
        double start, end, frequency;
        std::vector<double> added;
        std::vector<double> expected;
    };
    // Two rows probe the merging of stations that nearly coincide. 20.0000004 lies 4e-7 from the
    // regular station 20, and the end 40.0000001 lies 1e-7 past the step at 40; in both rows a
    // single station is to remain.
    const Case cases[] = {
        {"end on the frequency", 0, 40, 20, {}, {0, 20, 40}},
        {"end between two steps", 0, 50, 20, {}, {0, 20, 40, 50}},
        {"added stations sorted in", 0, 40, 20, {35, 5}, {0, 5, 20, 35, 40}},
        {"an added station on a regular one counts once", 0, 40, 20, {20.0000004}, {0, 20, 40}},
        {"an added station outside the region is left out", 100, 140, 20, {99, 141}, {100, 120, 140}},
        {"an end just past a step is not doubled", 0, 40.0000001, 20, {}, {0, 20, 40.0000001}},
    };
    for (const Case& c : cases) {
        CorridorRegion region;
        region.start = c.start;
        region.end = c.end;
        region.frequency = c.frequency;
        region.added = c.added;
        const std::vector<double> got = sectionStations(region);
        // The count is what proves the merging: the tolerance of 1e-6 below cannot tell 20 from
        // 20.0000004. It also keeps the loop inside both lists.
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-6) << c.what;
    }
}

TEST(CorridorStations, TenKilometresStayOnRoundStations)
{
    CorridorRegion region;
    region.start = 0;
    region.end = 10000;
    region.frequency = 10;
    const std::vector<double> got = sectionStations(region);
    // 10000 / 10 gives 1000 steps, and the start station makes it 1001.
    ASSERT_EQ(got.size(), 1001u);
    // Compared exactly: the station at index 777 has to be 777 * 10 with no rounding left over.
    EXPECT_EQ(got[777], 7770.0);
}

// The points get the indexes 0, 1 and 2 in the order they are written. They are the corners of a
// triangle, so three links between them can close a shape.
const char* const kHead = "corridor C\nassembly A\nsubassembly S\npoint P0 0 0\npoint P1 1 0\npoint P2 1 -1\n";

TEST(CorridorDescriptionFile, ReadsPointsLinksShapesCodesAndRegions)
{
    const std::string text = std::string(kHead) +
                             "link L1 P0 P1 : Top Pave\nlink L2 P1 P2\nlink L3 P2 P0 : \"with blank\"\n"
                             "shape S1 L1 L2 L3 : Belag\n"
                             "baseline \"Achse 1\" Gradiente\nregion R 0 100 25 A\nstation 12.5 # comment\n";
    const CorridorDescription d = parseCorridorDescription(text, "t.corridor");
    EXPECT_EQ(d.name, L"C");
    ASSERT_EQ(d.assemblies.size(), 1u);
    // at(0) throws when the list is empty, which fails the test, where [0] would be undefined
    // behaviour.
    const CorridorSubassembly& s = d.assemblies[0].subassemblies.at(0);
    ASSERT_EQ(s.links.size(), 3u);
    // Codes follow the colon and are separated by blanks, so Top Pave makes two codes. The quotes
    // of link L3 keep "with blank" together as one.
    EXPECT_EQ(s.links[0].codes, (CorridorCodes{L"Top", L"Pave"}));
    EXPECT_EQ(s.links[2].codes, (CorridorCodes{L"with blank"}));
    // The names P2 and P0 have become point indexes, in the order the link names them and not
    // sorted.
    EXPECT_EQ(s.links[2].points, (std::vector<std::size_t>{2, 0}));
    ASSERT_EQ(s.shapes.size(), 1u);
    EXPECT_EQ(s.shapes[0].links, (std::vector<std::size_t>{0, 1, 2}));
    ASSERT_EQ(d.baselines.size(), 1u);
    EXPECT_EQ(d.baselines[0].alignment, L"Achse 1");
    EXPECT_EQ(d.baselines[0].profile, L"Gradiente");
    // The station statement belongs to the region above it, and the text from # on is dropped.
    EXPECT_EQ(d.baselines[0].regions.at(0).added, (std::vector<double>{12.5}));
}

TEST(CorridorDescriptionFile, TextIsWindows1252)
{
    // \xDF is the sharp s in Windows-1252. The literal is split after it because a hex escape
    // takes in every hex digit that follows, and the "e" of "en" is one.
    const std::string text = std::string(kHead) + "point E 3 0 : Fahrspurrand_Au\xDF" "en\n"
                             "baseline X\nregion R 0 10 5 A\n";
    const CorridorDescription d = parseCorridorDescription(text, "t.corridor");
    EXPECT_EQ(d.assemblies[0].subassemblies[0].points.back().codes, (CorridorCodes{L"Fahrspurrand_Au\u00DFen"}));
}

// A file an editor saved as UTF-8 carries its mark and is read in UTF-8.
TEST(CorridorDescriptionFile, AUtf8MarkIsReadAsAMark)
{
    // The first three bytes are the UTF-8 mark. Here the sharp s takes two bytes, C3 9F, which
    // Windows-1252 would read as two other characters.
    const std::string text = "\xEF\xBB\xBF" + std::string(kHead) + "point E 3 0 : Fahrspurrand_Au\xC3\x9F" "en\n"
                             "baseline X\nregion R 0 10 5 A\n";
    const CorridorDescription d = parseCorridorDescription(text, "t.corridor");
    // Were the mark left in the text, it would stick to the first word and the corridor statement
    // would not be recognized.
    EXPECT_EQ(d.name, L"C");
    EXPECT_EQ(d.assemblies[0].subassemblies[0].points.back().codes, (CorridorCodes{L"Fahrspurrand_Au\u00DFen"}));
}

TEST(CorridorDescriptionFile, BadFilesNameTheLine)
{
    struct Case {
        // A std::string and not a char pointer, because one case holds a zero byte in the middle
        // of its text.
        std::string text;
        const char* expected; // "file:line: reason" begins with this
    };
    const std::string head = kHead; // lines 1 to 6
    // Completes the description after a bad line, so that the bad line is the only thing to
    // refuse.
    const std::string tail = "baseline X\nregion R 0 10 5 A\n";
    const Case cases[] = {
        {head + "link L P0 Q\n" + tail, "bad.corridor:7: no point \"Q\""},
        {head + "link L P0\n" + tail, "bad.corridor:7: wrong number"},
        {head + "point P0 1 1\n" + tail, "bad.corridor:7: point \"P0\" is defined twice"},
        {head + "point P3 1,5 0\n" + tail, "bad.corridor:7: \"1,5\" is not a number"},
        {head + "point P3 nan 0\n" + tail, "bad.corridor:7: \"nan\" is not a number"},
        {head + "link L1 P0 P1\nlink L2 P1 P2\nshape S L1 L2\n" + tail,
         "bad.corridor:9: the links of shape \"S\" do not form a closed chain"},
        {head + "frobnicate 1\n" + tail, "bad.corridor:7: unknown statement"},
        {head + "baseline X\nregion R 10 0 5 A\n", "bad.corridor:8: the region ends before it starts"},
        {head + "baseline X\nregion R 10 10 5 A\n",
         "bad.corridor:8: region \"R\" has no length (it starts and ends at 10.000)"},
        // Regions over one station would give it two assemblies.
        {head + "baseline X\nregion r1 0 300 20 A\nregion r2 200 610 20 A\n",
         "bad.corridor:9: region \"r2\" (200.000 to 610.000) overlaps region \"r1\" (0.000 to 300.000)"},
        {head + "baseline X\nregion r1 0 300 20 A\nregion r1 0 300 20 A\n",
         "bad.corridor:9: region \"r1\" (0.000 to 300.000) overlaps region \"r1\" (0.000 to 300.000)"},
        {head + "baseline X\nregion r1 100 300 20 A\nregion r2 0 150 20 A\n",
         "bad.corridor:9: region \"r2\" (0.000 to 150.000) overlaps region \"r1\" (100.000 to 300.000)"},
        {head + "baseline X\nregion R 0 10 0 A\n", "bad.corridor:8: the frequency must be positive"},
        // Steps that would allocate until the process is killed.
        {head + "baseline X\nregion R 0 10 1e-9 A\n", "bad.corridor:8: the frequency is below 0.01"},
        {head + "baseline X\nregion R 0 2000 0.01 A\n",
         "bad.corridor:8: the frequency makes more than 100000 section stations"},
        {head + "baseline X\nregion R 0 10 5 B\n", "bad.corridor:8: no assembly \"B\""},
        {head + tail + "station 11\n", "bad.corridor:9: the station lies outside the region"},
        {head + "baseline X\n", "bad.corridor:7: the baseline has no region"},
        {"point P 0 0\n", "bad.corridor:1: no subassembly"},
        {"corridor \"open\n", "bad.corridor:1: a quoted name is not closed"},
        {"assembly A\n", "bad.corridor:1: no corridor statement"},
        {head, "bad.corridor:6: the corridor has no baseline"},
        // A refusal quotes the start of what it refuses, never a whole line.
        {head + "point P3 " + std::string(5000, '1') + " 0\n" + tail,
         "bad.corridor:7: \"1111111111111111111111111111111111111111...\" is not a number"},
        {head + "point P3 0 0" + '\0' + "\n" + tail, "bad.corridor:7: a zero byte"},
        {head + std::string((1 << 20) + 1, '7') + "\n" + tail, "bad.corridor:7: a line longer than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        try {
            parseCorridorDescription(c.text, "bad.corridor");
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const CorridorFileError& e) {
            // rfind with position 0 can match only at the very start, so this tests for a prefix.
            // The rest of the message is free to change.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

} // namespace
