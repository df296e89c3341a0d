// Registry values and the message lookup of the ISYBAU plug-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "acad/hostsession.h"
#include "isybau_messages.h"
#include "registry_values.h"
#include "win/ui.h"

namespace {

// EnumRegistryValues returns how many values the key holds, whatever their type, but puts only the
// text values into the two arrays. The key ends up with Catalog, Count, Second, Raw and Odd: the
// result is 5, while the arrays have 4 entries because Count is a DWORD. The result is therefore
// no bound for an index into the arrays.
TEST(RegistryValues, OnlyTextValuesAreListedButAllAreCounted)
{
    vantor::win::ResetRegistry();
    // Backslashes are escaped twice here, once for C++ and once for the registry text, so four in
    // the source arrive as one in the stored path.
    ASSERT_TRUE(vantor::win::LoadRegistryText(
        "[HKEY_CURRENT_USER\\Software\\Vantor\\Profile]\n"
        "\"Catalog\"=\"C:\\\\Pipes Catalog\\\\x\"\n"
        "\"Count\"=dword:00000010\n"
        "\"Second\"=\"zwei\"\n"
        "[HKEY_CURRENT_USER\\Software\\Vantor\\Empty]\n"));
    // Text stored without its terminating zero, once with an odd byte count.
    HKEY key = nullptr;
    // RegCreateKeyEx opens a key that is already there, so the three values loaded above stay and
    // the two raw ones join them.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Vantor\\Profile", 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t raw[] = {L'a', L'b', L'c'};
    // The size covers just the three letters. A reader that looked for a terminating zero would
    // run past the data, so the text has to be ended by the stored byte count.
    ASSERT_EQ(RegSetValueEx(key, L"Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw), ERROR_SUCCESS);
    // One byte short leaves two whole characters and a part of the third. The incomplete one is
    // dropped, which gives "ab".
    ASSERT_EQ(RegSetValueEx(key, L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw - 1),
              ERROR_SUCCESS);
    RegCloseKey(key);

    CStringArray names;
    CStringArray data;
    EXPECT_EQ(EnumRegistryValues(HKEY_CURRENT_USER, L"Software\\Vantor\\Profile", names, data), 5);
    ASSERT_EQ(names.GetSize(), 4);
    ASSERT_EQ(data.GetSize(), 4);
    // Pairs in the order in which the values were stored, with Count left out. Name and data of
    // one value share an index, so a skipped value must be skipped in both arrays.
    const wchar_t* expected[][2] = {
        {L"Catalog", L"C:\\Pipes Catalog\\x"}, {L"Second", L"zwei"}, {L"Raw", L"abc"}, {L"Odd", L"ab"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(names.GetAt(i), expected[i][0]);
        EXPECT_EQ(data.GetAt(i), expected[i][1]);
    }

    // A key without values gives 0. The arrays still hold the four entries of the first call: the
    // function does not empty them, so a caller that reuses its arrays has to do so.
    EXPECT_EQ(EnumRegistryValues(HKEY_CURRENT_USER, L"Software\\Vantor\\Empty", names, data), 0);
    EXPECT_EQ(names.GetSize(), 4);
    // A key that does not exist gives -1, which keeps it apart from the empty key, and again
    // leaves the arrays as they were.
    EXPECT_EQ(EnumRegistryValues(HKEY_CURRENT_USER, L"Software\\Vantor\\Missing", names, data), -1);
    EXPECT_EQ(data.GetSize(), 4);
    vantor::win::ResetRegistry();
}

// The REB and ISYBAU plug-ins read single values through it; the profile's
// name is the key's default value.
TEST(RegistryValues, ReadStringTellsMissingKeyFromMissingValueAndSetsOnlyText)
{
    vantor::win::ResetRegistry();
    ASSERT_TRUE(vantor::win::LoadRegistryText(
        "[HKEY_CURRENT_USER\\Software\\Vantor\\Profiles]\n"
        "@=\"Planung\"\n"
        "\"Number\"=dword:00000007\n"
        "[HKEY_CURRENT_USER\\Software\\Vantor\\Bare]\n"));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"Software\\Vantor\\Profiles", 0, nullptr, 0, KEY_WRITE, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    const wchar_t raw[] = {L'A', L'B', L'C'};
    ASSERT_EQ(RegSetValueEx(key, L"NoZero", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueEx(key, L"Odd", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw), sizeof raw - 1),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // A result of 1 means the value exists, 0 that only the key does, -1 that the key is missing.
    // A null value name asks for the default value, written as @ in the registry text. Number
    // shows that 1 alone does not promise a text: the DWORD is found, yet the string stays as it
    // was.
    struct Case {
        const wchar_t* subKey;
        const wchar_t* value;
        int result;
        const wchar_t* text;
    } cases[] = {
        {L"Software\\Vantor\\Profiles", nullptr, 1, L"Planung"},
        {L"Software\\Vantor\\Profiles", L"NoZero", 1, L"ABC"},
        {L"Software\\Vantor\\Profiles", L"Odd", 1, L"AB"},
        {L"Software\\Vantor\\Profiles", L"Number", 1, L"unchanged"},
        {L"Software\\Vantor\\Profiles", L"Missing", 0, L"unchanged"},
        {L"Software\\Vantor\\Bare", nullptr, 0, L"unchanged"},
        {L"Software\\Vantor\\Nothing", L"NoZero", -1, L"unchanged"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Set anew for each case, so that a text left by the case before cannot pass for one that
        // was read.
        CString text = L"unchanged";
        EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, c.subKey, c.value, text), c.result) << "case " << i;
        EXPECT_EQ(text, c.text) << "case " << i;
    }
    vantor::win::ResetRegistry();
}

// The message lookup keeps its table between calls, and the support path and the dialog driver are
// shared as well. All of them are put back before and after each test, so no test sees a file or a
// box of another.
class IsybauMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        vantor::host::resetSession();
        vantor::host::setSupportPath({});
        vantor::win::ui::DialogDriver::Instance().Reset();
        // Drops what an earlier GetMsg left behind, so that the first GetMsg of the test looks for
        // the file again.
        ReleaseIsybauMessages();
    }
    void TearDown() override
    {
        ReleaseIsybauMessages();
        vantor::host::setSupportPath({});
        vantor::win::ui::DialogDriver::Instance().Reset();
    }
};

TEST_F(IsybauMessages, MissingFileShowsOneErrorBoxThenNumbers)
{
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    // The answer has to be queued first, because the box opens inside the first GetMsg.
    driver.QueueMessage(IDOK);
    EXPECT_EQ(GetMsg(1), L"*1*");
    EXPECT_EQ(GetMsg(2), L"*2*");
    // Two lookups but one box: the failed search is remembered and not repeated for each number.
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].text, L"Error opening text file: civ_isybau.txt");
    EXPECT_EQ(driver.Messages()[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(driver.AllAnswered());
    // The error goes to the box alone. A CxMsg built directly reports a missing file on the
    // command line instead.
    EXPECT_EQ(vantor::host::transcript(), L"");
}

TEST_F(IsybauMessages, TextsComeFromTheFileOnTheSupportPath)
{
    // Not beside the test: a bare name is also looked for in the current folder.
    vantor::host::setSupportPath({std::filesystem::path(VANTOR_TEST_DIR) / "isybau"});
    EXPECT_EQ(GetMsg(1), L"Schacht\tH\u00f6he");
    // The placeholder comes back unfilled; formatting is left to the caller.
    EXPECT_EQ(GetMsg(2), L"Haltung %s");
    // With the file loaded, a number it lacks still gives the number between asterisks, and no box
    // is shown for it.
    EXPECT_EQ(GetMsg(0), L"*0*");
    EXPECT_EQ(GetMsg(3), L"*3*");
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().Messages().empty());
}

}  // namespace
