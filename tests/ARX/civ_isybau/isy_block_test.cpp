/*
 * Feeds text lines laid out in columns to IsyBlockArray and IsyBlock and checks what they keep.
 * The array decides by letters, line number and key which record a line joins, and answers with
 * the number taken, its negative when refused, or 0 when the line is not its own. The block holds
 * one record's lines, with line n at index n-1, and reads or writes fields by inclusive columns
 * counted from 0. Tests of single fields store a raw line with Add, so its length stays known,
 * while the others go through AddLine, which pads to 80 columns.
 */
#include "isy_block.h"
#include "isy_type.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using isybau::IsyBlock;
using isybau::IsyBlockArray;

namespace {

// A record line: the letters, the line digit, the key field and a tail.
std::wstring Line(const wchar_t* type, int number, const std::wstring& key, const std::wstring& tail = L"")
{
    // With a two-letter type and one digit the key starts at column 4, where the array and block
    // tests expect it.
    std::wstring line = std::wstring(type) + L" " + std::to_wstring(number) + key;
    // Pads the key to columns 4 to 13, so a tail starts at column 14 whatever the key's length. A
    // key over ten characters would be cut here.
    line.resize(4 + 10, L' ');
    return line + tail;
}

// A line as the reader keeps it: padded with blanks to 80 columns.
CString Padded(const std::wstring& line)
{
    std::wstring padded = line;
    // Only shorter lines grow; a line past 80 columns passes unchanged.
    if (padded.size() < 80)
        padded.resize(80, L' ');
    return CString(padded.c_str());
}

struct ReadCase {
    const char* name;
    std::vector<std::wstring> lines;
    // Runs parallel to lines: n when line n was taken, -n when refused, 0 when the line is not of
    // this type.
    std::vector<int> results;  // per line
    int records;
};

TEST(IsyBlockArray, RoutesLinesToRecords)
{
    const std::wstring fullKey = L"ABCDEFGHIJ";
    const std::vector<ReadCase> cases = {
        {"lines 1 2 3 then 1 with another key",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 2, L"S1"), Line(L"KS", 3, L"S1"), Line(L"KS", 1, L"S2")},
         {1, 2, 3, 1},
         2},
        {"a second line 2 is rejected with its number",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 2, L"S1"), Line(L"KS", 2, L"S1")},
         {1, 2, -2},
         1},
        {"a short repeated key starts another record",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 1, L"S1")},
         {1, 1},
         2},
        {"a full-width repeated key is rejected",
         {Line(L"KS", 1, fullKey), Line(L"KS", 1, fullKey)},
         {1, -1},
         1},
        {"line 3 before line 2 leaves line 2 empty until it comes",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 3, L"S1"), Line(L"KS", 2, L"S1")},
         {1, 3, 2},
         1},
        {"other record types and lines without a number are not taken",
         {L"KH 1S1", L"KS", L"KS x", L"ks 1s1"},
         {0, 0, 0, 1},
         1},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The type is given in small letters while most lines use capitals, and the last case
        // takes "ks 1s1". The record letters therefore match in either case.
        IsyBlockArray array(L"ks", 10);
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(array.AddLine(c.lines[i].c_str()), c.results[i]) << i;
        // A refused or foreign line must not leave a record behind, so the count is checked after
        // the whole sequence.
        EXPECT_EQ(array.GetSize(), c.records);
    }
}

TEST(IsyBlockArray, LineThreeFirstThenTwoFillsBothSlots)
{
    IsyBlockArray array(L"KS", 10);
    array.AddLine(Line(L"KS", 1, L"S1", L"a").c_str());
    array.AddLine(Line(L"KS", 3, L"S1", L"c\n").c_str());
    ASSERT_EQ(array[0]->GetSize(), 3);
    EXPECT_TRUE(array[0]->GetAt(1).IsEmpty());
    array.AddLine(Line(L"KS", 2, L"S1", L"b").c_str());
    EXPECT_EQ(array[0]->GetAt(1), Padded(Line(L"KS", 2, L"S1", L"b")));
    EXPECT_EQ(array[0]->GetAt(2), Padded(Line(L"KS", 3, L"S1", L"c")));  // line end cut
}

// Records as a user's editor left them: trailing blanks stripped, lines
// missing or more than the type has. Every stored column stays, missing
// lines are made, and fields up to column 79 can be written.
TEST(IsyBlock, StoredRecordsAreCompletedNotReplaced)
{
    // 14 columns, 66 x and nine digits make 89, so the digits lie past column 79 and would be lost
    // if lines were cut to 80.
    const std::wstring longLine = Line(L"KS", 1, L"S1", std::wstring(66, L'x') + L"123456789");
    const struct {
        const char* name;
        std::vector<std::wstring> lines;
        std::vector<CString> after;  // the record once completed to three lines
    } cases[] = {
        {"stripped lines are padded",
         {Line(L"KS", 1, L"S1", L"  remark"), Line(L"KS", 2, L"S1"), Line(L"KS", 3, L"S1", L"B")},
         {Padded(Line(L"KS", 1, L"S1", L"  remark")), Padded(Line(L"KS", 2, L"S1")),
          Padded(Line(L"KS", 3, L"S1", L"B"))}},
        {"a short record gets its missing lines",
         {Line(L"KS", 1, L"S1", L"  remark")},
         {Padded(Line(L"KS", 1, L"S1", L"  remark")), Padded(L"KS 2"), Padded(L"KS 3")}},
        {"a gap is filled, the line after it kept",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 3, L"S1", L"C")},
         {Padded(Line(L"KS", 1, L"S1")), Padded(L"KS 2"), Padded(Line(L"KS", 3, L"S1", L"C"))}},
        {"a longer record keeps its further lines",
         {Line(L"KS", 1, L"S1"), Line(L"KS", 2, L"S1"), Line(L"KS", 3, L"S1"), Line(L"KS", 4, L"S1", L"D")},
         {Padded(Line(L"KS", 1, L"S1")), Padded(Line(L"KS", 2, L"S1")), Padded(Line(L"KS", 3, L"S1")),
          Padded(Line(L"KS", 4, L"S1", L"D"))}},
        {"a line past 80 columns stays whole",
         {longLine + L"  tail"},
         {CString((longLine + L"  tail").c_str()), Padded(L"KS 2"), Padded(L"KS 3")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IsyBlock block(L'K', L'S', 10);
        for (const std::wstring& line : c.lines)
            EXPECT_GT(block.AddLine(line.c_str()), 0);
        // Three is a minimum: the four-line record keeps its fourth line. A made line carries only
        // letters and number, as in "KS 2", without the record's key.
        block.CompleteLines(3);
        // Stops the test on a wrong count, since the loop below reads by index.
        ASSERT_EQ(block.GetSize(), static_cast<INT_PTR>(c.after.size()));
        for (size_t k = 0; k < c.after.size(); ++k)
            EXPECT_EQ(block.GetAt(static_cast<INT_PTR>(k)), c.after[k]) << k;
        // The last columns an export writes lie inside every line.
        EXPECT_EQ(block.SetField(0, 73, 79, L"  40.00"), 7);
    }
}

TEST(IsyBlockArray, KeylessRecordsStartAgainAtEveryTakenNumber)
{
    IsyBlockArray array(L"HI", 0);
    // With key width 0 only the numbers separate records. 1 and 2 form the first, the next 1 the
    // second, the last 1 the third; 3 joins that one and stretches it to three lines.
    for (int n : {1, 2, 1, 1, 3})
        array.AddLine(Line(L"HI", n, L"").c_str());
    ASSERT_EQ(array.GetSize(), 3);
    EXPECT_EQ(array[0]->GetSize(), 2);
    EXPECT_EQ(array[2]->GetSize(), 3);
}

TEST(IsyBlockArray, FindsTheFirstRecordOfATrimmedKey)
{
    IsyBlockArray array(L"KS", 10);
    // The leading blanks do not count in the search, so this record and the third share the key
    // S1, and the lower index is returned.
    array.AddLine(Line(L"KS", 1, L"  S1").c_str());
    array.AddLine(Line(L"KS", 1, L"S2").c_str());
    array.AddLine(Line(L"KS", 1, L"S1").c_str());
    EXPECT_EQ(array.FindByKey(L"S1"), 0);
    EXPECT_EQ(array.FindByKey(L"S2"), 1);
    // Unlike the record letters, keys are compared with their case.
    EXPECT_EQ(array.FindByKey(L"s2"), -1);
    // A key changed by hand is found after the array is told.
    array[1]->SetField(0, 4, 13, L"S9");
    array.KeysChanged();
    EXPECT_EQ(array.FindByKey(L"S9"), 1);
    EXPECT_EQ(array.FindByKey(L"S2"), -1);
}

TEST(IsyBlock, SetFieldStaysInsideTheLine)
{
    struct Case {
        int line, first, last;
        const wchar_t* text;
        // Columns written, last - first + 1, or 0 when the range is refused and the line stays as
        // it was.
        int result;
        const wchar_t* after;
    };
    const Case cases[] = {
        {0, 4, 7, L"ABCDEF", 4, L"KS 1ABCD  "},  // cut at the last column
        {0, 4, 7, L"A", 4, L"KS 1A     "},       // padded with blanks
        {0, 4, 9, L"X", 6, L"KS 1X     "},
        {0, 7, 4, L"X", 0, L"KS 1S1    "},       // first > last
        {0, 4, 10, L"X", 0, L"KS 1S1    "},      // beyond the line's end
        {1, 4, 5, L"X", 0, L"KS 1S1    "},       // no such line
        {0, -1, 2, L"X", 0, L"KS 1S1    "},
    };
    for (const Case& c : cases) {
        IsyBlock block(L'K', L'S', 10);
        // Add keeps the ten characters as they are, so column 9 is the last valid one: 4 to 9
        // writes six columns, 4 to 10 is refused whole.
        block.Add(CString(L"KS 1S1    "));
        EXPECT_EQ(block.SetField(c.line, c.first, c.last, c.text), c.result) << c.first << " " << c.last;
        EXPECT_EQ(block.GetAt(0), CString(c.after));
    }
    IsyBlock block(L'K', L'S', 10);
    block.InitLines(1);
    // A null text is accepted and still covers the ten columns 4 to 13.
    EXPECT_EQ(block.SetField(0, 4, 13, static_cast<const wchar_t*>(nullptr)), 10);
    // The format width 11 equals the columns 24 to 34. GetField returns the leading blanks too, as
    // the comparison below shows.
    EXPECT_EQ(block.SetFieldFormat(0, 24, 34, L"%11.3f", 1234.5), 11);
    CString field;
    block.GetField(0, 24, 34, field);
    EXPECT_EQ(field, CString(L"   1234.500"));
}

// A level that rounds to zero is written "0.000", never "-0.000"; a stored
// line whose field reads as the drawn value keeps its text, sign and all.
TEST(IsyBlock, ALevelThatRoundsToZeroIsWrittenWithoutASign)
{
    const struct {
        const wchar_t* stored;  // the field as the file had it
        double value;
        const wchar_t* kept;     // after the export's write over a stored line
        const wchar_t* written;  // written anew
    } cases[] = {
        {L"  12.500", -0.0004, L"   0.000", L"   0.000"}, {L"  12.500", -0.0, L"   0.000", L"   0.000"},
        {L"  -0.000", 0.0, L"  -0.000", L"   0.000"},     {L"   0.000", -0.0002, L"   0.000", L"   0.000"},
        {L"  12.500", -0.0005, L"  -0.001", L"  -0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value);
        IsyBlock block(L'K', L'S', 10);
        // The 34 blanks move the stored number to column 14 + 34 = 48, so its eight characters end
        // at column 55.
        block.Add(CString(Line(L"KS", 1, L"S1", std::wstring(34, L' ') + c.stored).c_str()));
        CString unfit, field;
        // Leaves the field alone if it already reads as the value: "-0.000" stays for 0.0. For
        // -0.0004 over 12.500 it writes "0.000", while -0.0005 rounds to -0.001 and keeps its
        // sign.
        EXPECT_TRUE(isybau::PutChangedNumber(block, 0, 48, 55, L"%8.3f", c.value, unfit, true));
        block.GetField(0, 48, 55, field);
        EXPECT_EQ(std::wstring(field.GetString()), c.kept);
        // Writes without comparing, so here even a stored "-0.000" loses its sign.
        EXPECT_EQ(block.SetFieldFormat(0, 48, 55, L"%8.3f", c.value), 8);
        block.GetField(0, 48, 55, field);
        EXPECT_EQ(std::wstring(field.GetString()), c.written);
    }
}

TEST(IsyBlock, GetKeyCountsTrailingBlanks)
{
    IsyBlock block(L'K', L'S', 10);
    block.Add(CString(L"KS 1  AB12    rest"));
    CString key;
    // The key field holds two blanks, AB12 and four blanks. The key comes back trimmed, but the
    // result counts 4 + 4 = 8, leaving out just the leading blanks.
    EXPECT_EQ(block.GetKey(key), 8);
    EXPECT_EQ(key, CString(L"AB12"));
    // A suffix follows the key padded to its full width of ten, not the trimmed text.
    EXPECT_EQ(block.GetKey(key, L"."), 8);
    EXPECT_EQ(key, CString(L"AB12      ."));
    IsyBlock empty(L'K', L'S', 10);
    // Without lines the result is 0, and the key still set from the call above must be cleared.
    EXPECT_EQ(empty.GetKey(key), 0);
    EXPECT_TRUE(key.IsEmpty());
}

TEST(IsyBlock, ShortLinesReadAsEmptyFieldsAndBlankLetters)
{
    IsyBlock block(L'K', L'S', 10);
    // The line ends at column 21, with 12.5x at 15 to 19. Numbers are read up to the first
    // character that does not fit, and columns past the end give an empty field, 0.0 or a blank.
    block.Add(CString(L"KS 2S1         12.5x 7"));
    CString field;
    block.GetField(0, 15, 40, field);
    EXPECT_EQ(field, CString(L"12.5x 7"));
    block.GetField(0, 30, 40, field);
    EXPECT_TRUE(field.IsEmpty());
    EXPECT_DOUBLE_EQ(block.GetDouble(0, 14, 21), 12.5);
    EXPECT_EQ(block.GetInt(0, 15, 16), 12);
    EXPECT_DOUBLE_EQ(block.GetDouble(0, 30, 40), 0.0);
    EXPECT_EQ(block.GetChar(0, 39), L' ');
    EXPECT_EQ(block.GetChar(0, 17), L'.');
    EXPECT_DOUBLE_EQ(isybau::LeadingDouble(L"  -1.5e2x"), -150.0);
    EXPECT_DOUBLE_EQ(isybau::LeadingDouble(L"abc"), 0.0);
}

TEST(IsyBlock, HeaderRecordsAppendLinesAsTheyCome)
{
    // Key width -1 turns line numbers off: each line is appended and the result is the running
    // count. The single letter makes the second one a blank, so "KS 1S1" is not taken.
    IsyBlockArray header(L"K", -1);
    EXPECT_EQ(header.letter2, L' ');
    EXPECT_EQ(header.AddLine(L"K 0196\n"), 1);
    EXPECT_EQ(header.AddLine(L"K   second"), 2);
    EXPECT_EQ(header.AddLine(L"KS 1S1"), 0);
    ASSERT_EQ(header.GetSize(), 1);
    EXPECT_EQ(header[0]->GetAt(0), Padded(L"K 0196"));
}

}  // namespace
