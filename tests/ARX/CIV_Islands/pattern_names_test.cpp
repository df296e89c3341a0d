/*
 * Writes small "Acad.pat" files and checks which names LoadHatchPatternNames reads from them and
 * what it tells the user. A case writes its bytes to a folder of its own, puts that folder first
 * on the support path and then loads. The return value is 1 when names were read, 0 when there is
 * no file or no name in it, and -1 when the file is there but cannot be opened. Notices are read
 * from the host's transcript, the failure to open from the dialog driver. Path, transcript and
 * driver outlive a single load, so they are reset around the checks.
 */
#include "pattern_names.h"

#include "encoded_text.h"
#include "islands_msg.h"
#include "test_output.h"

#include "acad/hostsession.h"
#include "win/ui/driver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A folder holding "Acad.pat" with these bytes, put first on the support path.
class PatternFile : public ::testing::Test {
protected:
    // Takes the case's folder off the path again, so that a later test cannot find its file. This
    // runs also when an ASSERT leaves the test body early.
    void TearDown() override { vantor::host::setSupportPath({VANTOR_TEST_DIR, VANTOR_MODULE_DIR}); }

    void UseFile(const std::string& name, const std::string& bytes)
    {
        const fs::path folder = vantor::test::outputDir() / ("patterns_" + name);
        fs::create_directories(folder);
        // Binary mode keeps line ends and 8-bit characters as given. The unnamed stream closes at
        // the end of the statement, so the bytes are written out before a load follows.
        std::ofstream(folder / "Acad.pat", std::ios::binary) << bytes;
        vantor::host::setSupportPath({folder, VANTOR_TEST_DIR, VANTOR_MODULE_DIR});
    }

    std::vector<std::wstring> Load(int expected)
    {
        CStringArray names;
        // EXPECT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(LoadHatchPatternNames(names), expected);
        std::vector<std::wstring> out;
        for (int i = 0; i < names.GetSize(); ++i)
            out.emplace_back(names[i].GetString());
        return out;
    }
};

TEST_F(PatternFile, NamesOfTheHeadersInFileOrder)
{
    // Only the text up to the first comma is the name, so the further commas in the ANSI31
    // description do no harm. The star behind "; " does not start its line and makes no header.
    UseFile("two", "*SOLID, Solid fill\r\n45, 0,0, 0,.125\r\n*ANSI31, ANSI Iron, Brick, Stone masonry\r\n"
                   "45, 0,0, 0,.125\r\n; *COMMENT, not a header\r\n");
    EXPECT_EQ(Load(1), (std::vector<std::wstring>{L"SOLID", L"ANSI31"}));
}

TEST_F(PatternFile, HeadersOfEveryShape)
{
    const std::string longName(300, 'L');
    UseFile("shapes", "*SOLID,fill\n"
                      "*M\xdc" "LL,Windows-1252\n"  // an 8-bit name
                      "*NOCOMMA\n"                 // the name runs to the line end
                      "*,nameless\n"               // skipped
                      "*\r\n"                      // skipped
                      "*" + longName + ",long\n"
                      "*SOLID,again\n"             // duplicates kept
                      "*LAST");                    // no line end at all
    // Eight starred lines go in and six names come out: the two without a name are dropped, and
    // the 300 characters come back uncut.
    EXPECT_EQ(Load(1), (std::vector<std::wstring>{L"SOLID", L"M\u00dcLL", L"NOCOMMA", std::wstring(300, L'L'),
                                                  L"SOLID", L"LAST"}));
}

// Saved with a byte-order mark, the file is read in its encoding; one that
// names no pattern as read (another encoding, empty) is said, not only cut
// to the default list.
TEST_F(PatternFile, AMarkedFileIsReadAndOneNamingNoPatternIsSaid)
{
    using namespace vantor::test;
    const std::string text = "*SOLID, Solid fill\r\n*M\xDC" "LL, Windows-1252\r\n45, 0,0, 0,.125\r\n";
    int index = 0;
    for (const EncodedText& encoded : markedEncodings(text)) {
        SCOPED_TRACE(encoded.encoding);
        UseFile("read" + std::to_string(++index), encoded.bytes);
        // Cleared before each load, so that the comparison sees the notices of this load alone.
        vantor::host::clearTranscript();
        EXPECT_EQ(Load(1), (std::vector<std::wstring>{L"SOLID", L"M\u00dcLL"}));
        EXPECT_EQ(vantor::host::transcript(), L"");
    }
    // These give 0 like a missing file, but with a notice. A file without bytes has its own
    // reason, apart from one that has text but no header.
    const struct {
        const char* name;
        std::string bytes;
        const wchar_t* reason;
    } unread[] = {
        {"EBCDIC", ebcdicText(text), L"no line names a pattern (read as Windows-1252)"},
        {"comments only", "; only comments\n45, 0,0, 0,.125\n", L"no line names a pattern (read as Windows-1252)"},
        {"0 bytes", "", L"the pattern file is empty"},
    };
    for (const auto& c : unread) {
        SCOPED_TRACE(c.name);
        const std::string name = "unread" + std::to_string(++index);
        UseFile(name, c.bytes);
        vantor::host::clearTranscript();
        EXPECT_TRUE(Load(0).empty());
        const fs::path file = vantor::test::outputDir() / ("patterns_" + name) / "Acad.pat";
        EXPECT_EQ(vantor::host::transcript(), L"\n" + file.wstring() + L": " + c.reason + L"; ANSI31 alone is offered.\n");
    }
}

TEST_F(PatternFile, NoFileGivesZero)
{
    // This replaces the whole path, so no other folder can supply a pattern file.
    vantor::host::setSupportPath({vantor::test::outputDir() / "no_such_folder"});
    EXPECT_TRUE(Load(0).empty());
}

// Found, but no descriptor is left to open it with.
TEST_F(PatternFile, UnreadableFileIsReportedWithItsMessage)
{
    UseFile("unreadable", "*SOLID,fill\n");
    const CString text = GetIslandMsg(45094);  // the message file is read before the descriptors run out
    auto& driver = vantor::win::ui::DialogDriver::Instance();
    driver.Reset();
    // The answer must be queued before the load, which raises the message box.
    driver.QueueMessage(IDOK);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    // open gives the lowest free number. As a limit, that number leaves no descriptor to open: if
    // it is 5, only 0 to 4 are allowed and all of them are in use.
    const int next = open("/dev/null", O_RDONLY);
    ASSERT_GE(next, 0);
    close(next);
    rlimit tight = saved;
    // Only the soft limit is lowered; with the hard limit unchanged the process may raise it
    // again.
    tight.rlim_cur = static_cast<rlim_t>(next);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    CStringArray names;
    const int result = LoadHatchPatternNames(names);
    // Restored before the first check, with no ASSERT in between that could leave the test with
    // the tight limit.
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(names.GetSize(), 0);
    ASSERT_EQ(driver.Messages().size(), 1u);
    EXPECT_EQ(driver.Messages()[0].text, std::wstring(text.GetString()));
    EXPECT_EQ(text, L"Die Schraffurmusterdatei kann nicht ge\u00f6ffnet werden.");
    driver.Reset();
}

}  // namespace
