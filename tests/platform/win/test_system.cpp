/*
 * Runs the layer's Windows calls for paths, files, modules, clipboard, shell and locale, and holds
 * them to the return values, error codes and buffer sizes a Windows caller expects. File tests act
 * through host paths and confirm much of the outcome on the native file system. GetLastError is
 * read straight after the call that failed, since a later call may replace it. Clipboard, call
 * log, decimal separator and TMP belong to the whole process, so the tests that change them reset
 * them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win/mfc.h"

namespace {

namespace fs = std::filesystem;
using vantor::win::HostPath;
using vantor::win::NativePath;

// The drive is dropped on the way to a native path, and C: is put before an absolute native path
// on the way back; a relative path only has its separators changed. Native names are UTF-8, so ö
// becomes the two bytes C3 B6.
TEST(Paths, HostAndNativeFormsMapBothWays) {
  const std::pair<const wchar_t*, const char*> toNative[] = {
      {L"C:\\data\\x.txt", "/data/x.txt"},
      {L"c:/data/x.txt", "/data/x.txt"},
      {L"C:", "/"},
      {L"rel\\dir\\f.ini", "rel/dir/f.ini"},
      {L"/tmp\\tinsurface.xml", "/tmp/tinsurface.xml"},
      {L"C:\\Höhe\\ä.txt", "/H\xC3\xB6he/\xC3\xA4.txt"},
  };
  for (const auto& [host, native] : toNative) EXPECT_EQ(NativePath(host), native) << native;
  EXPECT_EQ(HostPath("/tmp/a b/c.dwg"), L"C:\\tmp\\a b\\c.dwg");
  EXPECT_EQ(HostPath("rel/x"), L"rel\\x");
  EXPECT_EQ(NativePath(HostPath("/opt/vantor/modules")), "/opt/vantor/modules");
}

// dir_ and host_ name the same folder in native and host form: In builds the paths given to the
// calls under test, while Write creates files without going through them.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vantor_files_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    host_ = HostPath(dir_.string());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::wstring In(const wchar_t* name) const { return host_ + L"\\" + name; }
  void Write(const char* name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  fs::path dir_;
  std::wstring host_;
};

TEST_F(FilesTest, CopyMoveDeleteWithHostResults) {
  Write("a.txt", "abc");
  EXPECT_TRUE(CopyFileW(In(L"a.txt").c_str(), In(L"b.txt").c_str(), FALSE));
  Write("b.txt", "old");
  EXPECT_FALSE(CopyFileW(In(L"a.txt").c_str(), In(L"b.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_TRUE(CopyFileW(In(L"a.txt").c_str(), In(L"b.txt").c_str(), FALSE));  // overwrite
  EXPECT_EQ(fs::file_size(dir_ / "b.txt"), 3u);
  EXPECT_FALSE(CopyFileW(In(L"none").c_str(), In(L"c.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  // MoveFileW does not replace an existing target, so a.txt is still there for the next move.
  EXPECT_FALSE(MoveFileW(In(L"a.txt").c_str(), In(L"b.txt").c_str()));
  EXPECT_TRUE(MoveFileW(In(L"a.txt").c_str(), In(L"c.$$$").c_str()));
  EXPECT_TRUE(DeleteFileW(In(L"c.$$$").c_str()));
  EXPECT_FALSE(DeleteFileW(In(L"c.$$$").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  EXPECT_EQ(GetFileAttributesW(In(L"b.txt").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributesW(host_.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesW(In(L"none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(_waccess(In(L"b.txt").c_str(), 0), 0);
  EXPECT_EQ(_waccess(In(L"none").c_str(), 0), -1);
}

TEST_F(FilesTest, DirectoriesAndSearch) {
  EXPECT_TRUE(CreateDirectoryW(In(L"sub").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW(In(L"sub").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW(In(L"x\\y").c_str(), nullptr));  // last level only
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  Write("Höhe.TXT", "12345");
  Write("b.dat", "");

  std::vector<std::wstring> found;
  WIN32_FIND_DATAW data;
  // The pattern *.* also finds names without a dot, such as sub. The expected order puts Höhe.TXT
  // before b.dat, as capital letters have lower character codes; a case-blind order would put
  // b.dat first.
  HANDLE h = FindFirstFileW(In(L"*.*").c_str(), &data);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  do found.push_back(data.cFileName);
  while (FindNextFileW(h, &data));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  FindClose(h);
  EXPECT_EQ(found, (std::vector<std::wstring>{L".", L"..", L"Höhe.TXT", L"b.dat", L"sub"}));

  WIN32_FIND_DATAA ansi;
  // The pattern matches whatever the case of the extension, and the A form gives the name in
  // Windows-1252, where ö is the single byte F6.
  h = FindFirstFileA(vantor::win::WideToAnsi(In(L"*.txt")).c_str(), &ansi);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(ansi.cFileName, "H\xF6he.TXT");
  EXPECT_EQ(ansi.nFileSizeLow, 5u);
  EXPECT_FALSE(FindNextFileA(h, &ansi));
  FindClose(h);
  EXPECT_EQ(FindFirstFileW(In(L"*.none").c_str(), &data), INVALID_HANDLE_VALUE);

  EXPECT_TRUE(RemoveDirectoryW(In(L"sub").c_str()));
}

TEST_F(FilesTest, TemporaryNames) {
  ASSERT_EQ(setenv("TMP", dir_.c_str(), 1), 0);
  wchar_t path[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, path);
  // The short call gets the same buffer, which is compared only afterwards, so it must leave the
  // first result untouched.
  const DWORD needed = GetTempPathW(3, path);
  unsetenv("TMP");
  EXPECT_EQ(std::wstring(path, n), host_ + L"\\");
  EXPECT_EQ(needed, n + 1);  // too small: the size needed

  wchar_t name[MAX_PATH];
  // With the number 0 the call picks a free name and creates the file, so the file exists and a
  // second call yields another name. Of the longer prefix, reb is expected at the start.
  const UINT u1 = GetTempFileNameW(host_.c_str(), L"rebxyz", 0, name);
  ASSERT_NE(u1, 0u);
  EXPECT_EQ(std::wstring(name).rfind(host_ + L"\\reb", 0), 0u);
  EXPECT_TRUE(fs::exists(NativePath(name)));
  wchar_t second[MAX_PATH];
  GetTempFileNameW(host_.c_str(), L"reb", 0, second);
  EXPECT_STRNE(name, second);
  // A number other than 0 is used as given: 0x1A becomes 1A in the name and is also the result.
  EXPECT_EQ(GetTempFileNameW(host_.c_str(), L"t", 0x1A, name), 0x1Au);
  EXPECT_EQ(std::wstring(name), host_ + L"\\t1A.TMP");
}

TEST(Modules, ModuleFileAndLateBoundLibraries) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(NativePath(path), fs::canonical("/proc/self/exe").string());

  // The layer's own module, found from an address inside it.
  HMODULE self = nullptr;
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                                 reinterpret_cast<LPCWSTR>(&GetSysColor), &self));
  GetModuleFileNameW(self, path, MAX_PATH);
  EXPECT_NE(std::wstring(path).find(L"libvantor_win"), std::wstring::npos);
  // An unknown handle answers with the calling module: here the test program.
  GetModuleFileNameW(reinterpret_cast<HMODULE>(0x1234), path, MAX_PATH);
  EXPECT_EQ(NativePath(path), fs::canonical("/proc/self/exe").string());
  wchar_t tiny[4];
  // A buffer that is too small answers with its own size, not with the size needed as GetTempPathW
  // does; the error code tells that the path was cut.
  EXPECT_EQ(GetModuleFileNameW(nullptr, tiny, 4), 4u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  EXPECT_EQ(LoadLibraryW(L"UxTheme.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  HMODULE libc = LoadLibraryW(L"libc.so.6");
  ASSERT_NE(libc, nullptr);
  EXPECT_NE(GetProcAddress(libc, "strlen"), nullptr);
  EXPECT_EQ(GetProcAddress(libc, "NoSuchFunction"), nullptr);
  EXPECT_TRUE(FreeLibrary(libc));

  // Only the address of marker matters, as a handle value of the test's own. It is static so that
  // the address stays valid while the resolver is registered, and so that the lambda needs no
  // capture.
  static int marker;
  vantor::win::AddLibraryResolver([](LPCWSTR name) -> HMODULE {
    return _wcsicmp(name, L"RES_ONLY.dll") == 0 ? reinterpret_cast<HMODULE>(&marker) : nullptr;
  });
  HMODULE res = LoadLibraryW(L"res_only.DLL");
  EXPECT_EQ(res, reinterpret_cast<HMODULE>(&marker));
  EXPECT_EQ(GetProcAddress(res, "x"), nullptr);
  EXPECT_TRUE(FreeLibrary(res));
}

TEST(Clipboard, TextRoundTripsThroughGlobalMemory) {
  vantor::win::ResetClipboard();
  const char text[] = "1,5;H\xF6he";
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
  std::memcpy(GlobalLock(mem), text, sizeof text);
  // FALSE here means that the last lock is gone, not that the call failed.
  EXPECT_FALSE(GlobalUnlock(mem));
  // Once this succeeds the memory belongs to the clipboard, so the test does not free it.
  EXPECT_EQ(SetClipboardData(CF_TEXT, mem), mem);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // closed

  EXPECT_EQ(vantor::win::ClipboardText(), L"1,5;Höhe");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  // Only CF_TEXT was set; the wide text is derived from it. The pointer leads into clipboard
  // memory, so it is compared before EmptyClipboard.
  const auto* wide = static_cast<const wchar_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_STREQ(wide, L"1,5;Höhe");
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  const UINT rtf = RegisterClipboardFormatW(L"Rich Text Format");
  // Registered formats have numbers from 0xC000 up, and names that differ only in case share one.
  EXPECT_GE(rtf, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormatW(L"rich text format"), rtf);
  CloseClipboard();
  // GlobalFree returns null on success and the handle itself on failure, as for this made-up one.
  EXPECT_EQ(GlobalFree(reinterpret_cast<HGLOBAL>(0x10)), reinterpret_cast<HGLOBAL>(0x10));
  vantor::win::ResetClipboard();
}

TEST(Shell, CallsAreRecorded) {
  vantor::win::ClearCallLog();
  const HINSTANCE r = ShellExecuteW(nullptr, L"open", L"notepad.exe", L"C:\\tmp\\out.reb", L"C:\\",
                                    SW_SHOWNORMAL);
  // ShellExecuteW reports success by a value above 32, though the result is typed as a handle.
  EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
  HtmlHelpW(nullptr, L"C:\\help\\Vantor.chm::/project-resources/C3D_011_003.html", HH_DISPLAY_TOPIC, 0);
  HtmlHelpW(nullptr, L"C:\\help\\Vantor.chm", HH_DISPLAY_TOPIC, 0);
  OutputDebugStringW(L"trace");

  const auto shell = vantor::win::ShellExecuteCalls();
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].file, L"notepad.exe");
  EXPECT_EQ(shell[0].parameters, L"C:\\tmp\\out.reb");
  EXPECT_EQ(shell[0].directory, L"C:\\");
  const auto help = vantor::win::HtmlHelpCalls();
  ASSERT_EQ(help.size(), 2u);
  EXPECT_EQ(help[0].file, L"C:\\help\\Vantor.chm");
  EXPECT_EQ(help[0].topic, L"/project-resources/C3D_011_003.html");
  EXPECT_EQ(help[1].topic, L"");
  EXPECT_EQ(vantor::win::DebugOutput(), std::vector<std::wstring>{L"trace"});
  vantor::win::ClearCallLog();
  EXPECT_TRUE(vantor::win::HtmlHelpCalls().empty());
}

TEST(SystemInfo, LocaleColoursAndMetrics) {
  wchar_t sep[8];
  // The result counts the terminator: one character for the point and one for the end make 2.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8), 2);
  EXPECT_STREQ(sep, L".");
  ASSERT_TRUE(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L","));
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, nullptr, 0), 2);
  GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8);
  EXPECT_STREQ(sep, L",");
  SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, L".");
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
  EXPECT_EQ(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), 51);
  EXPECT_EQ(GetBValue(GetSysColor(COLOR_HIGHLIGHT)), 255);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL) + 2 * GetSystemMetrics(SM_CXEDGE), 21);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, L"standard", -1, L"STANDARD", -1), CSTR_EQUAL);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"a", -1, L"b", -1), CSTR_LESS_THAN);
  const DWORD t0 = GetTickCount();
  Sleep(2);
  // Unsigned subtraction gives the right difference even when the tick count wraps between the two
  // reads.
  EXPECT_GE(GetTickCount() - t0, 2u);
}

}  // namespace
