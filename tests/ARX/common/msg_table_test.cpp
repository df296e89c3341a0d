#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acad/hostsession.h"
#include "msg_table.h"

namespace {

const std::filesystem::path kFixtures = VANTOR_TEST_DIR;

class MessageTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::setSupportPath({kFixtures});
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
    EXPECT_EQ(table.Find(12), CString(L'x', 2042));
}

TEST_F(MessageTable, MissingFileAnswersEveryNumberBetweenAsterisks)
{
    const CxMsg table(L"no_such_messages.txt");
    EXPECT_TRUE(table.FileName().IsEmpty());
    EXPECT_EQ(table.Find(9002), L"*9002*");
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
    const std::wstring note = (folder / "many_messages.txt").wstring() +
                              L", line 16385: the message file holds more texts than a plug-in has; the rest of it "
                              L"is not read.";
    EXPECT_NE(vantor::host::transcript().find(note), std::wstring::npos) << vantor::host::transcript();
}

TEST(MessageEscapes, ReplacedInTableOrderUntilNoneIsLeft)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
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

}  // namespace
