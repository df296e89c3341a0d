/*
 * Checks the reading and writing of DA51, DA54 and DA66 records. Files are either golden fixtures,
 * compared byte for byte, or small texts built by PointRecord and written to a Scratch path.
 * Readers add what they find to a VolumeContext as positions with stations or as coded lines, keep
 * a list of stations there, and return the number of records read. A file that must not be used
 * leaves its reason in the context's refusal text, while WriteDA66 reports through its return
 * value and an error string. Round trips write a context, read the file into a second one and
 * compare the two.
 */
#include <gtest/gtest.h>

#include "acad/hostsession.h"
#include "control_records.h"
#include "section_records.h"
#include "volume_test_support.h"

namespace {

using volume_test::AddLine;
using volume_test::AddPosition;
using volume_test::AddStation;
using volume_test::CrLf;
using volume_test::FixtureBytes;
using volume_test::FixturePath;
using volume_test::ReadBytes;
using volume_test::Scratch;
using volume_test::WriteBytes;

// Short name for the filler, so that the expected lists below stay readable.
constexpr double S = kNoValue;

// The text must not be longer than the width: the subtraction is unsigned and would wrap to a huge
// count.
std::string Right(const std::string& text, size_t width)
{
    return std::string(width - text.size(), ' ') + text;
}

// A DA54 or DA66 record typed from the column table.
std::string PointRecord(const char* type, const char* name, const char* station,
                        std::initializer_list<std::pair<const char*, const char*>> pairs,
                        int running = 1)
{
    // The type fills columns 1-2, the name 3-9, the station 10-18 and the running number 19-20.
    // Each pair then takes 15 columns, a blank and two fields of 7, so the first offset stands in
    // 22-28 and its elevation in 29-35. Four pairs fill the record to column 80. Numbers are whole
    // thousandths: "100000" reads as 100.0.
    std::string line = type + Right(name, 7) + Right(station, 9) + Right(std::to_string(running), 2);
    for (const auto& [offset, elevation] : pairs)
        line += " " + Right(offset, 7) + Right(elevation, 7);
    return line;
}

TEST(WriteDA54, GoldenRecordsWithContinuationSeparatorAndEmptyStation)
{
    VolumeContext c;
    tPosition* a = AddPosition(c, L"A");
    // Five pairs with the separator, one more than a record holds, so this station needs a
    // continuation record.
    AddStation(*a, 100.0, {-5, 1.25, 0, 2, 5, 1.25, -5, 1.25, S, S});
    AddStation(*a, 120.0, {0});
    Scratch s;
    const std::wstring path = s.Path("a.054");
    EXPECT_EQ(WriteDA54(path.c_str(), L"wb", &c), 1);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da54.golden"));
}

TEST(ReadDA54, GoldenFileReadsBackPaddedToWholeRecords)
{
    VolumeContext c;
    c.thickness = 0.3;  // a DA51 of 21.033 read before
    // Two records for station 100 and one for station 120.
    EXPECT_EQ(ReadDA54(FixturePath("da54.golden").c_str(), c), 3);
    ASSERT_EQ(c.positions.GetSize(), 1);
    const tPosition& a = *c.positions[0];
    EXPECT_EQ(a.thickness, 0.3);
    ASSERT_EQ(a.stations.GetSize(), 2);
    // The ten values written come back as sixteen, because two records of four pairs are read in
    // full and the blank pairs become kNoValue.
    EXPECT_EQ(a.stations[0]->polygons,
              (std::vector<double>{-5, 1.25, 0, 2, 5, 1.25, -5, 1.25, S, S, S, S, S, S, S, S}));
    // The empty station gives a single 0 from its first pair and two fillers from each of the
    // other three, 1 + 3 * 2 = 7 values.
    EXPECT_EQ(a.stations[1]->polygons, (std::vector<double>{0, S, S, S, S, S, S}));
    EXPECT_EQ(c.stationList, (std::vector<double>{100.0, 120.0}));

    // The odd list of the empty station is written so that it reads back the same.
    Scratch s;
    const std::wstring again = s.Path("again.054");
    WriteDA54(again.c_str(), L"wb", &c);
    VolumeContext back;
    ReadDA54(again.c_str(), back);
    EXPECT_EQ(back.positions[0]->stations[1]->polygons, a.stations[1]->polygons);
}

TEST(ReadDA54, GroupsByNameAndStation)
{
    Scratch s;
    const std::wstring path = s.Path("groups.054");
    // The second record continues station 100 of A. The last one returns to A after B has come
    // between, and must find the existing position again.
    WriteBytes(path, CrLf({PointRecord("54", "A", "100000", {{"1000", "2000"}, {"3000", "4000"}}),
                           PointRecord("54", "A", "100000", {{"5000", "6000"}}, 2),
                           "",
                           PointRecord("54", "B", "100000", {{"7000", "8000"}}),
                           PointRecord("54", "A", "120000", {{"9000", "1000"}})}));
    VolumeContext c;
    // The blank line is not counted.
    EXPECT_EQ(ReadDA54(path.c_str(), c), 4);
    ASSERT_EQ(c.positions.GetSize(), 2);
    const tPosition& a = *c.positions[0];
    ASSERT_EQ(a.stations.GetSize(), 2);
    // The continuation starts at value 8, after the fillers of the first record, so the fillers
    // keep the two polygons apart.
    EXPECT_EQ(a.stations[0]->polygons,
              (std::vector<double>{1, 2, 3, 4, S, S, S, S, 5, 6, S, S, S, S, S, S}));
    EXPECT_EQ(a.stations[1]->station, 120.0);
    EXPECT_EQ(c.positions[1]->name, L"B");
    // Station 100 occurs under A and B but is listed once.
    EXPECT_EQ(c.stationList, (std::vector<double>{100.0, 120.0}));

    // A second file extends the positions it names.
    EXPECT_EQ(ReadDA54(path.c_str(), c), 4);
    EXPECT_EQ(c.positions.GetSize(), 2);
    // The positions are found again by name, but the stations of the second reading are added as
    // new ones, two and two.
    EXPECT_EQ(c.positions[0]->stations.GetSize(), 4);
}

// A station's section given twice, as a record repeated or a polygon given
// again in a later record, would count twice: the file is refused by
// station; the same polygon at two stations is no repetition.
TEST(ReadDA54, ASectionGivenTwiceAtAStationIsRefused)
{
    // A triangle; the record's blank fourth pair ends it.
    const auto polygon = [](const char* station, const char* x, int running) {
        return PointRecord("54", "A", station, {{"0", "0"}, {x, "0"}, {x, "1000"}}, running);
    };
    // Despite its name this is the same triangle as the others, with x = 1000. The cases vary x to
    // make a different polygon and the station to move it.
    const std::string square = polygon("550000", "1000", 1);
    struct Case {
        const char* what;
        std::vector<std::string> records;
        bool refused;
    } cases[] = {
        {"record repeated", {square, square, square}, true},
        {"polygon again", {square, polygon("550000", "2000", 2), polygon("550000", "1000", 3)}, true},
        {"two polygons", {square, polygon("550000", "2000", 2)}, false},
        {"two stations", {square, polygon("560000", "1000", 1)}, false},
    };
    // In "polygon again" the repeat is the third record, with another polygon between and a
    // running number of its own, so neither a look at the record before nor the numbering would
    // find it. "two polygons" shows that a second record of one station is fine as long as its
    // points differ.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Scratch s;
        const std::wstring path = s.Path("twice.054");
        std::string text;
        for (const std::string& record : test.records)
            text += record + "\r\n";
        WriteBytes(path, text);
        VolumeContext c;
        ReadDA54(path.c_str(), c);
        // The station is told in metres with three decimals, so 550000 must appear as 550.000.
        if (test.refused)
            EXPECT_NE(c.refusal.Find(L"station 550.000 of A is given twice"), -1)
                << std::wstring(c.refusal.GetString());
        else
            EXPECT_TRUE(c.refusal.IsEmpty()) << std::wstring(c.refusal.GetString());
    }
}

// Two exports joined give a station's section lines twice, each run of
// records numbered from 1: read as one, the section would stack. Refused by
// code and station; records numbered on, or past 99 to 0, are one run.
TEST(ReadDA66, AStationGivenTwiceIsRefusedByCodeAndStation)
{
    // Only x varies, which lets a case repeat a record exactly or with other points.
    const auto line = [](const char* code, const char* station, int running, const char* x) {
        return PointRecord("66", code, station, {{"-10000", "0"}, {x, "500"}, {"0", "600"}, {"10000", "0"}},
                           running);
    };
    struct Case {
        const char* what;
        std::vector<std::string> records;
        const wchar_t* refusal;  // nullptr: read
    } cases[] = {
        {"joined exports",
         {line("1", "10000", 1, "-5000"), line("1", "20000", 1, "-5000"), line("1", "20000", 2, "-4000"),
          line("1", "20000", 1, "-5000"), line("1", "20000", 2, "-4000")},
         L"station 20.000 of 1 is given twice (running number 1 after 2)"},
        {"differing repeat", {line("2", "20000", 1, "-5000"), line("2", "20000", 1, "-3000")},
         L"station 20.000 of 2 is given twice (running number 1 after 1)"},
        {"numbered on", {line("1", "20000", 1, "-5000"), line("1", "20000", 2, "-4000")}, nullptr},
        {"past 99", {line("1", "20000", 99, "-5000"), line("1", "20000", 0, "-4000"), line("1", "20000", 1, "-3000")},
         nullptr},
    };
    // The running number decides, not the points: "differing repeat" has other points but 1
    // follows 1, so it is refused. In "joined exports" station 10 occurs once and passes, and
    // station 20 fails at its third record, where 1 follows 2. The number has two columns, so 0
    // after 99 goes on counting.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Scratch s;
        const std::wstring path = s.Path("twice.066");
        std::string text;
        for (const std::string& record : test.records)
            text += record + "\r\n";
        WriteBytes(path, text);
        VolumeContext c;
        ReadDA66(path.c_str(), c);
        if (test.refusal)
            EXPECT_NE(c.refusal.Find(test.refusal), -1) << std::wstring(c.refusal.GetString());
        else
            EXPECT_TRUE(c.refusal.IsEmpty()) << std::wstring(c.refusal.GetString());
    }
}

// A record cut inside a field (the last one without its line end, or any
// other) would lose the field's last digits, or its pair without a word:
// the file is refused by line and columns. A record ending between fields
// is whole.
TEST(ReadSectionRecords, ARecordCutInsideAFieldIsRefusedByLineAndColumns)
{
    // Two pairs make a record of 20 + 2 * 15 = 50 columns, and the cases cut it at chosen places.
    // Cut after column 32, only four of the elevation's seven columns are left and "   1000"
    // shrinks to "1", which would read as 0.001 instead of 1. Cut after column 35, the first pair
    // is complete and the record counts as whole.
    const std::string whole = PointRecord("66", "1", "210000", {{"-10000", "1000"}, {"10000", "1000"}});
    const std::string next = PointRecord("66", "1", "220000", {{"-10000", "1000"}, {"10000", "1000"}});
    struct Case {
        const char* what;
        std::string text;
        const wchar_t* refusal;  // nullptr: read
    } cases[] = {
        {"last record cut in its offset", whole + "\r\n66      1   220000 1  -10",
         L":2: columns 22-28 hold \"-10\", cut short by the end of the line"},
        {"cut in its elevation", whole + "\r\n" + next.substr(0, 32) + "\r\n", L":2: columns 29-35 hold \"1\", cut"},
        {"cut in its station", "66      1   2100", L":1: columns 10-18 hold \"2100\", cut short"},
        {"cut in its name", "66    K", L":1: columns 3-9 hold \"K\", cut short"},
        {"ends between pairs", whole + "\r\n" + next.substr(0, 35), nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Scratch s;
        const std::wstring path = s.Path("cut.066");
        WriteBytes(path, test.text);
        VolumeContext c;
        ReadDA66(path.c_str(), c);
        // The text before the columns is the line number, 2 where a whole record comes first.
        if (test.refusal)
            EXPECT_NE(c.refusal.Find(test.refusal), -1) << std::wstring(c.refusal.GetString());
        else
            EXPECT_TRUE(c.refusal.IsEmpty()) << std::wstring(c.refusal.GetString());
    }
}

TEST(ReadDA51, PositionsWithoutThicknessTakeThe21033Value)
{
    // Whichever file comes first, the positions of DA54 get DA51's thickness.
    for (bool da51First : {true, false}) {
        // A fresh context each time, so the thickness can come only from this round's DA51.
        VolumeContext c;
        if (da51First)
            ReadDA51(FixturePath("da51_21033.golden").c_str(), c, 1);
        ReadDA54(FixturePath("da54.golden").c_str(), c);
        if (!da51First)
            ReadDA51(FixturePath("da51_21033.golden").c_str(), c, 1);
        ASSERT_EQ(c.positions.GetSize(), 1);
        EXPECT_EQ(c.positions[0]->thickness, 0.2) << da51First;
    }
}

TEST(DA66, GoldenRecordsAndRoundTrip)
{
    VolumeContext c;
    // Five pairs need two records and the short line needs one, which makes the 3 that ReadDA66
    // returns below. The code has two characters, as many as are read back.
    AddLine(c, L"K1", 0.0, {-10, 0, 0, 0.5, 10, 0, 12, -0.3, 15, 1});
    AddLine(c, L"K1", 20.0, {-10, 0.1});
    Scratch s;
    const std::wstring path = s.Path("a.066");
    EXPECT_EQ(WriteDA66(path.c_str(), L"wb", &c), 1);
    EXPECT_EQ(ReadBytes(path), FixtureBytes("da66.golden"));

    VolumeContext back;
    EXPECT_EQ(ReadDA66(path.c_str(), back), 3);
    ASSERT_EQ(back.lines.GetSize(), 1);
    EXPECT_EQ(back.lines[0]->code, L"K1");
    ASSERT_EQ(back.lines[0]->lines.GetSize(), 2);
    // No fillers here, unlike DA54: the points of a line end with its last pair, so the lists
    // compare equal.
    EXPECT_EQ(back.lines[0]->lines[0]->points, c.lines[0]->lines[0]->points);
    EXPECT_EQ(back.lines[0]->lines[1]->points, c.lines[0]->lines[1]->points);
    EXPECT_EQ(back.stationList, (std::vector<double>{0.0, 20.0}));
}

// A code of more than two characters would read back as its last two: the
// file is refused by field, as a value too wide for its columns is.
TEST(DA66, ACodeLongerThanItsReadColumnsIsRefused)
{
    VolumeContext c;
    AddLine(c, L"100", 0.0, {-10, 0, 10, 0});
    Scratch s;
    const std::wstring path = s.Path("a.066");
    CString error;
    EXPECT_EQ(WriteDA66(path.c_str(), L"wb", &c, &error), kVolumeRefused);
    EXPECT_NE(error.Find(L"code"), -1) << error.GetString();
    // The message must quote the value, so the user can find the code to change.
    EXPECT_NE(error.Find(L"\"100\""), -1) << error.GetString();
}

TEST(ReadDA66, LastTwoCharactersOfTheNameAndPairsEndAtABlankPair)
{
    Scratch s;
    const std::wstring path = s.Path("codes.066");
    // The name K12 is cut to 12 on reading. The blank second pair ends the record's points, so the
    // pair after it is dropped and only 1, 2 remain.
    WriteBytes(path, CrLf({PointRecord("66", "K12", "5000", {{"1000", "2000"}, {"", ""}, {"3000", "4000"}}),
                           PointRecord("66", "X", "5000", {{"1000", "-500"}})}));
    VolumeContext c;
    EXPECT_EQ(ReadDA66(path.c_str(), c), 2);
    ASSERT_EQ(c.lines.GetSize(), 2);
    EXPECT_EQ(c.lines[0]->code, L"12");
    EXPECT_EQ(c.lines[0]->lines[0]->points, (std::vector<double>{1, 2}));
    EXPECT_EQ(c.lines[1]->code, L"X");
    EXPECT_EQ(FindCodeIndex(L"X", c), 1);
    // Codes are compared with regard to case.
    EXPECT_EQ(FindCodeIndex(L"x", c), -1);
}

TEST(ReadDA66, PairsWithoutStationAreSkippedWithOneWarning)
{
    Scratch s;
    const std::wstring path = s.Path("nostation.066");
    // The text "-9999999." fills the nine station columns exactly and stands for no station. Two
    // records carry it, with three pairs between them, yet only one message may follow.
    WriteBytes(path, CrLf({PointRecord("66", "K1", "1000", {{"1000", "2000"}, {"", ""}}),
                           PointRecord("66", "K1", "-9999999.", {{"3000", "4000"}, {"5000", "6000"}}),
                           PointRecord("66", "K1", "-9999999.", {{"7000", "8000"}})}));
    // The transcript is compared as a whole below, so output from before must go first.
    vantor::host::clearTranscript();
    VolumeContext c;
    EXPECT_EQ(ReadDA66(path.c_str(), c), 3);
    EXPECT_EQ(vantor::host::transcript(), L"\nPoint pairs without a station after line 1");
    ASSERT_EQ(c.lines.GetSize(), 1);
    ASSERT_EQ(c.lines[0]->lines.GetSize(), 2);
    EXPECT_EQ(c.lines[0]->lines[0]->points, (std::vector<double>{1, 2}));
    // The records without a station still open a section line, which holds only the 0 of an empty
    // list.
    EXPECT_EQ(c.lines[0]->lines[1]->points, std::vector<double>{0.0});
}

TEST(FindPositionIndex, FirstExactMatch)
{
    VolumeContext c;
    AddPosition(c, L"A");
    AddPosition(c, L"B");
    // The second A must not hide the first, which the search has to return.
    AddPosition(c, L"A");
    EXPECT_EQ(FindPositionIndex(L"A", c), 0);
    EXPECT_EQ(FindPositionIndex(L"B", c), 1);
    EXPECT_EQ(FindPositionIndex(L"b", c), -1);
}

}  // namespace
