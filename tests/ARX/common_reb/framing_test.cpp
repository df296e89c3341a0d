// Lines, fields and implied decimals, seen through the readers and writers.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "record_files.h"
#include "reb/grade_records.h"
#include "reb/prism_records.h"
#include "reb/record_line.h"
#include "reb/record_reader.h"
#include "reb/record_writer.h"

using namespace reb;
using namespace reb_test;

namespace {

// A "57" record whose first control value (columns 11 to 20) is field.
std::string ControlRecord(const std::string& field)
{
    return "57" + std::string(8, ' ') + Pad(field, 10) + Pad("1000", 10) + Pad("2000", 10);
}

// A positive result counts the "57" records read, 0 means none came before the data ended, and a
// negative one is the number of the faulty line, counted from 1.
struct ReadCase {
    const char* what;
    std::vector<std::string> lines;
    int result;
    double value;  // the first control value afterwards
};

// The untouched value of the caller.
constexpr double kUnset = -999.0;

const ReadCase kReadCases[] = {
    {"digits take the implied decimals", {ControlRecord("     12345")}, 1, 12.345},
    {"a written point wins", {ControlRecord("    12.345")}, 1, 12.345},
    {"plus sign", {ControlRecord("   +12.345")}, 1, 12.345},
    {"minus and leading zeros", {ControlRecord("  -0012345")}, 1, -12.345},
    {"a point at the end counts as none", {ControlRecord("       12.")}, 1, 0.012},
    {"two points", {ControlRecord("     1.2.3")}, -1, kUnset},
    {"a letter", {ControlRecord("       12a")}, -1, kUnset},
    {"two tokens", {ControlRecord("       1 2")}, -1, kUnset},
    {"a blank required field", {ControlRecord("")}, -1, kUnset},
    {"digits cut short by the line end are not taken", {"57        123"}, -1, kUnset},
    {"a cut field with written decimals stands", {"57        12.3"}, -1, 12.3},
    {"a UTF-8 mark before the first record", {"\xEF\xBB\xBF" + ControlRecord("1000")}, 1, 1.0},
    {"a record shifted right by a column", {ControlRecord("1000"), " " + ControlRecord("2000")},
     -2, 1.0},
    {"99 first ends the data", {"99", ControlRecord("1")}, 0, kUnset},
    {"other record types are skipped",
     {"45     P1 ", ControlRecord("5000"), "58xx"},
     1,
     5.0},
    {"the last record counts", {ControlRecord("1000"), ControlRecord("2000")}, 2, 2.0},
    {"blank lines are skipped but counted",
     {"", " \t  ", ControlRecord("1000"), "", "\t", ControlRecord("2000"), ControlRecord("12a"),
      ControlRecord("3000")},
     -7,
     2.0},
    {"a line longer than any record is refused at its line",
     {std::string(20000, 'x'), ControlRecord("x")},
     -1,
     kUnset},
    {"a line too long after a record, numbered as one line",
     {ControlRecord("1000"), std::string(40000, '5'), ControlRecord("2000")},
     -2,
     1.0},
};

class ReadingEdgeCases : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadingEdgeCases, ResultAndValue)
{
    const ReadCase& c = GetParam();
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"control.reb");
    WriteBytes(path, CrLf(c.lines));
    // Starting from kUnset shows whether the reader wrote to the variable at all; a start of 0
    // could pass for a value read as zero.
    double kobh = kUnset;
    double kwyx = kUnset;
    double kwz = kUnset;
    EXPECT_EQ(ReadDA57(path.c_str(), kobh, kwyx, kwz), c.result) << c.what;
    EXPECT_DOUBLE_EQ(kobh, c.value) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Framing, ReadingEdgeCases, testing::ValuesIn(kReadCases));

TEST(Framing, LinesWithoutCrLfAndMissingFiles)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"lf.reb");
    // The first line ends in a bare LF and the last has no line end at all; both records must
    // count.
    WriteBytes(path, ControlRecord("1500") + "\n" + ControlRecord("2500"));
    double values[3] = {};
    EXPECT_EQ(ReadDA57(path.c_str(), values[0], values[1], values[2]), 2);
    EXPECT_DOUBLE_EQ(values[0], 2.5);
    // A file that does not exist gives 0, the same as a file without matching records, and not a
    // negative line number.
    EXPECT_EQ(ReadDA57(folder.Path(L"missing.reb").c_str(), values[0], values[1], values[2]), 0);
}

// Readers of files that are cut into blocks beforehand read past "99".
TEST(Framing, ReaderThatGoesOnPastTheBlockEnd)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"blocks.reb");
    WriteBytes(path, CrLf({"51 first", "99", "00", "51 second"}));
    for (bool endsAt99 : {true, false}) {
        RecordFileReader in(path.c_str(), RecordKind{51, 2, 35, -1, endsAt99});
        // The words are kept as copies because a wstring_view owns no characters and must not
        // outlive the text it points into.
        std::vector<std::wstring> words;
        std::wstring_view word;
        while (in.NextRecord()) {
            if (in.Token(10, word))
                words.emplace_back(word);
        }
        // Stopping at "99" leaves only "first"; going on also finds "second" two lines later, and
        // the "00" line between adds no word.
        EXPECT_EQ(words.size(), endsAt99 ? 1u : 2u);
        EXPECT_EQ(words.back(), endsAt99 ? L"first" : L"second");
        EXPECT_EQ(in.Result(0), 0);
    }
}

// normalizeRecordLine rewrites its buffer in place: a run of blanks, tabs, line ends or characters
// such as \x1f becomes one blank, leading ones vanish, and the last token also gets a blank after
// it.
TEST(Framing, TokensAndNumberChecks)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* normalized;
        int tokens;
    };
    // The last text is split in two literals because a hex escape takes in all hex digits that
    // follow: in one piece, B would become part of \x1f.
    const Case cases[] = {
        {L"  12.5 ", L"12.5 ", 1},
        {L"1 2", L"1 2 ", 2},
        {L" \t\r\n", L"", 0},
        {L"\tA\x1f\x1f" L"B", L"A B ", 2},
    };
    for (const Case& c : cases) {
        wchar_t text[32] = {};  // room for the blank the rewrite may append
        wcscpy(text, c.text);
        // -1 cannot be a length, so the blank line with its expected 0 also proves that length was
        // set.
        int length = -1;
        EXPECT_EQ(normalizeRecordLine(text, &length), c.tokens) << c.text;
        EXPECT_STREQ(text, c.normalized);
        EXPECT_EQ(length, static_cast<int>(wcslen(c.normalized)));
    }
    // The result is the number of decimals written, or -1 for text that is no plain number; "12."
    // gives 0 just like "12345".
    EXPECT_EQ(checkNumberField(L"12345"), 0);
    EXPECT_EQ(checkNumberField(L"-12.345"), 3);
    EXPECT_EQ(checkNumberField(L"12."), 0);
    EXPECT_EQ(checkNumberField(L"1.2.3"), -1);
    EXPECT_EQ(checkNumberField(L"1e5"), -1);
    EXPECT_EQ(checkNumberField(L"+-1"), -1);
}

TEST(Framing, NumbersBeyondTheFastConversion)
{
    // Twenty digits and more decimals than a double holds still convert.
    EXPECT_DOUBLE_EQ(*ParseRecordNumber(L"12345678901234567890", 3), 12345678901234567.890);
    EXPECT_DOUBLE_EQ(*ParseRecordNumber(L"0.1234567890123456789012345", 3),
                     0.1234567890123456789012345);
    // A sign without digits converts to zero; it does not count as a failed conversion here.
    EXPECT_DOUBLE_EQ(*ParseRecordNumber(L"-", 3), 0.0);
}

TEST(Framing, WritingEdgeCases)
{
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");

    // An empty or missing list leaves an existing file alone.
    WriteBytes(path, "keep me");
    VertexArray none;
    EXPECT_EQ(WriteKA21(path.c_str(), &none, 0), 0);
    EXPECT_EQ(WriteKA21(path.c_str(), nullptr, 1), 0);
    EXPECT_EQ(ReadBytes(path), "keep me");

    // -1.5 with "%.3f" in a field of 10 columns: five blanks and -1500.
    EXPECT_EQ(ImpliedDecimalText(-1.5, 3), L"-1500");
    // The list holds the address of this local vertex, so DeleteRecords must not be called on it
    // as it is on lists filled by a reader.
    tvert vertex;
    vertex.station = -1.5;
    VertexArray one;
    one.Add(&vertex);
    EXPECT_EQ(WriteKA21(path.c_str(), &one, 0), 1);
    EXPECT_EQ(ReadBytes(path).substr(5, 10), "     -1500");

    // A folder cannot be opened as a file.
    EXPECT_EQ(WriteKA21(folder.Path(L"").c_str(), &one, 0), kWriteOpenFailed);
}

TEST(Framing, ZeroIsWrittenWithoutASign)
{
    // A negative zero, or a small negative value rounded to zero, would
    // show a sign where there is no value.
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {{-0.0, 3, L"0.000"}, {-0.0004, 3, L"0.000"}, {-0.4, 0, L"0"},
                 {-0.0005, 3, L"-0.001"}, {-1.5, 3, L"-1.500"}, {0.0, 4, L"0.0000"}};
    // The double nearest to 0.0005 lies slightly above it, so -0.0005 rounds to -0.001 and keeps
    // its sign, while -0.0004 rounds to zero and loses it.
    for (const auto& c : cases) {
        EXPECT_EQ(FixedText(c.value, c.decimals), c.text) << c.value;
    }
    // The implied form is the fixed text without its point, so "0.000" leaves "0000".
    EXPECT_EQ(ImpliedDecimalText(-0.0001, 3), L"0000");
}

// Writers whose fields carry their own printf format (ISYBAU columns, the
// design check's report) keep the same rule; digits of the format's own
// text do not count, and what is no number keeps its sign.
TEST(Framing, AFieldsOwnFormatWritesZeroWithoutASign)
{
    const struct {
        const wchar_t* format;
        double value;
        const wchar_t* text;
    } cases[] = {{L"%8.3f", -0.0004, L"   0.000"},     {L"%8.3f", -0.0, L"   0.000"},
                 {L"%8.3f", -0.0005, L"  -0.001"},     {L"%4.0f", -0.4, L"   0"},
                 {L"%.1f%%", -0.04, L"0.0%"},           {L"DZ12= %.3f", -0.0001, L"DZ12= 0.000"},
                 {L"%11.3f", -3445000.25, L"-3445000.250"}, {L"%.3f", -1e-320, L"0.000"},
                 {L"%.3f", -std::numeric_limits<double>::infinity(), L"-inf"}};
    // With a width the place of the sign turns blank, so "%8.3f" still fills eight columns;
    // "%.1f%%" has no width and its text gets one character shorter.
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(FormattedNumber(c.format, c.value).GetString()), c.text) << c.value;
}

TEST(Framing, NumbersIgnoreTheProcessLocale)
{
    // Null means the locale is not installed; the checks then run under the unchanged locale and
    // the test reports itself as skipped at the end.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    ScratchFolder folder;
    const std::wstring path = folder.Path(L"grade.reb");
    tvert vertex;
    vertex.station = 12.5;
    vertex.elevation = 100.25;
    VertexArray one;
    one.Add(&vertex);
    EXPECT_EQ(WriteKA21(path.c_str(), &one, 0), 1);
    // This line ends at column 22, one short of the full elevation field; 100.5 still counts
    // because its decimals are written.
    WriteBytes(path, ReadBytes(path) + CrLf({"021 1     21.25  100.5"}));
    VertexArray read;
    EXPECT_EQ(ReadKA21(path.c_str(), read), 2);
    // The locale belongs to the whole process, so it is reset before the first ASSERT, which could
    // leave the function early.
    std::setlocale(LC_ALL, "C");
    ASSERT_EQ(read.GetSize(), 2);
    EXPECT_DOUBLE_EQ(read[0]->station, 12.5);
    EXPECT_DOUBLE_EQ(read[1]->station, 21.25);
    EXPECT_DOUBLE_EQ(read[1]->elevation, 100.5);
    DeleteRecords(read);
    if (!german)
        GTEST_SKIP() << "no German locale on this machine";
}

}  // namespace
