// DA66 writer and reader: exact bytes of written lines, files typed by hand
// from the column table and in the volume plug-in's layout, faults of
// shifted columns and lost points.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "acad/hostsession.h"
#include "da66_records.h"
#include "message_table.h"
#include "test_output.h"

#include <gtest/gtest.h>

namespace civreb66 {
namespace {

// Binary mode keeps "\r\n" as two bytes, so the comparisons below also check the line ends. A file
// that does not open gives an empty string here, not an error.
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// CTest runs each test in its own process, in parallel: every file is named
// after its test.
std::filesystem::path OutPath(const std::string& name)
{
    // GoogleTest gives a null pointer here when no test is running, so the function may be called
    // from a test body or SetUp, but not from a static initialiser.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::filesystem::path(vantor::test::outputPath(std::string(info->name()) + "_" + name));
}

// Fixture names carry no test prefix: these files are only read, so tests running in parallel can
// share them.
std::filesystem::path Fixture(const std::string& name)
{
    return std::filesystem::path(VANTOR_TEST_DIR) / name;
}

// The set receives a raw pointer that stays valid for the caller until the set is emptied, by a
// successful write or by DeleteStations. The name matters where the writer refuses a station,
// since its error text quotes it.
tprof* AddStation(tsectionset& set, double station, const wchar_t* name = L"SL")
{
    auto* entry = new tprof;
    entry->station = station;
    entry->name = name;
    set.stationList.Add(entry);
    return entry;
}

// The writer takes its points from pairs, where offset and elevation alternate: {-5.0, 123.4, 0.0,
// 124.0} is two points. The reader fills offsets, elevations and pointCount instead, so a set
// built here suits the writer only.
tsurf* AddSection(tprof& station, int code, std::vector<double> pairs)
{
    auto* section = new tsurf;
    section->code = code;
    section->pairs = std::move(pairs);
    station.sections.Add(section);
    return section;
}

// Only for sets the writer must accept. The stations are gone afterwards, so a test that needs
// them again has to copy them first or build a new set.
std::string Write(tsectionset& set, const std::string& name)
{
    const auto path = OutPath(name);
    EXPECT_EQ(writeReb66File(path.wstring().c_str(), &set), kReb66Written);
    EXPECT_EQ(set.stationList.GetSize(), 0) << "the writer consumes the stations";
    return ReadBytes(path);
}

TEST(FormatThousandths, DropsThePointAndPadsWithoutCutting)
{
    // The value is scaled to thousandths and padded on the left: 1234.5 becomes 1234500, seven
    // digits and one blank in a width of 8. At least four digits are written, so 0.0 gives "0000".
    // 123456.789 needs nine digits and comes out whole although the width is 8; the writer has to
    // check the room itself.
    struct Case {
        double value;
        int width;
        const wchar_t* text;
    } cases[] = {
        {1234.5, 8, L" 1234500"},   {-12.5, 8, L"  -12500"}, {123456.789, 8, L"123456789"},
        {0.0, 7, L"   0000"},       {-0.0004, 7, L"   0000"}, {1250.0, 7, L"1250000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatThousandths(c.value, c.width), c.text) << c.value;
}

TEST(Da66Writer, WritesTheColumnsAndDropsARepeatedOffset)
{
    tsectionset set;
    // The offsets -5.0 and -5.0004 differ as doubles but both become -5000 thousandths, so the
    // second pair is dropped along with its elevation 123.5. The comparison must work on the
    // written value, or the file would hold two points at one offset.
    AddSection(*AddStation(set, 1234.5), 1, {-5.0, 123.4, -5.0004, 123.5, 0.0, 124.0});
    EXPECT_EQ(Write(set, "example.d66"), "66      1  123450001   -5000 123400    0000 124000 ");
}

// A value that rounds to zero (a point a hair left of the axis) has no
// sign, as in every REB record: "-0000" would be a value that is none.
TEST(Da66Writer, AValueThatRoundsToZeroHasNoSign)
{
    tsectionset set;
    // Station, first offset and second elevation each round to zero from below, which takes one
    // value through each of the three kinds of column.
    AddSection(*AddStation(set, -0.0003), 1, {-0.0004, 100.0, 2.0, -0.0002});
    EXPECT_EQ(Write(set, "zero.d66"), "66      1     000001    0000 100000    2000   0000 ");
}

TEST(Da66Writer, StationOfNineDigitsTakesTheBlank)
{
    tsectionset set;
    // 123456.789 becomes 123456789, nine digits that fill columns 10 to 18. A shorter station
    // leaves column 10 blank, but here the digits follow the code directly, so only the column
    // positions separate the two fields.
    AddSection(*AddStation(set, 123456.789), 7, {1.0, 2.0});
    EXPECT_EQ(Write(set, "nine.d66").substr(0, 18), "66      7123456789");
}

TEST(Da66Writer, RunningNumbersRestartPerSectionAndWrapAt100)
{
    tsectionset set;
    std::vector<double> nine, many;
    // A line holds four pairs, so nine points need three lines (4 + 4 + 1) and 404 points need
    // 101, one more than two digits can number. The offsets lie at least 0.01 apart, so none is
    // dropped as a repeat and the line counts hold.
    for (int i = 0; i < 9; ++i)
        nine.insert(nine.end(), {double(i), 10.0});
    for (int i = 0; i < 404; ++i)
        many.insert(many.end(), {i * 0.01, 10.0});
    tprof& station = *AddStation(set, 10.0);
    AddSection(station, 1, nine);
    AddSection(station, 2, many);
    const std::string text = Write(set, "running.d66");
    std::vector<std::string> numbers;
    // The last line has no line end, so find returns npos there; substr then takes the rest and
    // the loop ends. The running number is at index 18, which is columns 19 and 20.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end == std::string::npos ? end : end - at);
        numbers.push_back(line.substr(18, 2));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    // Indices 0 to 2 belong to the first section and index 3 starts the second. The second
    // section's 100th line is therefore numbers[102], where 100 is written modulo 100.
    ASSERT_EQ(numbers.size(), 3u + 101u);
    EXPECT_EQ(numbers[0], "01");
    EXPECT_EQ(numbers[2], "03");
    EXPECT_EQ(numbers[3], "01");
    EXPECT_EQ(numbers[3 + 99], "00") << "the 100th line of a section";
    EXPECT_EQ(numbers[3 + 100], "01");
    EXPECT_NE(text.substr(text.size() - 2), "\r\n") << "no line end after the last line";
}

TEST(Da66Writer, EmptySetGivesAnEmptyFileAndNoSetWritesNothing)
{
    tsectionset set;
    // An empty set still counts as written and gives a file of no bytes, while a null set has a
    // result code of its own.
    EXPECT_EQ(Write(set, "empty.d66"), "");
    EXPECT_EQ(writeReb66File(OutPath("none.d66").wstring().c_str(), nullptr), kReb66NoSet);
}

TEST(Da66Writer, FirstPairOfASectionIsKeptWhenTheSectionBeforeEndedOnItsOffset)
{
    tsectionset set;
    tprof& station = *AddStation(set, 0.0);
    // Section 1 ends at offset 3.0 and section 2 has its only point there. If the check for
    // repeated offsets kept its last value from one section to the next, that point would vanish
    // and code 2 would be missing from the file.
    AddSection(station, 1, {-2.0, 100.0, 3.0, 101.0});
    AddSection(station, 2, {3.0, 99.0});
    const std::string text = Write(set, "sections.d66");
    EXPECT_NE(text.find("66      2     000001    3000  99000 "), std::string::npos) << text;
}

TEST(Da66Writer, WideElevationsStayInTheColumnsTheReaderTakes)
{
    tsectionset set;
    // 1250.0 becomes 1250000 and -100.5 becomes -100500, both seven characters, so they touch the
    // offset before them with no blank between. The reader must cut by columns; splitting at
    // blanks would join "-7500" and "1250000" into one number. The fifth pair forces a second
    // line.
    AddSection(*AddStation(set, 20.0), 3,
               {-7.5, 1250.0, 0.0, -100.5, 4.0, 999.999, 9.0, 12.0, 9.5, 1000.0});
    const auto path = OutPath("wide.d66");
    ASSERT_EQ(writeReb66File(path.wstring().c_str(), &set), kReb66Written);
    EXPECT_EQ(ReadBytes(path),
              "66      3    2000001   -75001250000    0000-100500    4000 999999    9000  12000 \r\n"
              "66      3    2000002    95001000000 ");
    tsectionset back;
    // The result is the number of DA66 lines read, not of points: five points on two lines give 2.
    ASSERT_EQ(readReb66File(path.wstring().c_str(), &back), 2);
    ASSERT_EQ(back.stationList.GetSize(), 1);
    const tsurf& s = *back.stationList[0]->sections[0];
    EXPECT_EQ(s.elevations, (std::vector<double>{1250.0, -100.5, 999.999, 12.0, 1000.0}));
    EXPECT_EQ(s.offsets, (std::vector<double>{-7.5, 0.0, 4.0, 9.0, 9.5}));
}

TEST(Da66Writer, RefusesAValueWiderThanItsColumnsAndLeavesTheFile)
{
    // Each case is one character too wide in thousandths: station 1000000.0 needs ten digits and
    // -100000.0 nine digits plus the sign, where nine columns exist; offset and elevation 10000.0
    // need eight where seven exist, and so does -1000.0 with its sign. For the code the writer
    // stops at five digits, although the reader accepts seven.
    struct Case {
        int code;
        double station;
        double offset;
        double elevation;
        const wchar_t* field;
    } cases[] = {
        {100000, 10.0, 1.0, 1.0, L"code"},
        {1, 1000000.0, 1.0, 1.0, L"station"},
        {1, -100000.0, 1.0, 1.0, L"station"},
        {1, 10.0, 10000.0, 1.0, L"offset"},
        {1, 10.0, 1.0, 10000.0, L"elevation"},
        {1, 10.0, 1.0, -1000.0, L"elevation"},
    };
    const auto path = OutPath("refused.d66");
    for (const Case& c : cases) {
        // The old content is renewed for each case, so one case cannot hide what another did to
        // the file.
        std::ofstream(path, std::ios::binary) << "old";
        tsectionset set;
        // A valid station stands before the bad one. A writer that checked values only while
        // writing would have replaced "old" with SL 1 before it met the fault in SL 2.
        AddSection(*AddStation(set, 0.0, L"SL 1"), 1, {0.0, 1.0});
        AddSection(*AddStation(set, c.station, L"SL 2"), c.code, {c.offset, c.elevation});
        CString error;
        EXPECT_EQ(writeReb66File(path.wstring().c_str(), &set, &error), kReb66Refused) << c.field;
        EXPECT_EQ(ReadBytes(path), "old");
        // Unlike a successful write, a refusal leaves the stations in the set, so the caller can
        // correct the value and try again.
        EXPECT_EQ(set.stationList.GetSize(), 2);
        EXPECT_NE(std::wstring(error.GetString()).find(L"\"SL 2\""), std::wstring::npos);
        EXPECT_NE(std::wstring(error.GetString()).find(c.field), std::wstring::npos) << error.GetString();
    }
}

TEST(Da66Writer, UnwritableFileKeepsTheSet)
{
    tsectionset set;
    AddSection(*AddStation(set, 0.0), 1, {0.0, 1.0});
    // The folder does not exist, so opening fails although the data is valid. The result differs
    // from kReb66Refused, which lets a caller tell a bad path from a bad value; in both cases the
    // set is kept.
    const auto path = OutPath("no_such_folder") / "x.d66";
    EXPECT_EQ(writeReb66File(path.wstring().c_str(), &set), kReb66OpenFailed);
    EXPECT_EQ(set.stationList.GetSize(), 1);
}

// One DA66 line in the column layout: fields padded to their columns.
std::string Line(int code, const std::string& station,
                 std::vector<std::pair<std::string, std::string>> pairs, const std::string& run = "01")
{
    // Text wider than its field is not cut and moves the rest of the line to the right, so callers
    // must keep to the widths unless a shift is wanted.
    auto pad = [](const std::string& text, size_t width) {
        return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
    };
    // The fields add up to 2 + 7 + 9 + 2 + 1 = 21 columns, so the first offset starts in column 22
    // and its elevation in column 29. With the closing blank a pair takes 15 columns, which puts
    // the second offset in column 37.
    std::string line = "66" + pad(std::to_string(code), 7) + pad(station, 9) + pad(run, 2) + " ";
    for (const auto& [offset, elevation] : pairs)
        line += pad(offset, 7) + pad(elevation, 7) + " ";
    // The last line gets a line end too, unlike in the writer's files, so tests using this helper
    // also cover a file that ends in "\r\n".
    return line + "\r\n";
}

class Da66Reader : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is reset before the messages are loaded, and the transcript is cleared last,
        // so the tests find only what the reader itself reported.
        vantor::host::resetSession();
        ClearMessageTable();
        const auto messages = OutPath("messages.txt");
        std::ofstream(messages, std::ios::binary) << std::string(322, '\n')
                                                   << "\"Out of order after line \"\n";
        LoadMessageTableFromFile(messages.wstring().c_str());
        vantor::host::clearTranscript();
    }
    void TearDown() override { ClearMessageTable(); }

    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before the reader opens it. The path is the same for each call within a test, so a
    // second call replaces the first text. No error string is passed, so refusals are better
    // tested through readReb66File.
    int Read(const std::string& text, tsectionset& set)
    {
        const auto path = OutPath("read.d66");
        std::ofstream(path, std::ios::binary) << text;
        return readReb66File(path.wstring().c_str(), &set);
    }
};

TEST_F(Da66Reader, ReadsAFileTypedFromTheColumnTable)
{
    tsectionset set;
    ASSERT_EQ(readReb66File(Fixture("handtyped.d66").wstring().c_str(), &set), 4);
    ASSERT_EQ(set.surfaceList.GetSize(), 3);
    // Codes are listed as text, once each, over the whole file and not per station; 12 occurs only
    // at the second station and still comes third.
    EXPECT_EQ(set.surfaceList[0], L"1");
    EXPECT_EQ(set.surfaceList[1], L"2");
    EXPECT_EQ(set.surfaceList[2], L"12");
    ASSERT_EQ(set.stationList.GetSize(), 2);
    const tprof& first = *set.stationList[0];
    EXPECT_EQ(first.station, 1234.5);
    ASSERT_EQ(first.sections.GetSize(), 2);
    const tsurf& one = *first.sections[0];
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(one.pointCount, 5);
    EXPECT_EQ(one.offsets, (std::vector<double>{-5.0, 0.0, 2.0, 2.001, 3.0}));
    EXPECT_EQ(one.elevations, (std::vector<double>{123.4, 124.0, 124.5, 124.6, 125.0}));
    const tsurf& two = *first.sections[1];
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.offsets, (std::vector<double>{-10.25}));
    EXPECT_EQ(two.elevations, (std::vector<double>{99.0}));
    const tprof& second = *set.stationList[1];
    EXPECT_EQ(second.station, 20.0);
    ASSERT_EQ(second.sections.GetSize(), 1);
    EXPECT_EQ(second.sections[0]->code, 12);
    EXPECT_EQ(second.sections[0]->offsets, (std::vector<double>{0.0, 12.345}));
    EXPECT_EQ(second.sections[0]->elevations, (std::vector<double>{-100.0, 1250.0}));
    // A file whose lines follow on properly must not produce a report about their order.
    EXPECT_EQ(vantor::host::transcript(), L"");
}

TEST_F(Da66Reader, ReadsTheVolumePluginsLayout)
{
    tsectionset set;
    ASSERT_EQ(readReb66File(Fixture("volume_layout.d66").wstring().c_str(), &set), 3);
    ASSERT_EQ(set.stationList.GetSize(), 2);
    const tsurf& first = *set.stationList[0]->sections[0];
    EXPECT_EQ(first.offsets, (std::vector<double>{-10.0, 0.0, 10.0, 12.0, 15.0}));
    EXPECT_EQ(first.elevations, (std::vector<double>{0.0, 0.5, 0.0, -0.3, 1.0}));
    EXPECT_EQ(set.stationList[1]->station, 20.0);
    EXPECT_EQ(set.stationList[1]->sections[0]->elevations, (std::vector<double>{1250.0}));
}

TEST_F(Da66Reader, GroupsByCodeAndStationInFileOrder)
{
    tsectionset set;
    // Without a decimal point a field is in thousandths, with one it is in units: "10000" and
    // "10.000" are both station 10, so the second line continues the first and gives five points.
    // The code 2 line then opens another section. The last line returns to code 1 with number 01,
    // which that section already holds, so it starts a third section instead of adding to the
    // first.
    ASSERT_EQ(Read(Line(1, "10000", {{"1000", "1000"}, {"2000", "2000"}, {"3000", "3000"}, {"4000", "4000"}}) +
                       Line(1, "10.000", {{"5000", "5000"}}, "02") + Line(2, "10000", {{"1000", "1000"}}) +
                       Line(1, "10000", {{"7000", "7000"}}),
                   set),
              4);
    ASSERT_EQ(set.stationList.GetSize(), 1);
    const tprof& station = *set.stationList[0];
    ASSERT_EQ(station.sections.GetSize(), 3);
    EXPECT_EQ(station.sections[0]->pointCount, 5);
    EXPECT_EQ(station.sections[1]->code, 2);
    EXPECT_EQ(station.sections[2]->code, 1);
    EXPECT_EQ(station.sections[2]->offsets, (std::vector<double>{7.0}));
    // Code 1 has two sections but is listed only once.
    EXPECT_EQ(set.surfaceList.GetSize(), 2);
}

TEST_F(Da66Reader, ReportsAContinuationAfterAShortLine)
{
    tsectionset set;
    ASSERT_EQ(Read("99 of another file\r\n" + Line(1, "10000", {{"1000", "1000"}, {"2000", "2000"}}) +
                       Line(1, "10000", {{"3000", "3000"}}, "02"),
                   set),
              2);
    EXPECT_EQ(vantor::host::transcript(), L"\nOut of order after line 2");
    EXPECT_EQ(set.stationList[0]->sections[0]->pointCount, 2);
}

TEST_F(Da66Reader, PercentInMessageFileIsNotAFormat)
{
    const auto messages = OutPath("percent.txt");
    // Passed to a printf-style function as the format, this text would fetch arguments nobody
    // supplied, and %n would even write through one. The reader has to do without the text but
    // still report the line number, here 1.
    std::ofstream(messages, std::ios::binary) << std::string(322, '\n') << "\"Bad %s %n\"\n";
    LoadMessageTableFromFile(messages.wstring().c_str());
    tsectionset set;
    Read(Line(1, "10000", {{"1000", "1000"}}) + Line(1, "10000", {{"3000", "3000"}}, "02"), set);
    const std::wstring out = vantor::host::transcript();
    EXPECT_EQ(out.find(L"Bad"), std::wstring::npos);
    EXPECT_NE(out.find(L"1"), std::wstring::npos);
}

TEST_F(Da66Reader, NudgesCloseOffsetsAndGrowsPastFiveHundredPoints)
{
    tsectionset set;
    // 2.0005 lies only half a thousandth behind 2.000 and is moved up by 0.001 to 2.0015. The step
    // is added to the point's own offset, not to its neighbour's, which would give 2.001.
    Read(Line(1, "10000", {{"2.000", "1000"}, {"2.0005", "1000"}}), set);
    ASSERT_EQ(set.stationList.GetSize(), 1);
    const auto& nudged = set.stationList[0]->sections[0]->offsets;
    ASSERT_EQ(nudged.size(), 2u);
    EXPECT_DOUBLE_EQ(nudged[1], 2.0015);

    tsectionset big;
    for (int i = 0; i < 120; ++i)
        AddSection(*AddStation(big, 5.0), 4, {});
    // After DeleteStations the set can be filled again. The 120 stations share station 5.0 with
    // the one added next, so any left behind would show up in the file.
    DeleteStations(big);
    std::vector<double> pairs;
    // 1203 points make 301 lines, so the running number passes 00 three times. The reader must
    // treat 01 after 00 as a continuation here, although a number the section already holds
    // otherwise starts a new section.
    for (int i = 0; i < 1203; ++i)
        pairs.insert(pairs.end(), {i * 0.01, 1.0});
    AddSection(*AddStation(big, 5.0), 4, pairs);
    const auto path = OutPath("big.d66");
    ASSERT_EQ(writeReb66File(path.wstring().c_str(), &big), kReb66Written);
    tsectionset back;
    readReb66File(path.wstring().c_str(), &back);
    ASSERT_EQ(back.stationList.GetSize(), 1);
    EXPECT_EQ(back.stationList[0]->sections[0]->pointCount, 1203);
    EXPECT_DOUBLE_EQ(back.stationList[0]->sections[0]->offsets[1202], 12.02);
}

TEST_F(Da66Reader, AFieldThatIsNoNumberRefusesTheFileNamingLineAndColumns)
{
    const std::string good = Line(1, "10000", {{"1000", "1000"}});
    // The messages give columns as fixed positions. In "66123456789012  1234500" the code field
    // takes 1234567, so columns 10 to 18 hold "89012  12". The forms "inf" and "1e308" are listed
    // because common number parsers accept them. Cutting a line after 32 characters leaves only
    // the "1" of "   1500", which would otherwise pass for a valid elevation.
    struct Case {
        std::string line;
        const char* said;
    } cases[] = {
        {Line(1, "10000", {{"1000", "1o00"}}), "line 2: columns 29-35 hold \"1o00\""},  // a damaged digit
        {Line(1, "10000", {{"inf", "1000"}}), "line 2: columns 22-28 hold \"inf\""},
        {Line(1, "1e308", {{"1000", "1000"}}), "line 2: columns 10-18 hold \"1e308\""},
        // A blank inside the station would leave the line at the station before.
        {"66      1   21 000 01    1000   1000 \r\n", "line 2: columns 10-18 hold \"21 000\""},
        {"66  47 11    10000 01    1000   1000 \r\n", "line 2: columns 3-9 hold \"47 11\""},
        {"66123456789012  1234500 01    1000   1000 \r\n", "line 2: columns 10-18 hold \"89012  12\""},
        {"661234567890      01    1000   1000 \r\n", "line 2: the code in columns 3-9 runs on"},
        {Line(1, "10000", {{"1000", "1000"}}, "0A"), "line 2: columns 19-20 hold \"0A\", which is not a whole number"},
        // The last record cut inside a field, without its line end: the
        // digits it lost would read as another number, or its pair be lost.
        {"66      1   210000 1  -10", "line 2: columns 22-28 hold \"-10\", cut short by the end of the line"},
        {Line(1, "20000", {{"1000", "1500"}}).substr(0, 32), "line 2: columns 29-35 hold \"1\", cut short by the end of the line"},
        {"66      1    200", "line 2: columns 10-18 hold \"200\", cut short by the end of the line"},
    };
    for (const Case& c : cases) {
        tsectionset set;
        const auto path = OutPath("damaged.d66");
        std::ofstream(path, std::ios::binary) << good + c.line;
        CString error;
        EXPECT_EQ(readReb66File(path.wstring().c_str(), &set, &error), kReb66Refused) << c.said;
        EXPECT_NE(error.Find(CString(path.wstring().c_str())), -1) << error.GetString();
        // The message is widened byte by byte, which is correct only while the expected texts stay
        // plain ASCII.
        EXPECT_NE(std::wstring(error.GetString()).find(std::wstring(c.said, c.said + std::strlen(c.said))),
                  std::wstring::npos)
            << error.GetString();
        EXPECT_EQ(set.stationList.GetSize(), 0);
    }
}

// Lines of a section are read by their running numbers, whatever their
// order in the file; a number the section holds already begins a second
// section of the code at that station; a code of seven digits is read whole.
TEST_F(Da66Reader, RunsAreReadByTheirNumbers)
{
    const std::vector<std::pair<std::string, std::string>> four = {
        {"1000", "100"}, {"2000", "200"}, {"3000", "300"}, {"4000", "400"}};
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<double>> offsets;  // per section of the one station
        int code;
    } cases[] = {
        {"run 02 before run 01", Line(1, "10000", {{"5000", "500"}}, "02") + Line(1, "10000", four, "01"),
         {{1, 2, 3, 4, 5}}, 1},
        {"two sections at one station",
         Line(1, "10000", four, "01") + Line(1, "10000", {{"5000", "500"}}, "02") +
             Line(1, "10000", {{"6000", "600"}, {"7000", "700"}}, "01"),
         {{1, 2, 3, 4, 5}, {6, 7}}, 1},
        {"the volume plug-in's numbers", Line(1, "10000", {{"5000", "500"}}, "2") + Line(1, "10000", four, "1"),
         {{1, 2, 3, 4, 5}}, 1},
        {"a code of seven digits", Line(1234567, "10000", four), {{1, 2, 3, 4}}, 1234567},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transcript must be empty at the end of the loop body, so it is cleared for each
        // case; otherwise one report would make the later cases fail too.
        vantor::host::clearTranscript();
        tsectionset set;
        CString error;
        const auto path = OutPath("runs.d66");
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_GT(readReb66File(path.wstring().c_str(), &set, &error), 0) << error.GetString();
        ASSERT_EQ(set.stationList.GetSize(), 1);
        const tprof& station = *set.stationList[0];
        ASSERT_EQ(station.sections.GetSize(), static_cast<INT_PTR>(c.offsets.size()));
        for (size_t k = 0; k < c.offsets.size(); ++k) {
            EXPECT_EQ(station.sections[k]->code, c.code);
            EXPECT_EQ(station.sections[k]->offsets, c.offsets[k]);
        }
        EXPECT_EQ(vantor::host::transcript(), L"");
        // Reading leaves the stations with the caller, whereas writing consumes them, so they are
        // removed here explicitly.
        DeleteStations(set);
    }
}

TEST_F(Da66Reader, UnreadableFileLeavesTheSetEmpty)
{
    tsectionset set;
    EXPECT_EQ(readReb66File(OutPath("missing.d66").wstring().c_str(), &set), 0);
    // Lines that do not start with 66, empty lines and lines of blanks are skipped, not refused. A
    // file made up only of these gives 0, the same result as a missing file.
    EXPECT_EQ(Read("00 nothing\r\n\r\n   \r\n", set), 0);
    EXPECT_EQ(set.stationList.GetSize(), 0);
    EXPECT_EQ(set.surfaceList.GetSize(), 0);
}

}  // namespace
}  // namespace civreb66
