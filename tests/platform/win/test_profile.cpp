/*
 * Checks reading and writing of INI files through the private profile calls, on a real file in a
 * temporary directory. The fixture writes a small Windows-1252 file before each test and removes
 * the directory afterwards. Tests change it through the API, then look at it twice: Get shows what
 * a caller reads back, Bytes shows what is on disk. The encoding tests overwrite the file with
 * their own content first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/mfc.h"

namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    dir_ = fs::temp_directory_path() / ("vantor_ini_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    file_ = vantor::win::HostPath((dir_ / "deploy.ini").string());
    // Binary mode keeps the CR LF pairs as written. The blank after x.chm and the quoted blanks
    // around Höhe are there for the trimming checks.
    std::ofstream(dir_ / "deploy.ini", std::ios::binary)
        << "; settings\r\n[Paths]\r\nHelp = C:\\Help\\x.chm \r\nName=\"  H\xF6he  \"\r\n\r\n"
           "[Other]\r\nKey=1\r\n";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Returns the raw bytes, since a read through the API would hide line ends, quotes and encoding.
  std::string Bytes() const {
    std::ifstream in(dir_ / "deploy.ini", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The default none tells a missing key from one with an empty value.
  std::wstring Get(LPCWSTR section, LPCWSTR key, LPCWSTR def = L"none") const {
    wchar_t buf[256];
    GetPrivateProfileStringW(section, key, def, buf, 256, file_.c_str());
    return buf;
  }

  fs::path dir_;
  std::wstring file_;
};

TEST_F(ProfileTest, ReadsValuesSectionsAndDefaults) {
  struct Case {
    LPCWSTR section;
    LPCWSTR key;
    const wchar_t* expected;
  };
  // Names match without regard to case. Blanks around a plain value are dropped, while quotes are
  // removed and keep the blanks inside them. Key exists just in Other, so asking Paths for it must
  // give the default.
  const Case cases[] = {
      {L"Paths", L"Help", L"C:\\Help\\x.chm"},
      {L"paths", L"HELP", L"C:\\Help\\x.chm"},
      {L"Paths", L"Name", L"  Höhe  "},
      {L"Paths", L"Key", L"none"},
      {L"Other", L"Key", L"1"},
      {L"Missing", L"Key", L"none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << c.key;
  EXPECT_EQ(Get(L"Paths", L"Key", L"dflt   "), L"dflt");
  EXPECT_EQ(GetPrivateProfileIntW(L"Other", L"Key", 7, file_.c_str()), 1u);
  EXPECT_EQ(GetPrivateProfileIntW(L"Other", L"None", 7, file_.c_str()), 7u);

  wchar_t list[64];
  const DWORD n = GetPrivateProfileStringW(nullptr, nullptr, L"", list, 64, file_.c_str());
  // Without a section the call lists the section names, each ended by a null: 5 + 1 + 5 + 1 = 12.
  // The strings are built with a length because they contain nulls.
  EXPECT_EQ(std::wstring(list, n), std::wstring(L"Paths\0Other\0", 12));
  wchar_t small[8];
  // A buffer of 8 takes 7 characters and the terminator, and the result is the 7 copied.
  EXPECT_EQ(GetPrivateProfileStringW(L"Paths", L"Help", L"", small, 8, file_.c_str()), 7u);
  EXPECT_STREQ(small, L"C:\\Help");
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  ASSERT_TRUE(WritePrivateProfileStringW(L"Paths", L"Help", L"D:\\neu.chm", file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringW(L"Paths", L"Straße", L"Fahrspurrand_Außen", file_.c_str()));
  // A null key removes the whole section; a null value, further down, removes one key.
  ASSERT_TRUE(WritePrivateProfileStringW(L"Other", nullptr, nullptr, file_.c_str()));
  ASSERT_TRUE(WritePrivateProfileStringA("New", "a", "1", vantor::win::WideToAnsi(file_).c_str()));
  // Help is replaced in place, the new key goes behind the last one and before the blank line, and
  // the untouched Name line keeps its quotes.
  EXPECT_EQ(Bytes(),
            "; settings\r\n[Paths]\r\nHelp=D:\\neu.chm\r\nName=\"  H\xF6he  \"\r\n"
            "Stra\xDF" "e=Fahrspurrand_Au\xDF" "en\r\n\r\n[New]\r\na=1\r\n");
  ASSERT_TRUE(WritePrivateProfileStringW(L"Paths", L"Name", nullptr, file_.c_str()));
  EXPECT_EQ(Get(L"Paths", L"Name"), L"none");
  EXPECT_EQ(Get(L"Paths", L"straße"), L"Fahrspurrand_Außen");
}

// A file another tool wrote in UTF-16 (byte-order mark first) stays UTF-16:
// one section of each name, CR LF in two bytes, characters beyond Windows-1252 kept.
TEST_F(ProfileTest, Utf16FilesAreReadAndWrittenInUtf16) {
  // Writes the mark and then two bytes for each character: U+20AC becomes AC 20, or 20 AC when big
  // is set. This holds for characters up to U+FFFF, which covers the texts used here.
  const auto utf16 = [](const std::wstring& text, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const wchar_t c : text) {
      const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
      bytes += big ? high : low;
      bytes += big ? low : high;
    }
    return bytes;
  };
  for (const bool big : {false, true}) {
    std::ofstream(dir_ / "deploy.ini", std::ios::binary)
        << utf16(L"; Einrichtung \u0141\u00F3d\u017A\r\n[C3D]\r\nNAME=Civil3D 2011 \u20AC\r\n", big);
    EXPECT_EQ(Get(L"C3D", L"NAME"), L"Civil3D 2011 \u20AC") << big;
    ASSERT_TRUE(WritePrivateProfileStringW(L"C3D", L"POSTREQUISITE", L"C3D_Vantor", file_.c_str()));
    // The narrow call passes ü as byte FC, which has to reach the file as U+00FC in the file's own
    // byte order.
    ASSERT_TRUE(WritePrivateProfileStringA("C3D_Vantor", "LOG", "%tmp%\\Pr\xFC" "fung.log",
                                           vantor::win::WideToAnsi(file_).c_str()));
    EXPECT_EQ(Bytes(), utf16(L"; Einrichtung \u0141\u00F3d\u017A\r\n[C3D]\r\nNAME=Civil3D 2011 \u20AC\r\n"
                             L"POSTREQUISITE=C3D_Vantor\r\n\r\n[C3D_Vantor]\r\nLOG=%tmp%\\Pr\u00FCfung.log\r\n",
                             big))
        << big;
    EXPECT_EQ(Get(L"C3D_Vantor", L"LOG"), L"%tmp%\\Pr\u00FCfung.log") << big;
  }
}

// A file saved with a UTF-8 byte-order mark (as Notepad saves) keeps it: the
// mark is the start of the file, not of its first section's name, so a key
// goes into the section the file has; bytes that are no UTF-8 stay as they were.
TEST_F(ProfileTest, Utf8FilesWithTheMarkKeepTheirSectionsAndBytes) {
  struct Case {
    const char* name;
    std::string before, after;
  };
  // The first case replaces a key that exists, the second adds one. In the second, F6 and DF do
  // not form valid UTF-8 and must survive the rewrite unchanged.
  const Case cases[] = {
      {"UTF-8", "\xEF\xBB\xBF[C3D]\r\nNAME=Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\r\nPOSTREQUISITE=alt\r\n",
       "\xEF\xBB\xBF[C3D]\r\nNAME=Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\r\nPOSTREQUISITE=C3D_Vantor\r\n"},
      {"1252 after the mark", "\xEF\xBB\xBF[C3D]\r\nNAME=Gr\xF6\xDF" "e\r\n",
       "\xEF\xBB\xBF[C3D]\r\nNAME=Gr\xF6\xDF" "e\r\nPOSTREQUISITE=C3D_Vantor\r\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir_ / "deploy.ini", std::ios::binary) << c.before;
    ASSERT_TRUE(WritePrivateProfileStringW(L"C3D", L"POSTREQUISITE", L"C3D_Vantor", file_.c_str())) << c.name;
    EXPECT_EQ(Bytes(), c.after) << c.name;
    EXPECT_EQ(Get(L"C3D", L"POSTREQUISITE"), L"C3D_Vantor") << c.name;
  }
  // Reads the file the last case left, so the order of the cases matters: its F6 and DF are read
  // as ö and ß in spite of the mark.
  EXPECT_EQ(Get(L"C3D", L"NAME"), L"Gr\u00F6\u00DFe");
}

}  // namespace
