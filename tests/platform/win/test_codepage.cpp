/*
 * Checks the conversions between Windows-1252, UTF-8 and wide text, and the C runtime functions
 * for numbers and bounded copies of wide strings. The German table goes through three sets of
 * functions, the std::string pair, the Windows calls and the mbstowcs pair, which must all agree.
 * The other tests fix the edge cases: buffers that are too small, characters without a 1252 byte,
 * numbers followed by other text, and overflow. No state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "win/mfc.h"
#include "win/text_file.h"

namespace {

using vantor::win::AnsiToWide;
using vantor::win::WideToAnsi;

// The same text in both encodings, one byte for each wide character, so the two sizes are equal.
struct CodePageCase {
  std::string ansi;
  std::wstring wide;
};

// Literals are split where the next letter or digit would extend the hex escape. The fourth row
// uses bytes 80 to 9F, where Windows-1252 differs from Latin-1: 80 is U+20AC.
const CodePageCase kGerman[] = {
    {"H\xF6he", L"Höhe"},
    {"Fahrspurrand_Au\xDF" "en", L"Fahrspurrand_Außen"},
    {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", L"ÄÖÜäöüß"},
    {"\x80 \x84\x93\x96\x99", L"€ „“–™"},
    {"\xB1" "0.5 \xB0", L"±0.5 °"},
    {"", L""},
};

TEST(CodePage, GermanTextsSurviveEveryConversion) {
  for (const auto& c : kGerman) {
    EXPECT_EQ(AnsiToWide(c.ansi), c.wide);
    EXPECT_EQ(WideToAnsi(c.wide), c.ansi);

    wchar_t wbuf[64];
    // Length -1 means the source ends at its zero, and the zero is counted: "Höhe" gives 5.
    const int wn = MultiByteToWideChar(CP_ACP, 0, c.ansi.c_str(), -1, wbuf, 64);
    EXPECT_EQ(wn, static_cast<int>(c.wide.size()) + 1);
    EXPECT_EQ(std::wstring(wbuf), c.wide);
    char abuf[64];
    // Preset to TRUE, so the call itself must clear it.
    BOOL lossy = TRUE;
    const int an = WideCharToMultiByte(CP_ACP, 0, c.wide.c_str(), -1, abuf, 64, nullptr, &lossy);
    EXPECT_EQ(an, static_cast<int>(c.ansi.size()) + 1);
    EXPECT_EQ(std::string(abuf), c.ansi);
    EXPECT_FALSE(lossy);

    // A null target only asks for the length, and the zero is not counted: 4 for "Höhe", where the
    // Windows call gives 5.
    EXPECT_EQ(vantor::win::mbstowcs(nullptr, c.ansi.c_str(), 0), c.wide.size());
    EXPECT_EQ(vantor::win::mbstowcs(wbuf, c.ansi.c_str(), 64), c.wide.size());
    EXPECT_EQ(std::wstring(wbuf), c.wide);
    EXPECT_EQ(vantor::win::wcstombs(nullptr, c.wide.c_str(), 0), c.ansi.size());
    EXPECT_EQ(vantor::win::wcstombs(abuf, c.wide.c_str(), 64), c.ansi.size());
    EXPECT_EQ(std::string(abuf), c.ansi);
  }
}

TEST(CodePage, EveryByteRoundTrips) {
  std::string all;
  // Includes 81, 8D, 8F, 90 and 9D, which have no character in Windows-1252 but must still come
  // back.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(WideToAnsi(AnsiToWide(all)), all);
}

// A text file is Windows-1252 unless an editor saved it as UTF-8: marked, or
// valid UTF-8 with characters beyond ASCII. Latin-1 umlauts are no valid
// UTF-8, so a typed 1252 file is never misread.
TEST(CodePage, TextFilesAreWindows1252UnlessTheyAreUtf8) {
  const struct {
    const char* name;
    std::string bytes;
    std::wstring text;
    // Plain ASCII reports false unless a mark precedes it. In the last case C3 B6 is valid UTF-8
    // but the lone F6 is not, so the whole text is read as 1252.
    bool utf8;
  } cases[] = {
      {"ASCII", "KS 1S01", L"KS 1S01", false},
      {"Windows-1252", "S\xDC" "D5 H\xF6he", L"SÜD5 Höhe", false},
      {"UTF-8", "S\xC3\x9C" "D5 H\xC3\xB6he", L"SÜD5 Höhe", true},
      {"UTF-8 mark before ASCII", "\xEF\xBB\xBF" "KS 1", L"KS 1", true},
      {"a 1252 byte among UTF-8", "\xC3\xB6 \xF6", L"Ã¶ ö", false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected answer, so the function has to set it.
    bool utf8 = !c.utf8;
    EXPECT_EQ(vantor::win::TextFileToWide(c.bytes, &utf8), c.text) << c.name;
    EXPECT_EQ(utf8, c.utf8) << c.name;
  }
}

TEST(CodePage, HostBufferRules) {
  wchar_t small[3];
  SetLastError(0);
  // Five places are needed with the zero and only three exist, so the call returns 0 and sets the
  // error.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "H\xF6he", -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // With an explicit length of 4 no zero is added to the count.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "H\xF6he", 4, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(4711, 0, "x", 1, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  char out[16] = {};
  BOOL used = FALSE;
  // Omega has no 1252 byte: it becomes '?', or the caller's '#', and sets the flag. wcstombs below
  // fails instead of replacing it.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\x3A9z", 3, out, 16, nullptr, &used), 3);
  EXPECT_EQ(std::string(out, 3), "a?z");
  EXPECT_TRUE(used);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"a\x3A9z", 3, out, 16, "#", &used), 3);
  EXPECT_EQ(std::string(out, 3), "a#z");
  EXPECT_EQ(vantor::win::wcstombs(nullptr, L"\x3A9", 0), static_cast<std::size_t>(-1));

  // Two UTF-8 bytes for ß plus the zero make 3.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"ß", -1, out, 16, nullptr, nullptr), 3);
  EXPECT_EQ(std::string(out), "\xC3\x9F");
  wchar_t back[4];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xC3\x9F", -1, back, 4), 2);
  EXPECT_EQ(back[0], L'ß');
}

struct NumberCase {
  const wchar_t* text;
  double value;
  int integer;
};

TEST(CRuntime, LeadingNumberElseZero) {
  const NumberCase cases[] = {
      {L"12.5", 12.5, 12},   {L"  -3.25m", -3.25, -3}, {L"+7", 7, 7},        {L"1e3x", 1000, 1},
      {L".5", 0.5, 0},       {L"abc", 0, 0},           {L"", 0, 0},          {L"1,5", 1, 1},
      {L"inf", 0, 0},        {L"0x1A", 0, 0},          {L"5.", 5, 5},        {L"-", 0, 0},
      {L"3e", 3, 3},         {L"99999999999", 99999999999.0, 2147483647},
  };
  // Reading stops at the first character that doesn't fit, so "1,5" gives 1 and "3e" gives 3.
  // _wtoi knows no exponent, so "1e3x" is 1 there but 1000 for _wtof; it holds large values at the
  // int limits.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(_wtof(c.text), c.value) << c.text;
    EXPECT_EQ(_wtoi(c.text), c.integer) << c.text;
  }
  EXPECT_EQ(_wtoi(L"-99999999999"), INT_MIN);
  EXPECT_EQ(_wtoi64(L"-99999999999"), -99999999999LL);
}

TEST(CRuntime, IntegerTextAndNumberEnds) {
  wchar_t buf[40];
  // The calls share buf, but each pair copies the text into a std::wstring before the next call
  // overwrites it.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {_itow(-42, buf, 10), L"-42"},
      {_itow(255, buf, 16), L"ff"},
      {_itow(-1, buf, 16), L"ffffffff"},
      {_itow(5, buf, 2), L"101"},
      {_i64tow(-12345678901LL, buf, 10), L"-12345678901"},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
  wchar_t small[3];
  EXPECT_EQ(_itow_s(123, small, 3, 10), ERANGE);
  EXPECT_EQ(_itow_s(12, small, 3, 10), 0);
  EXPECT_STREQ(small, L"12");

  const wchar_t* text = L" 12.5m";
  wchar_t* end = nullptr;
  EXPECT_DOUBLE_EQ(vantor::win::wcstod(text, &end), 12.5);
  // One space and four characters were read. Without a number, as below, end goes back to the
  // start.
  EXPECT_EQ(end, text + 5);
  EXPECT_EQ(vantor::win::wcstod(L"m", &end), 0.0);
  EXPECT_STREQ(end, L"m");
  wchar_t upper[] = L"straße";
  EXPECT_EQ(_wcsupr_s(upper, 7), 0);
  EXPECT_STREQ(upper, L"STRAßE");
}

TEST(CRuntime, CaseInsensitiveAndBoundedCopies) {
  EXPECT_EQ(_wcsicmp(L"Straße", L"STRAßE"), 0);
  EXPECT_EQ(_wcsicmp(L"Äpfel", L"äpfel"), 0);
  // Holds only when case is ignored: by raw code 'a' (97) comes after 'B' (66).
  EXPECT_LT(_wcsicmp(L"a", L"B"), 0);
  EXPECT_EQ(_wcsnicmp(L"StandardX", L"STANDARDy", 8), 0);

  wchar_t buf[5];
  EXPECT_EQ(wcscpy_s(buf, L"abcd"), 0);
  EXPECT_STREQ(buf, L"abcd");
  // Five places hold four characters and the zero. A text that doesn't fit empties the buffer,
  // while _TRUNCATE keeps the part that fits.
  EXPECT_EQ(wcscpy_s(buf, L"abcde"), ERANGE);
  EXPECT_STREQ(buf, L"");
  EXPECT_EQ(wcsncpy_s(buf, L"abcdefg", _TRUNCATE), STRUNCATE);
  EXPECT_STREQ(buf, L"abcd");
  EXPECT_EQ(swprintf_s(buf, L"%s", L"toolong"), -1);
  EXPECT_EQ(swprintf_s(buf, L"%d%s", 1, L"ab"), 3);
  EXPECT_STREQ(buf, L"1ab");
}

}  // namespace
