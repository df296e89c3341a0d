// The plug-in frame: message file, load and command table, connection.

#include "acad/acedads.h"
#include "checked_format.h"
#include "reb66_app.h"
#include "reb66_fixture.h"

namespace civreb66::test {
namespace {

// Tests the message table by itself, then the plug-in's entry point and its connection to Civil.
// The first fixture clears the table around each test, writes small files and reads the texts back
// by number. The later tests run on Reb66Session, whose SetUp has already loaded the shipped
// texts, and send acrxEntryPoint the load and unload messages as the host would. A test that loads
// the plug-in also unloads it, so that its commands do not stay registered for the next one.
class MessageFile : public ::testing::Test {
protected:
    void SetUp() override { ClearMessageTable(); }
    void TearDown() override { ClearMessageTable(); }

    int Load(const std::string& text)
    {
        const auto path = TestFolder() / "messages.txt";
        std::ofstream(path, std::ios::binary) << text;
        return LoadMessageTableFromFile(path.wstring().c_str());
    }
};

TEST_F(MessageFile, MissingFileGivesOnlyTheBuiltInTexts)
{
    // A missing file returns -1 instead of a line count. Messages 1, 2 and 111 then have built-in
    // texts, while 309 and 322 read as empty.
    EXPECT_EQ(LoadMessageTableFromFile((vantor::test::outputDir() / "none.txt").wstring().c_str()), -1);
    EXPECT_EQ(GetMessageText(1), L"Unable to find AutoCAD!");
    EXPECT_EQ(GetMessageText(2), L"Unable to find Civil 3D!");
    EXPECT_EQ(GetMessageText(111), L"Input file was not specified!");
    EXPECT_EQ(GetMessageText(309), L"");
    EXPECT_EQ(GetMessageText(322), L"");
    EXPECT_EQ(GetMessageText(5000), L"");
}

// The shipped files end their lines with CR LF; files edited elsewhere may
// have LF or CR alone. The line end is never part of a message.
TEST_F(MessageFile, LineNumbersAreMessageNumbersBetweenQuotes)
{
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(end == "\r\n" ? "CR LF" : end == "\n" ? "LF" : "CR");
        ClearMessageTable();
        EXPECT_EQ(Load("\"zero\"" + end + "\"abc\" trailing" + end + "'single" + end + end + "\"four\"" + end +
                       "\"open" + end + "\"" + end + "'" + end + "\"last, no line end"),
                  9);
        EXPECT_EQ(GetMessageText(0), L"zero");
        EXPECT_EQ(GetMessageText(1), L"abc");
        EXPECT_EQ(GetMessageText(2), L"single") << "no closing quote: up to the line end";
        EXPECT_EQ(GetMessageText(3), L"") << "an empty line";
        EXPECT_EQ(GetMessageText(4), L"four");
        EXPECT_EQ(GetMessageText(5), L"open");
        EXPECT_EQ(GetMessageText(6), L"");
        EXPECT_EQ(GetMessageText(7), L"");
        EXPECT_EQ(GetMessageText(8), L"last, no line end");
        EXPECT_EQ(GetMessageText(109), L"") << "no defaults once the file opened";
    }
}

TEST_F(MessageFile, LongLinesAreCutAndLinesPastTheTableIgnored)
{
    std::string text;
    // The table has 1024 entries, 0 to 1023. Of these 1100 lines m1024 to m1099 are dropped, and
    // the count returned covers only the lines kept.
    for (int i = 0; i < 1100; ++i)
        text += "\"m" + std::to_string(i) + "\"\n";
    EXPECT_EQ(Load(text), 1024);
    EXPECT_EQ(GetMessageText(1023), CString(L"m1023"));
    // The 300 characters come back as 254, so the closing quote is lost with the rest and the text
    // runs up to the cut.
    EXPECT_EQ(Load("\"" + std::string(300, 'x') + "\"\n"), 1);
    EXPECT_EQ(std::wstring(GetMessageText(0).GetString()), std::wstring(254, L'x'));
}

TEST_F(MessageFile, ShippedFileHoldsTheTextsTheCommandsUse)
{
    // Numbering starts at 0, so message 325 exists only if there are more than 325 lines.
    ASSERT_GT(LoadMessageTableFromFile(MessageFileSource().wstring().c_str()), 325);
    EXPECT_EQ(GetMessageText(9)[0], L'*');
    EXPECT_TRUE(FormatMatchesReference(GetMessageText(325), L"%s"));
    EXPECT_EQ(GetMessageText(322).Find(L'%'), -1);
}

class Frame : public Reb66Session {};

// Only the address is used, as the application id that goes with each message.
int g_appKey = 0;

}  // namespace
}  // namespace civreb66::test

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);

namespace civreb66::test {
namespace {

TEST_F(Frame, LoadsWithoutMessageFileAndRegistersBothCommands)
{
    vantor::host::setSupportPath({});
    acrxEntryPoint(AcRx::kInitAppMsg, &g_appKey);
    ASSERT_EQ(vantor::win::ui::DialogDriver::Instance().Messages().size(), 1u);
    EXPECT_EQ(vantor::win::ui::DialogDriver::Instance().Messages()[0].text,
              L"Can't find file: CIV_REB_OKSTRA_MSG.txt");
    std::vector<std::wstring> names;
    for (const auto& command : vantor::host::registeredCommands())
        if (command.group == L"KELUACIV_REB66")
            names.push_back(command.globalName);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"CIV_REB066EXPORT", L"CIV_REB066IMPORT"}));
    acrxEntryPoint(AcRx::kUnloadAppMsg, &g_appKey);
    for (const auto& command : vantor::host::registeredCommands())
        EXPECT_NE(command.group, L"KELUACIV_REB66");
}

TEST_F(Frame, FindsTheMessageFileOnTheSupportPath)
{
    vantor::host::setSupportPath({MessageFileSource().parent_path()});
    // SetUp has already filled the table from the shipped file. Without this call the check of
    // message 309 would pass even if the entry point read nothing.
    ClearMessageTable();
    acrxEntryPoint(AcRx::kInitAppMsg, &g_appKey);
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().Messages().empty());
    EXPECT_EQ(GetMessageText(309), L"Select alignment: ");
    acrxEntryPoint(AcRx::kUnloadAppMsg, &g_appKey);
}

TEST_F(Frame, ReleaseWithoutConnectionReturnsZero)
{
    EXPECT_EQ(ReleaseCivil(), 0);
    EXPECT_EQ(ConnectCivil(), 1);
    // The first release ends the connection, so the second finds none and returns 0. TearDown
    // relies on this when it releases once more.
    EXPECT_EQ(ReleaseCivil(), 1);
    EXPECT_EQ(ReleaseCivil(), 0);
}

}  // namespace
}  // namespace civreb66::test
