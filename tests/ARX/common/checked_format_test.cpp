/*
 * Tests the guard that lets a message text serve as a printf format only if it takes the same
 * arguments as the built-in text. FormatMatchesReference gives the verdict, and CheckedFormat
 * hands back either the text or the built-in one. Two tests go the whole way: they write a message
 * file, put its folder on the support path, load it as a CxMsg table and look in the host's
 * transcript for a note that names file and line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "acad/hostsession.h"
#include "checked_format.h"
#include "msg_table.h"

namespace {

TEST(CheckedFormat, AcceptsOnlyTheReferenceArguments)
{
    const wchar_t* reference = L"\nTransition of %.3f m shortened to %.3f m.\n";
    struct Case {
        const wchar_t* format;
        bool accepted;
    };
    // Literal text, %%, flags, width and precision may differ from the reference; number and kind
    // of the values may not. A star would take an argument of its own. Widths and precisions end
    // at 254: 255 is refused, and so is a number far beyond a 64-bit integer, which must not wrap
    // round into the allowed range.
    const Case cases[] = {
        {L"\n\u00dcbergang %f auf %f gek\u00fcrzt.\n", true},
        {L"%8.2e -> %-g (100 %%)", true},
        {L"no numbers", false},
        {L"*10124*", false},
        {L"%f", false},
        {L"%f %f %f", false},
        {L"%s %f", false},
        {L"%d %f", false},
        {L"%f %n", false},
        {L"%*f %f", false},
        {L"%1$f %2$f", false},
        {L"%lf %Lf", false},
        {L"%f %f %", false},
        {L"%254f %.254f", true},
        {L"%255f %f", false},
        {L"%f %.255f", false},
        {L"%99999999f %f", false},
        {L"%f %.999999999f", false},
        {L"%99999999999999999999999f %f", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMatchesReference(c.format, reference), c.accepted) << c.format;
        // Compared as pointers: the result has to be one of the two texts passed in, not a copy.
        EXPECT_EQ(CheckedFormat(c.format, reference), c.accepted ? c.format : reference);
    }
}

TEST(CheckedFormat, KindsMustMatchInOrder)
{
    // %d and %i both take an int; swapped kinds would make printf read a number as a string's
    // address.
    EXPECT_TRUE(FormatMatchesReference(L"%s: %d", L"%s (%i)"));
    EXPECT_FALSE(FormatMatchesReference(L"%d: %s", L"%s (%d)"));
    EXPECT_FALSE(FormatMatchesReference(nullptr, L"%d"));
}

// A received message file whose field widths would take the machine's
// memory: the built-in text stands in, and the file's line is named once,
// however often the message is used.
TEST(CheckedFormat, AWideFieldOfAMessageFileIsNamedByFileAndLine)
{
    const std::filesystem::path folder = std::filesystem::path(VANTOR_BINARY_DIR) / "test_output" / "checked_format";
    std::filesystem::create_directories(folder);
    // The temporary stream closes the file at the end of this statement, before CxMsg reads it;
    // binary mode keeps the line ends as written.
    std::ofstream(folder / "wide_messages.txt", std::ios::binary)
        << "1 Zeile %d\r\n"
           "1511 Zeile %99999999d ist l\xe4nger als %d Zeichen\r\n"
           "1512 Zeile %d hat %s\r\n";
    vantor::host::setSupportPath({folder});
    vantor::host::clearTranscript();
    const CxMsg table(L"wide_messages.txt");
    const wchar_t* reference = L"Zeile %d ist zu lang (%d)";
    for (int use = 0; use < 3; ++use) {
        const CString format = table.Find(1511);
        EXPECT_STREQ(CheckedFormat(format, reference), reference);
    }
    EXPECT_STREQ(CheckedFormat(table.Find(1512), L"%d: %d"), L"%d: %d");
    const std::wstring said = vantor::host::transcript();
    const std::wstring path = (folder / "wide_messages.txt").wstring();
    const std::wstring wide = path + L", line 2: a field of the message is wider than 254 characters; "
                                     L"the built-in text is used.";
    const std::wstring other = path + L", line 3: the message asks for other values than the built-in "
                                      L"text; the built-in text is used.";
    EXPECT_NE(said.find(wide), std::wstring::npos) << said;
    // The first and the last hit are the same one, so three uses left a single note.
    EXPECT_EQ(said.find(wide), said.rfind(wide)) << said;
    EXPECT_NE(said.find(other), std::wstring::npos) << said;
    vantor::host::setSupportPath({});
}

// A text that lacks the values of its built-in text (no '%' at all, or a
// NUL before its "%s") is named by its line too; a NUL does not hide the
// line's end from the count.
TEST(CheckedFormat, AMessageWithoutItsValuesIsNamedByFileAndLine)
{
    const std::filesystem::path folder = std::filesystem::path(VANTOR_BINARY_DIR) / "test_output" / "checked_format";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "plain_messages.txt", std::ios::binary)
        << "1 Zeile %d\r\n1513 Schacht ohne Namen\r\n" + std::string("1514 Schacht \0%s\r\n", 18) +
               "1515 Haltung\r\n";
    vantor::host::setSupportPath({folder});
    vantor::host::clearTranscript();
    const CxMsg table(L"plain_messages.txt");
    const std::wstring path = (folder / "plain_messages.txt").wstring();
    const struct {
        int number;
        int line;
    } rows[] = {{1513, 2}, {1514, 3}, {1515, 4}};
    for (const auto& row : rows) {
        EXPECT_STREQ(CheckedFormat(table.Find(row.number), L"Schacht %s"), L"Schacht %s") << row.number;
        const std::wstring note = path + L", line " + std::to_wstring(row.line) +
                                  L": the message asks for other values than the built-in text; the built-in text "
                                  L"is used.";
        EXPECT_NE(vantor::host::transcript().find(note), std::wstring::npos) << vantor::host::transcript();
    }
    // There is no fixture to restore the path; the checks above are EXPECTs, so this line is
    // reached after a failed one too.
    vantor::host::setSupportPath({});
}

}  // namespace
