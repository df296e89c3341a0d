/*
 * Checks how CxMsg turns a file of numbered lines into texts that Find returns by number. The
 * usual path is to point the host's support path at a folder, build the table from a bare file
 * name, look numbers up and compare what the host's transcript recorded. Support path and
 * transcript belong to the whole process, so the path must be set before the table is built, and
 * the transcript cleared before a test compares it whole. Further tests cover the escape
 * replacement by itself, the encodings and line ends, and files that are cut short or refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "acad/hostsession.h"
#include "encoded_text.h"
#include "msg_table.h"
#include "test_output.h"
#include "win/codepage.h"

namespace {

using vantor::test::ebcdicText;
using vantor::test::markedUtf8;
using vantor::test::wideText;

const std::filesystem::path kFixtures = VANTOR_TEST_DIR;

class MessageTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::setSupportPath({kFixtures});
        // The missing-file test compares the whole transcript, so nothing from an earlier test may
        // remain in it.
        vantor::host::clearTranscript();
    }
    void TearDown() override { vantor::host::setSupportPath({}); }
};

TEST_F(MessageTable, ReadsNumberedLinesWithTheirEscapes)
{
    const CxMsg table(L"messages.txt");
    EXPECT_EQ(table.FileName(), L"messages.txt");
    struct Case {
        int number;
        const wchar_t* text;
    };
    const Case cases[] = {
        {9002, L"Text"},
        {9003, L"Text"},
        {10039, L"Pick\tit\n"},           // escapes; CR LF of the line removed
        {5, L"first"},                    // the first line of a number wins
        {6, L"a\\\nb"},                   // backslash-n is found before the doubled backslash
        {7, L"\\"},                       // four backslashes become one
        {8, L"keep \\x as it is"},        // unknown escapes stay
        {9, L"H\u00f6he \u20ac 5"},      // Windows-1252 bytes
        {10, L"CR LF stripped"},
        {11, L"Tabbed"},
        {13, L"tail"},                    // the rest of an over-long line is a line of its own
        {0, L"*0*"},
        {-5, L"*-5*"},
        {12345, L"*12345*"},
    };
    for (const Case& c : cases) {
        if (c.text == nullptr)
            continue;
        EXPECT_EQ(table.Find(c.number), c.text) << c.number;
    }
    // Number 12 stands on the over-long line. Its text is cut at 2042 characters, and what follows
    // is read as a new line, which is how number 13 gets its "tail".
    EXPECT_EQ(table.Find(12), CString(L'x', 2042));
}

TEST_F(MessageTable, MissingFileAnswersEveryNumberBetweenAsterisks)
{
    const CxMsg table(L"no_such_messages.txt");
    // The name stays empty when no file was found, so a caller can tell a table without a file
    // from one that merely lacks a number.
    EXPECT_TRUE(table.FileName().IsEmpty());
    EXPECT_EQ(table.Find(9002), L"*9002*");
    // Compared whole and after a lookup: building the table writes the one line, and Find adds
    // nothing to it.
    EXPECT_EQ(vantor::host::transcript(), L"\nError opening text file: no_such_messages.txt\n");
}

// A received message file of many texts costs no more than a plug-in's
// table: reading stops, naming the file and line, and later numbers are
// missing.
TEST_F(MessageTable, AFileOfTooManyTextsIsReadNoFurther)
{
    const std::filesystem::path folder = std::filesystem::path(VANTOR_BINARY_DIR) / "test_output" / "msg_table";
    std::filesystem::create_directories(folder);
    {
        // The inner block closes the stream before the table is built; otherwise the last lines
        // could still be in its buffer. Binary mode keeps CR LF exactly as written.
        std::ofstream out(folder / "many_messages.txt", std::ios::binary);
        for (int number = 1; number <= 20000; ++number)
            out << number << " Text " << number << "\r\n";
    }
    vantor::host::setSupportPath({folder});
    const CxMsg table(L"many_messages.txt");
    EXPECT_EQ(table.Find(1), L"Text 1");
    EXPECT_EQ(table.Find(16384), L"Text 16384");
    EXPECT_EQ(table.Find(16386), L"*16386*");
    EXPECT_EQ(table.Find(20000), L"*20000*");
    // The note names the full path at which the file was found, not the bare name the table was
    // given.
    const std::wstring note = (folder / "many_messages.txt").wstring() +
                              L", line 16385: the message file holds more texts than a plug-in has; the rest of it "
                              L"is not read.";
    EXPECT_NE(vantor::host::transcript().find(note), std::wstring::npos) << vantor::host::transcript();
}

// The escapes are taken one after the other in a fixed order, and each is replaced until it no
// longer occurs. Four backslashes thus become two and then one. In a, two backslashes, n, b the
// pair of backslash and n is found first, which leaves one backslash before the line feed.
TEST(MessageEscapes, ReplacedInTableOrderUntilNoneIsLeft)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // The last two rows must come back unchanged: an unknown escape, a single backslash at the end
    // and a percent sign are no errors and are not removed.
    const Case cases[] = {
        {L"\\a\\b\\f\\n\\r\\t\\v", L"\a\b\f\n\r\t\v"},
        {L"\\'\\\"\\?", L"'\"?"},
        {L"a\\\\nb", L"a\\\nb"},
        {L"\\\\\\\\", L"\\"},
        {L"\\x\\", L"\\x\\"},
        {L"100 %", L"100 %"},
    };
    for (const Case& c : cases) {
        CString text = c.in;
        ReplaceMessageEscapes(text);
        EXPECT_EQ(text, c.out) << CString(c.in).GetString();
    }
}

// A message file as editors save it: Windows-1252, or UTF-8, UTF-16 or UTF-32
// (either byte order) with its mark; lines ended in CR LF, LF or a lone CR.
TEST(MessageFileEncodings, AMarkedFileIsReadInItsEncodingWithEveryLineEnd)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantor_msg_encodings";
    std::filesystem::create_directories(dir);
    vantor::host::setSupportPath({dir});
    // The umlaut and the euro sign are stored differently in Windows-1252 and in the Unicode
    // encodings, so a wrongly chosen encoding shows in text 1. The last line has no end yet; it is
    // added when the file is written.
    const std::wstring text = L"1 Sch\u00e4chte \u20ac\n2 zwei\n3 drei";
    // Each encoder goes through Windows-1252 first, because the helpers take such bytes. A
    // character outside that code page would be lost before the table ever saw it. The last two
    // arguments of wideText are the bytes per character and whether the high byte comes first.
    const struct {
        const char* name;
        std::function<std::string(const std::wstring&)> encode;
    } encodings[] = {
        {"Windows-1252", [](const std::wstring& w) { return vantor::win::WideToAnsi(w); }},
        {"UTF-8", [](const std::wstring& w) { return markedUtf8(vantor::win::WideToAnsi(w)); }},
        {"UTF-16 LE", [](const std::wstring& w) { return wideText(vantor::win::WideToAnsi(w), 2, false); }},
        {"UTF-16 BE", [](const std::wstring& w) { return wideText(vantor::win::WideToAnsi(w), 2, true); }},
        {"UTF-32 LE", [](const std::wstring& w) { return wideText(vantor::win::WideToAnsi(w), 4, false); }},
        {"UTF-32 BE", [](const std::wstring& w) { return wideText(vantor::win::WideToAnsi(w), 4, true); }},
    };
    for (const auto& encoding : encodings)
        for (const std::wstring end : {L"\r\n", L"\n", L"\r"}) {
            SCOPED_TRACE(std::string(encoding.name) + (end == L"\r" ? ", CR" : end == L"\n" ? ", LF" : ", CR LF"));
            std::wstring lines = text;
            // The search goes on behind the inserted line end. With CR LF the replacement itself
            // contains a line feed, so searching again from the same place would find it for ever.
            for (size_t at = 0; (at = lines.find(L'\n', at)) != std::wstring::npos; at += end.size())
                lines.replace(at, 1, end);
            // The temporary stream is closed at the end of the statement, so the file is complete
            // before the table opens it.
            std::ofstream(dir / "encoded.txt", std::ios::binary | std::ios::trunc) << encoding.encode(lines + end);
            const CxMsg table(L"encoded.txt");
            EXPECT_EQ(table.Find(1), L"Sch\u00e4chte \u20ac");
            EXPECT_EQ(table.Find(2), L"zwei");
            EXPECT_EQ(table.Find(3), L"drei");
        }
    vantor::host::setSupportPath({});
    std::filesystem::remove_all(dir);
}

// A file that gives no text as read (another encoding, empty) is named once
// on the command line and not used: every number is missing, as without a
// file, rather than texts gone without a word.
TEST(MessageFileEncodings, AFileGivingNoTextIsNamedAndNotUsed)
{
    const std::filesystem::path dir = vantor::test::outputDir();
    vantor::host::setSupportPath({dir});
    const std::string text = "; messages\r\n1 eins\r\n2 zwei\r\n";
    // The reason tells two failures apart: no bytes beyond a mark count as empty, anything else
    // without a usable line as holding no numbered text. The encoding named is the one the file
    // was read in: without a mark that is Windows-1252, even when the bytes are UTF-16.
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* reason;
    } cases[] = {
        {"EBCDIC", ebcdicText(text), L"the message file holds no numbered text (read as Windows-1252)"},
        {"UTF-16 LE without its mark", wideText(text, 2, false).substr(2),
         L"the message file holds no numbered text (read as Windows-1252)"},
        {"lines without a number", "eins\r\nzwei\r\n", L"the message file holds no numbered text (read as Windows-1252)"},
        {"numbers without a text", "1\r\n2 \r\n", L"the message file holds no numbered text (read as Windows-1252)"},
        {"UTF-32 BE, its lines without a number", wideText("eins\r\n", 4, true),
         L"the message file holds no numbered text (read as UTF-32 BE)"},
        {"0 bytes", "", L"the message file is empty"},
        {"a mark alone", "\xFF\xFE", L"the message file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written from a std::string, so the zero bytes of the wide encodings reach the file
        // instead of ending the text.
        std::ofstream(dir / "unused.txt", std::ios::binary | std::ios::trunc) << c.bytes;
        vantor::host::clearTranscript();
        const CxMsg table(L"unused.txt");
        EXPECT_EQ(table.Find(1), L"*1*");
        EXPECT_EQ(table.Find(2), L"*2*");
        // An exact comparison after two lookups, which proves that the file is named once and not
        // again for each number.
        EXPECT_EQ(vantor::host::transcript(),
                  L"\n" + (dir / "unused.txt").wstring() + L": " + c.reason + L"; it is not used.\n");
    }
    vantor::host::setSupportPath({});
}

}  // namespace
