/*
 * Answers Windows system queries with fixed values and the host's clocks. Colours, metrics and
 * language identifiers are constants. Locale values start from a built-in table that
 * SetLocaleInfoW can change for the running process, with GetLocaleInfoW reading the same table
 * under one mutex. The string comparisons all run through CompareStringW, and the two wall-clock
 * calls share CurrentTime.
 */
#include "win/system.h"

#include <chrono>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

#include "win/error.h"
#include "win/text.h"

namespace {

// Guards the map behind LocaleValues; hold it for as long as an iterator or reference into the map
// is in use.
std::mutex localeMutex;

// Built on the first call, so it is ready whenever it is first needed. Keys carry no flag bits, so
// look them up through Plain.
std::map<LCTYPE, std::wstring>& LocaleValues() {
  static std::map<LCTYPE, std::wstring> values = {
      {LOCALE_SLIST, L","},          {LOCALE_SDECIMAL, L"."},
      {LOCALE_STHOUSAND, L","},      {LOCALE_SGROUPING, L"3;0"},
      {LOCALE_IDIGITS, L"2"},        {LOCALE_SNEGATIVESIGN, L"-"},
      {LOCALE_SPOSITIVESIGN, L""},   {LOCALE_SSHORTDATE, L"dd.MM.yyyy"},
      {LOCALE_STIMEFORMAT, L"HH:mm:ss"}, {LOCALE_SENGLANGUAGE, L"German"},
      {LOCALE_SABBREVLANGNAME, L"DEU"}, {LOCALE_IDEFAULTANSICODEPAGE, L"1252"},
      {LOCALE_ILANGUAGE, L"0407"},   {LOCALE_SNAME, L"de-DE"},
  };
  return values;
}

// Flags that may accompany an LCTYPE (LOCALE_NOUSEROVERRIDE, LOCALE_RETURN_NUMBER, ...).
LCTYPE Plain(LCTYPE type) { return type & 0x0000FFFF; }

// tm counts years from 1900 and months from 0: tm_year 124 and tm_mon 0 become 2024 and 1.
// Weekdays start with Sunday as 0 on both sides and need no shift.
void FillTime(const std::tm& t, long millis, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(t.tm_year + 1900);
  out->wMonth = static_cast<WORD>(t.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(t.tm_wday);
  out->wDay = static_cast<WORD>(t.tm_mday);
  out->wHour = static_cast<WORD>(t.tm_hour);
  out->wMinute = static_cast<WORD>(t.tm_min);
  out->wSecond = static_cast<WORD>(t.tm_sec);
  out->wMilliseconds = static_cast<WORD>(millis);
}

template <bool Local>
void CurrentTime(SYSTEMTIME* out) {
  if (!out) return;
  // Seconds and milliseconds come from one reading, so they belong together: 12.345 s after the
  // epoch gives secs 12 and millis 345.
  const auto now = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(now);
  const long millis = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm t{};
  if (Local) localtime_r(&secs, &t);
  else gmtime_r(&secs, &t);
  FillTime(t, millis, out);
}

}  // namespace

// An index without a case gives 0, the same as black, so the result does not tell an unknown index
// from a black colour.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER: return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT: return RGB(51, 153, 255);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(67, 78, 84);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT: return RGB(51, 153, 255);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    default: return 0;
  }
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    // The screen height less the 23 of SM_CYCAPTION, which is 1057; change them together.
    case SM_CYFULLSCREEN: return 1080 - 23;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXSIZE: case SM_CYSIZE: return 22;
    case SM_CXMIN: return 132;
    case SM_CYMIN: return 38;
    case SM_CXMINTRACK: return 132;
    case SM_CYMINTRACK: return 38;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CMONITORS: return 1;
    default: return 0;
  }
}

// Returns the length including the terminator, so L"de-DE" needs 6, or 0 on failure. A dataChars
// of 0 only asks for that length; a negative or too small one fails and writes nothing. The LCID
// plays no part.
int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR data, int dataChars) {
  std::wstring value;
  {
    std::lock_guard lock(localeMutex);
    const auto it = LocaleValues().find(Plain(type));
    if (it == LocaleValues().end()) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    value = it->second;
  }
  const int needed = static_cast<int>(value.size()) + 1;
  if (dataChars == 0) return needed;
  if (!data || dataChars < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(data, value.c_str(), value.size() + 1);
  return needed;
}

BOOL SetLocaleInfoW(LCID, LCTYPE type, LPCWSTR data) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(localeMutex);
  // Adds a type the table lacks as well as replacing one it has.
  LocaleValues()[Plain(type)] = data;
  return TRUE;
}

LCID GetUserDefaultLCID() { return 0x0407; }
LCID GetSystemDefaultLCID() { return 0x0407; }
LANGID GetUserDefaultLangID() { return 0x0407; }
LANGID GetSystemDefaultLangID() { return 0x0407; }
LANGID GetUserDefaultUILanguage() { return 0x0407; }

// Compares code by code, without language rules: 'Z' (0x5A) comes before '_' (0x5F), but after it
// with NORM_IGNORECASE, as CompareNoCase folds it to 'z' (0x7A). A negative count means the text
// runs to its terminator. Other flags have no effect.
int CompareStringW(LCID, DWORD flags, LPCWSTR a, int aChars, LPCWSTR b, int bChars) {
  if (!a || !b) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::wstring_view x(a, aChars < 0 ? std::wcslen(a) : static_cast<std::size_t>(aChars));
  const std::wstring_view y(b, bChars < 0 ? std::wcslen(b) : static_cast<std::size_t>(bChars));
  const int r = (flags & NORM_IGNORECASE) ? vantor::win::CompareNoCase(x, y) : x.compare(y);
  return r < 0 ? CSTR_LESS_THAN : r > 0 ? CSTR_GREATER_THAN : CSTR_EQUAL;
}

// Null counts as empty text, so CompareStringW's failure result cannot occur here. Its 1, 2 or 3
// becomes -1, 0 or 1.
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a ? a : L"", -1, b ? b : L"", -1) - 2;
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  return CompareStringW(LOCALE_USER_DEFAULT, 0, a ? a : L"", -1, b ? b : L"", -1) - 2;
}

int lstrlenW(LPCWSTR text) { return text ? static_cast<int>(std::wcslen(text)) : 0; }

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Taken from the steady clock, so setting the system time does not move it; only differences
// between readings mean something.
ULONGLONG GetTickCount64() {
  return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
}

// Keeps the low 32 bits and so wraps after about 49.7 days. An unsigned difference of two readings
// stays right across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

void GetLocalTime(SYSTEMTIME* time) { CurrentTime<true>(time); }
void GetSystemTime(SYSTEMTIME* time) { CurrentTime<false>(time); }
