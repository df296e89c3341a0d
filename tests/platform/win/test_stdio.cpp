/*
 * Exercises the wide-character stdio layer: files are opened with _wfopen by a host path and their
 * bytes are then read natively, apart from the layer's own reading. Text mode has to turn line
 * ends and characters into their Windows form and back, while binary mode leaves bytes alone.
 * Failed opens are judged by the null stream and mostly by errno. The fixture makes a folder
 * before each test and removes it afterwards.
 */
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/mfc.h"
#include "win/stdio.h"

namespace {

namespace fs = std::filesystem;
namespace win = vantor::win;

// The process id in the folder name keeps test programs running at the same time apart. path_ is
// the host form of the very file that Bytes reads through its native path.
class StdioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vantor_stdio_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = win::HostPath(dir_.string()) + L"\\out.reb";
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Bytes() const {
    std::ifstream in(dir_ / "out.reb", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  std::wstring path_;
};

TEST_F(StdioTest, TextModeWritesCrLfAndWindows1252) {
  FILE* f = _wfopen(path_.c_str(), L"w");
  ASSERT_NE(f, nullptr);
  EXPECT_GE(win::fputws(L"Höhe\n", f), 0);
  // The count is in characters as formatted, before the newline becomes CR LF: 18 for the name, 1
  // for the equals sign, 5 for 1.500 and 1 for the newline make 25.
  EXPECT_EQ(win::fwprintf(f, L"%s=%.3f\n", L"Fahrspurrand_Außen", 1.5), 25);
  std::fputs("narrow\n", f);
  std::fclose(f);
  // The literal is split after \xDF because the e that follows is a hex digit and would be read as
  // part of the escape.
  EXPECT_EQ(Bytes(), "H\xF6he\r\nFahrspurrand_Au\xDF" "en=1.500\r\nnarrow\r\n");

  f = _wfopen(path_.c_str(), L"rt");
  ASSERT_NE(f, nullptr);
  std::vector<std::wstring> lines;
  wchar_t buf[64];
  while (win::fgetws(buf, 64, f)) lines.push_back(buf);
  std::fclose(f);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"Höhe\n", L"Fahrspurrand_Außen=1.500\n", L"narrow\n"}));
}

TEST_F(StdioTest, ExclusiveCreationFailsOnAnExistingFile) {
  FILE* f = _wfopen(path_.c_str(), L"wbx");
  ASSERT_NE(f, nullptr);
  std::fputs("first", f);
  std::fclose(f);
  errno = 0;
  EXPECT_EQ(_wfopen(path_.c_str(), L"wx"), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Bytes(), "first");
  EXPECT_EQ(_wfopen(path_.c_str(), L"rx"), nullptr) << "only a new file can be exclusive";
}

TEST_F(StdioTest, BinaryModeKeepsBytesAndAppendAdds) {
  FILE* f = _wfopen(path_.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  std::fputs("a\r\nb\n", f);
  std::fclose(f);
  f = _wfopen(path_.c_str(), L"ab");
  std::fputs("c\x1A" "d", f);
  std::fclose(f);
  EXPECT_EQ(Bytes(), "a\r\nb\nc\x1A" "d");

  // Text reading: CR LF and lone LF end lines, Ctrl-Z ends the text.
  f = _wfopen(path_.c_str(), L"r");
  char line[16];
  std::string text;
  while (std::fgets(line, sizeof line, f)) text += line;
  std::fclose(f);
  // The d after Ctrl-Z is not delivered, and the last line has no line end because none comes
  // before the Ctrl-Z.
  EXPECT_EQ(text, "a\nb\nc");

  // Room for two characters and the terminator: the read stops inside the line, and the CR is kept
  // because the mode is binary.
  wchar_t small[3];
  f = _wfopen(path_.c_str(), L"rb");
  ASSERT_NE(win::fgetws(small, 3, f), nullptr);
  EXPECT_STREQ(small, L"a\r");
  std::fclose(f);
}

TEST_F(StdioTest, OpenFailuresAndModes) {
  EXPECT_EQ(_wfopen((path_ + L".none").c_str(), L"rb"), nullptr);
  FILE* f = nullptr;
  EXPECT_NE(_wfopen_s(&f, (path_ + L".none").c_str(), L"r"), 0);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(_wfopen(path_.c_str(), L"x"), nullptr);
  ASSERT_EQ(_wfopen_s(&f, path_.c_str(), L"w+"), 0);
  std::fputs("1\n2\n", f);
  // A stream open for update needs a repositioning between writing and reading; this one also goes
  // back to the first line.
  std::rewind(f);
  char line[8];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "1\n");
  std::fclose(f);
}

}  // namespace

namespace {

// A received folder may hold a FIFO, a socket or a folder at a name a reader
// is given: opening to read refuses each at once, with a reason a reader
// can name; opening to write or to update is left as it was.
TEST_F(StdioTest, ReadingTakesRegularFilesOnlyAndNeverWaitsOnAFifo) {
  // Nothing here opens this FIFO for writing, so an ordinary blocking open to read would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (dir_ / "socket").string();
  // Strictly less, so that the zeroed address keeps a terminator after the copied path.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(dir_ / "fifo", dir_ / "link_to_fifo");
  std::ofstream(dir_ / "plain", std::ios::binary) << "data";
  const struct {
    const char* name;
    const wchar_t* mode;
    int error;  // 0: opens
    const wchar_t* reason;
  } rows[] = {
      {"fifo", L"rb", ENXIO, L"not a file"},
      {"fifo", L"r", ENXIO, L"not a file"},
      {"link_to_fifo", L"rb", ENXIO, L"not a file"},
      {"socket", L"rb", ENXIO, L"not a file"},
      {"folder", L"rb", EISDIR, L"Is a directory"},
      {"missing", L"rb", ENOENT, L"No such file or directory"},
      {"plain", L"rb", 0, L""},
      {"plain", L"r+", 0, L""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " " + win::WideToUtf8(row.mode));
    errno = 0;
    FILE* f = _wfopen((win::HostPath(dir_.string()) + L"\\" + win::Utf8ToWide(row.name)).c_str(), row.mode);
    if (row.error == 0) {
      ASSERT_NE(f, nullptr);
      char bytes[8] = {};
      EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, f), 4u);
      std::fclose(f);
      continue;
    }
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(errno, row.error);
    EXPECT_EQ(win::OpenErrorText(row.error), row.reason);
  }
  ::close(listening);
}

}  // namespace
