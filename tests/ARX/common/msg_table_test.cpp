#include <gtest/gtest.h>

#include <filesystem>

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
