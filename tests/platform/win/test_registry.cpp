/*
 * Exercises the registry calls against a registry filled from .reg text. The fixture resets it,
 * loads host.reg and resets it again after the test, because the content is shared state that
 * would otherwise leak into other tests. ReadString opens, queries and closes a key as a caller
 * would; other tests use the handles directly to check sizes, enumeration, creation and deletion.
 * The last test feeds faulty text straight to the loader and checks the messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/mfc.h"

namespace {

using vantor::win::LoadRegistryFile;
using vantor::win::LoadRegistryText;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vantor::win::ResetRegistry();
    std::string error;
    ASSERT_TRUE(LoadRegistryFile(VANTOR_TEST_DIR "/data/host.reg", &error)) << error;
  }
  void TearDown() override { vantor::win::ResetRegistry(); }

  // The read-a-string helper the plug-ins build on the host API.
  static bool ReadString(HKEY root, LPCWSTR subKey, LPCWSTR value, std::wstring& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD type = 0, bytes = 0;
    bool ok = RegQueryValueExW(key, value, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS &&
              type == REG_SZ;
    if (ok) {
      // The extra zeroed element ends the text even if the stored data has no terminator. bytes
      // still holds the size from the first query and serves as the capacity for the second.
      std::vector<wchar_t> buf(bytes / sizeof(wchar_t) + 1);
      ok = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(buf.data()),
                            &bytes) == ERROR_SUCCESS;
      out = buf.data();
    }
    // Reached on success and failure alike once the key is open, so the handle does not leak.
    RegCloseKey(key);
    return ok;
  }
};

TEST_F(RegistryTest, ReadsStringsFromTheConfigurationFile) {
  struct Case {
    LPCWSTR subKey;
    LPCWSTR value;
    bool found;
    const wchar_t* expected;
  };
  // Key and value names match without regard to case, and a null or empty value name reads the
  // key's default value.
  const Case cases[] = {
      {L"Software\\HostVendor\\Host\\R18.1", L"CurVer", true, L"HOST-9001:407"},
      {L"software\\hostvendor\\host\\r18.1", L"curver", true, L"HOST-9001:407"},
      {L"Software\\HostVendor\\Host\\R18.1", nullptr, true, L"Straße \"quoted\" C:\\x"},
      {L"Software\\HostVendor\\Host\\R18.1\\Profiles", L"", true, L"<<Unnamed Profile>>"},
      {L"Software\\HostVendor\\Host\\R18.1", L"Count", false, L""},  // a DWORD, not text
      {L"Software\\HostVendor\\Host\\R18.1", L"Missing", false, L""},
      {L"Software\\Nobody", L"CurVer", false, L""},
  };
  for (const auto& c : cases) {
    std::wstring out;
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, c.subKey, c.value, out), c.found) << c.subKey;
    if (c.found) {
      EXPECT_EQ(out, c.expected);
    }
  }
}

TEST_F(RegistryTest, SizeRulesOfQueries) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\HostVendor\\Host\\R18.1", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD type = 0, bytes = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"CurVer", nullptr, &type, nullptr, &bytes), ERROR_SUCCESS);
  // Sizes are in bytes and include the terminator: HOST-9001:407 has 13 characters, plus one.
  EXPECT_EQ(bytes, (13 + 1) * sizeof(wchar_t));
  wchar_t small[4];
  bytes = sizeof small;
  // Four characters are too few, so the call fails but still reports the full size needed, which
  // lets a caller allocate and try again.
  EXPECT_EQ(RegQueryValueExW(key, L"CurVer", nullptr, &type, reinterpret_cast<LPBYTE>(small), &bytes),
            ERROR_MORE_DATA);
  EXPECT_EQ(bytes, (13 + 1) * sizeof(wchar_t));
  DWORD count = 0;
  // bytes is both input and output and now holds the size of CurVer, so it must be set again
  // before the next query.
  bytes = sizeof count;
  EXPECT_EQ(RegQueryValueExW(key, L"Count", nullptr, &type, reinterpret_cast<LPBYTE>(&count), &bytes),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  // The first close made the handle invalid, and a second one is reported as an error.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, EnumeratesValuesInFileOrderAndKeysByName) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER,
                          L"Software\\HostVendor\\Host\\R18.1\\Profiles\\<<Unnamed Profile>>\\"
                          L"Preferences\\NetworkUi",
                          0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &maxName,
                             &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, 4u);
  // The longest name is counted in characters without its terminator, unlike data sizes, which are
  // in bytes.
  EXPECT_EQ(maxName, 8u);
  std::vector<std::wstring> catalogs;
  for (DWORD i = 0;; ++i) {
    wchar_t name[16383];
    DWORD nameChars = 16383, type = 0, bytes = 0;
    // The null data pointer asks for name, type and size; the data follows in a second call with
    // the same index.
    const LONG r = RegEnumValueW(key, i, name, &nameChars, nullptr, &type, nullptr, &bytes);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    if (type != REG_SZ) continue;
    std::vector<wchar_t> data(bytes / sizeof(wchar_t));
    // The first call replaced the capacity with the length of the name, which would leave no room
    // for the terminator.
    nameChars = 16383;
    ASSERT_EQ(RegEnumValueW(key, i, name, &nameChars, nullptr, &type,
                            reinterpret_cast<LPBYTE>(data.data()), &bytes),
              ERROR_SUCCESS);
    if (std::wstring(data.data()).find(L"Pipes Catalog") != std::wstring::npos)
      catalogs.push_back(data.data());
  }
  // The order follows the index, so this also checks that values come in the order of the file.
  EXPECT_EQ(catalogs, (std::vector<std::wstring>{L"C:\\Pipes Catalog\\Metric", L"D:\\Pipes Catalog\\Imperial"}));
  RegCloseKey(key);

  // Loading adds to what is there: the profile from host.reg is still listed next to Alpha. HKCU
  // is accepted as the short form of HKEY_CURRENT_USER.
  ASSERT_TRUE(LoadRegistryText("[HKCU\\Software\\HostVendor\\Host\\R18.1\\Profiles\\Alpha]\n"));
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\HostVendor\\Host\\R18.1\\Profiles", 0, KEY_READ,
                          &key),
            ERROR_SUCCESS);
  std::vector<std::wstring> subkeys;
  wchar_t name[64];
  for (DWORD i = 0;; ++i) {
    // Set anew on each pass, because the call overwrites it with the length of the name it
    // returned.
    DWORD chars = 64;
    if (RegEnumKeyExW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.push_back(name);
  }
  EXPECT_EQ(subkeys, (std::vector<std::wstring>{L"<<Unnamed Profile>>", L"Alpha"}));
  RegCloseKey(key);
}

TEST_F(RegistryTest, WritesCreateKeysAndReplaceValues) {
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Vantor\\Test", 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  const std::wstring text = L"Höhe";
  ASSERT_EQ(RegSetValueExW(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  std::wstring out;
  EXPECT_TRUE(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Vantor\\Test", L"NAME", out));
  EXPECT_EQ(out, L"Höhe");
  // A key that still has subkeys cannot be deleted, so Test must go first. The refusal also shows
  // that creating Test created Vantor above it.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Vantor"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Software\\Vantor\\Test"), ERROR_SUCCESS);
  EXPECT_FALSE(ReadString(HKEY_LOCAL_MACHINE, L"Software\\Vantor\\Test", L"Name", out));
}

TEST(RegistryText, BadLinesAreReportedWithTheirNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"\"x\"=\"1\"\n", "line 1: value outside a key"},
      {"[HKEY_NOWHERE\\a]\n", "line 1: unknown root key"},
      {"[HKCU\\a]\n\"x\"=hex:01\n", "line 2: unsupported value type"},
      {"[HKCU\\a]\n\"x\"=dword:1234567890\n", "line 2: bad dword"},
      {"[HKCU\\a]\n\"x\"=\"open\n", "line 2: bad string value"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(LoadRegistryText(text, &error)) << text;
    // The message is searched for within the error, so the loader may put other text around it.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  // This test has no fixture, so it must clear the registry itself.
  vantor::win::ResetRegistry();
}

}  // namespace
