#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "acad/hostsession.h"
#include "lanes_settings.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A support folder of its own holding the settings file made from a fixture.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("vantor_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        vantor::host::setSupportPath({m_folder});
    }
    void TearDown() override
    {
        vantor::host::setSupportPath({VANTOR_TEST_DIR});
        fs::remove_all(m_folder);
    }
    void Install(const char* fixture)
    {
        fs::copy_file(fs::path(VANTOR_TEST_DIR) / fixture, File());
    }
    fs::path File() const { return m_folder / "C3D_BRIX_Einstellungen.xml"; }
    fs::path Copy() const { return m_folder / "C3D_BRIX_Einstellungen.$$$"; }

    fs::path m_folder;
};

TEST_F(SettingsFile, StandardReadAndRewrittenInPlace)
{
    Install("settings_basic.xml");
    EXPECT_EQ(GetStandardSetting(), L"A");
    EXPECT_EQ(SetStandardSetting(L"CH"), 3);
    EXPECT_EQ(ReadBytes(File()), "<Settings>\r\n  <Standard>CH</Standard>\r\n</Settings>\r\n");
    EXPECT_FALSE(fs::exists(Copy()));
    EXPECT_EQ(GetStandardSetting(), L"CH");
}

TEST_F(SettingsFile, LineRulesOfReaderAndWriter)
{
    Install("settings_full.xml");
    // Text after the closing tag is not part of the value; an empty value is no
    // setting, so the reader goes on to the next line of the key.
    EXPECT_EQ(ReadSetting(L"Standard"), L"DEU");
    EXPECT_EQ(ReadSetting(L"RoadwayColor"), L"5");
    EXPECT_EQ(ReadSetting(L"standard"), L"");
    EXPECT_EQ(ReadSetting(nullptr), L"");

    // Every line of the key is rewritten; the tab becomes one blank and the
    // text after the tag goes; the other lines keep their Windows-1252 bytes.
    EXPECT_EQ(WriteSetting(L"Standard", L"A"), 8);
    EXPECT_EQ(ReadBytes(File()),
              "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
              "<!-- Einstellungen f\xfcr Fahrspuren -->\r\n"
              "<C3D_BRIX>\r\n"
              " <Standard>A</Standard>\r\n"
              "    <RoadwayColor></RoadwayColor>\r\n"
              "    <RoadwayColor>5</RoadwayColor>\r\n"
              "    <Standard>A</Standard>\r\n"
              "</C3D_BRIX>\r\n");
}

TEST_F(SettingsFile, MissingKeyIsAddedInsideTheRootElement)
{
    Install("settings_basic.xml");
    EXPECT_EQ(ReadSetting(L"RoadwayColor"), L"");
    EXPECT_EQ(WriteSetting(L"RoadwayColor", L"3"), 4);
    EXPECT_EQ(ReadBytes(File()),
              "<Settings>\r\n  <Standard>A</Standard>\r\n  <RoadwayColor>3</RoadwayColor>\r\n</Settings>\r\n");
    EXPECT_EQ(ReadSetting(L"RoadwayColor"), L"3");
    EXPECT_FALSE(fs::exists(Copy()));
}

TEST_F(SettingsFile, MissingKeyWithoutRootElementGoesAtTheEnd)
{
    std::ofstream(File(), std::ios::binary) << "<Standard>A</Standard>\r\n";
    EXPECT_EQ(WriteSetting(L"RoadwayColor", L"7"), 2);
    EXPECT_EQ(ReadBytes(File()), "<Standard>A</Standard>\r\n<RoadwayColor>7</RoadwayColor>\r\n");
}

TEST_F(SettingsFile, EmptyKeyIsRefusedAndTheFileKept)
{
    Install("settings_basic.xml");
    const std::string before = ReadBytes(File());
    EXPECT_EQ(WriteSetting(L"", L"1"), 0);
    EXPECT_EQ(WriteSetting(nullptr, L"1"), 0);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_FALSE(fs::exists(Copy()));
}

// A file that is not settings text, or not read as it is, is left byte for
// byte as it was, with no file beside it: rewriting it line by line would
// lose what it holds. A declared encoding not read still gives its settings.
TEST_F(SettingsFile, FileNotReadableAsSettingsIsLeftWhole)
{
    std::string binary;
    for (int i = 0; i < 20000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    struct Case {
        const char* what;
        std::string bytes;
        const wchar_t* standard;  // as read
    };
    const Case cases[] = {
        {"binary with zero bytes", binary, L""},
        {"settings line and a zero byte",
         std::string("<Settings>\r\n  <Standard>A</Standard>\0\r\n</Settings>\r\n", 52), L""},
        {"a line longer than a line is read", "<Settings>\r\n" + std::string(5000, 'x') + "\r\n</Settings>\r\n", L""},
        {"a declared encoding not read",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\r\n<Settings>\r\n  <Standard>A</Standard>\r\n</Settings>\r\n",
         L"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(File());
        std::ofstream(File(), std::ios::binary) << c.bytes;
        EXPECT_EQ(GetStandardSetting(), c.standard);
        bool notSettings = false;
        EXPECT_EQ(SetStandardSetting(L"CH", &notSettings), 0);
        EXPECT_TRUE(notSettings);
        EXPECT_EQ(ReadBytes(File()), c.bytes);
        EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
    }
}

// A file larger than any settings file is refused by name before it is
// read: nothing is taken from it and it is left whole.
TEST_F(SettingsFile, AFileLargerThanAnySettingsFileIsRefusedUnread)
{
    const std::string big = "<Settings>\r\n  <Standard>CH</Standard>\r\n" + std::string(2u << 20, ' ') + "\r\n</Settings>\r\n";
    std::ofstream(File(), std::ios::binary) << big;
    vantor::host::clearTranscript();
    EXPECT_EQ(GetStandardSetting(), L"");
    bool notSettings = false;
    EXPECT_EQ(SetStandardSetting(L"A", &notSettings), 0);
    EXPECT_TRUE(notSettings);
    EXPECT_EQ(ReadBytes(File()), big);
    const std::wstring said = vantor::host::transcript();
    EXPECT_NE(said.find(L"more than a settings file holds; it is not read."), std::wstring::npos) << said;
    EXPECT_NE(said.find(L"C3D_BRIX_Einstellungen.xml"), std::wstring::npos) << said;
}

// A value edited by hand that is not what its key takes is named (file,
// key, value) and the default used; a good one is taken as written.
TEST_F(SettingsFile, ValueNotWhatItsKeyTakesIsNamedAndTheDefaultUsed)
{
    struct Case {
        const char* standard;
        const char* color;
        const wchar_t* standardUsed;
        int colorUsed;
        bool named;
    };
    const Case cases[] = {
        {"CH", "3", L"CH", 3, false},     {"POL", " 255 ", L"POL", 255, false},
        {"A", "3,5", L"A", 9, true},      {"DEU", "1e1", L"DEU", 9, true},
        {"CH", "abc", L"CH", 9, true},    {"A", "300", L"A", 9, true},
        {"A", "-5", L"A", 9, true},       {"A", "0", L"A", 9, true},
        {"A", "0x10", L"A", 9, true},     {"XYZ", "5", L"DEU", 5, true},
        {"deu", "5", L"DEU", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.standard << " / " << c.color);
        std::ofstream(File(), std::ios::binary | std::ios::trunc)
            << "<Settings>\r\n  <Standard>" << c.standard << "</Standard>\r\n  <RoadwayColor>" << c.color
            << "</RoadwayColor>\r\n</Settings>\r\n";
        vantor::host::clearTranscript();
        EXPECT_EQ(StandardInForce(), c.standardUsed);
        EXPECT_EQ(RoadwayColorIndex(), c.colorUsed);
        const std::wstring said = vantor::host::transcript();
        const std::wstring bad = c.colorUsed == 9 ? L"RoadwayColor \"" + fs::path(c.color).wstring() + L"\""
                                                  : L"Standard \"" + fs::path(c.standard).wstring() + L"\"";
        EXPECT_EQ(said.find(File().wstring()) != std::wstring::npos, c.named) << fs::path(said).string();
        EXPECT_EQ(said.find(bad) != std::wstring::npos, c.named) << fs::path(said).string();
    }
}

TEST_F(SettingsFile, NoFileReadsEmptyAndWritesNothing)
{
    EXPECT_EQ(GetStandardSetting(), L"");
    EXPECT_EQ(SetStandardSetting(L"CH"), 0);
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Copy()));
}

}  // namespace
