/*
 * Implements the MFC-style CString over a std::wstring, s_, with int lengths and positions at its
 * surface. Narrow text is widened through AnsiToWide on the way in, and formatting goes through
 * the shared FormatV. Substring calls clamp their ranges, while GetAt, SetAt, Truncate and
 * Tokenize throw on a bad position. String resources come from a single loader for the whole
 * process, which must be set before any text can be loaded by id. Direct writes go through
 * GetBuffer and must be closed with ReleaseBuffer.
 */
#include "win/cstring.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "win/cobject.h"
#include "win/codepage.h"
#include "win/oleauto.h"
#include "win/text.h"

namespace vantor::win {
namespace {
StringResourceLoader& Loader() {
  // Built on first use, so it can be set from the start-up code of another source file.
  static StringResourceLoader loader;
  return loader;
}
}  // namespace

void SetStringResourceLoader(StringResourceLoader loader) { Loader() = std::move(loader); }

bool LoadStringResource(HINSTANCE module, UINT id, std::wstring& text) {
  // With no loader set, the load simply fails.
  return Loader() && Loader()(module, id, text);
}

}  // namespace vantor::win

using namespace vantor::win;

namespace {

bool IsSpace(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }

// The test for zero is needed because wcschr also finds the terminator, which would put a zero
// character in every set.
bool InSet(wchar_t ch, LPCWSTR set) { return set && ch && std::wcschr(set, ch) != nullptr; }

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

CString::CString(LPCWSTR text) {
  // A pointer value in the resource id range is an id and not an address, so it must not be read
  // as text. If the load fails, the string stays empty.
  if (text && IS_INTRESOURCE(text)) LoadString(static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)));
  else if (text) s_ = text;
}

CString::CString(LPCWSTR text, int length) {
  // Takes exactly length characters, zeros included, and doesn't look for a terminator.
  if (text && length > 0) s_.assign(text, static_cast<std::size_t>(length));
}

CString::CString(LPCSTR ansi) {
  if (ansi) s_ = AnsiToWide(ansi);
}

CString::CString(LPCSTR ansi, int length) {
  if (ansi && length > 0) s_ = AnsiToWide(std::string_view(ansi, static_cast<std::size_t>(length)));
}

CString::CString(wchar_t ch, int repeat) {
  if (repeat > 0) s_.assign(static_cast<std::size_t>(repeat), ch);
}

CString& CString::operator=(LPCWSTR text) {
  if (!text) s_.clear();
  else if (text < s_.data() || text > s_.data() + s_.size()) s_ = text;
  else s_ = std::wstring(text);  // a pointer into this string
  return *this;
}

CString& CString::operator=(LPCSTR ansi) {
  s_ = ansi ? AnsiToWide(ansi) : std::wstring();
  return *this;
}

CString& CString::operator=(wchar_t ch) {
  s_.assign(1, ch);
  return *this;
}

wchar_t CString::GetAt(int index) const {
  // The index may equal the length and then reads the terminating zero; SetAt doesn't allow that
  // position.
  if (index < 0 || index > GetLength()) AfxThrowInvalidArgException();
  return s_.c_str()[index];
}

void CString::SetAt(int index, wchar_t ch) {
  if (index < 0 || index >= GetLength()) AfxThrowInvalidArgException();
  s_[static_cast<std::size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& text) {
  s_ += text.s_;
  return *this;
}

CString& CString::operator+=(LPCWSTR text) {
  // Copies first, so text may point into this very string.
  if (text) s_ += std::wstring(text);
  return *this;
}

CString& CString::operator+=(LPCSTR ansi) {
  if (ansi) s_ += AnsiToWide(ansi);
  return *this;
}

CString& CString::operator+=(wchar_t ch) {
  s_ += ch;
  return *this;
}

void CString::Append(LPCWSTR text, int length) {
  if (text && length > 0) s_.append(std::wstring(text, static_cast<std::size_t>(length)));
}

void CString::FormatArgs(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::FormatIdArgs(UINT formatId, ...) {
  std::wstring format;
  // A missing format leaves an empty string, not the old text.
  if (!LoadStringResource(nullptr, formatId, format)) {
    s_.clear();
    return;
  }
  va_list args;
  va_start(args, formatId);
  FormatV(format.c_str(), args);
  va_end(args);
}

void CString::FormatV(LPCWSTR format, va_list args) { s_ = vantor::win::FormatV(format, args); }

void CString::AppendFormatArgs(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

// The new part is complete before s_ changes, so the arguments may point into this string.
void CString::AppendFormatV(LPCWSTR format, va_list args) { s_ += vantor::win::FormatV(format, args); }

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // Start first, then count, since the room left depends on the start: Mid(4, 10) of "abcdef"
  // becomes start 4, count 2 and gives "ef".
  first = Clamp(first, 0, GetLength());
  count = Clamp(count, 0, GetLength() - first);
  return CString(s_.data() + first, count);
}

CString CString::Left(int count) const { return CString(s_.data(), Clamp(count, 0, GetLength())); }

CString CString::Right(int count) const {
  count = Clamp(count, 0, GetLength());
  return CString(s_.data() + GetLength() - count, count);
}

CString CString::SpanIncluding(LPCWSTR charSet) const {
  int n = 0;
  while (n < GetLength() && InSet(s_[static_cast<std::size_t>(n)], charSet)) ++n;
  return Left(n);
}

CString CString::SpanExcluding(LPCWSTR charSet) const {
  int n = 0;
  while (n < GetLength() && !InSet(s_[static_cast<std::size_t>(n)], charSet)) ++n;
  return Left(n);
}

// Skips leading separators, returns the run up to the next one and moves start behind it. For
// "a,,b" with "," and start 0 it returns "a" (start 2), then "b" (start 5), then an empty string
// with start -1. The caller must stop at -1, as a further call with it throws.
CString CString::Tokenize(LPCWSTR tokens, int& start) const {
  if (start < 0) AfxThrowInvalidArgException();
  if (!tokens || !*tokens) {
    // The host would return the rest forever; end after it instead.
    if (start < GetLength()) {
      CString rest = Mid(start);
      start = GetLength();
      return rest;
    }
  } else {
    int pos = start;
    while (pos < GetLength() && InSet(s_[static_cast<std::size_t>(pos)], tokens)) ++pos;
    if (pos < GetLength()) {
      int end = pos;
      while (end < GetLength() && !InSet(s_[static_cast<std::size_t>(end)], tokens)) ++end;
      start = end + 1;
      return Mid(pos, end - pos);
    }
  }
  start = -1;
  return CString();
}

int CString::Find(wchar_t ch, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  const auto pos = s_.find(ch, static_cast<std::size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(LPCWSTR sub, int start) const {
  // Unlike the search for one character, start may equal the length here, so an empty sub is found
  // at the very end.
  if (!sub || start < 0 || start > GetLength()) return -1;
  const auto pos = s_.find(sub, static_cast<std::size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::FindOneOf(LPCWSTR charSet) const {
  if (!charSet) return -1;
  const auto pos = s_.find_first_of(charSet);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t ch) const {
  const auto pos = s_.rfind(ch);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
  int n = 0;
  if (oldCh == newCh) return 0;
  for (wchar_t& c : s_)
    if (c == oldCh) {
      c = newCh;
      ++n;
    }
  return n;
}

// Builds the result aside and goes on behind each match, so inserted text is not searched again.
// Replacing "aa" by "b" in "aaa" gives "ba" and returns 1. Without a match s_ is left alone.
int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
  if (!oldText || !*oldText) return 0;
  const std::wstring from(oldText);
  const std::wstring to(newText ? newText : L"");
  std::wstring out;
  int n = 0;
  std::size_t pos = 0;
  for (;;) {
    const auto hit = s_.find(from, pos);
    if (hit == std::wstring::npos) break;
    out.append(s_, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    ++n;
  }
  if (n) {
    out.append(s_, pos, std::wstring::npos);
    s_ = std::move(out);
  }
  return n;
}

int CString::Remove(wchar_t ch) {
  const auto before = s_.size();
  s_.erase(std::remove(s_.begin(), s_.end(), ch), s_.end());
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, wchar_t ch) {
  index = Clamp(index, 0, GetLength());
  s_.insert(static_cast<std::size_t>(index), 1, ch);
  return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
  index = Clamp(index, 0, GetLength());
  // The copy lets text point into this string, whose characters move during the insertion.
  if (text) s_.insert(static_cast<std::size_t>(index), std::wstring(text));
  return GetLength();
}

int CString::Delete(int index, int count) {
  index = index < 0 ? 0 : index;
  // Comparing count with the room left avoids adding it to index, which could overflow for a count
  // like INT_MAX.
  if (count > 0 && index < GetLength())
    s_.erase(static_cast<std::size_t>(index),
             static_cast<std::size_t>(std::min(count, GetLength() - index)));
  return GetLength();
}

void CString::Truncate(int length) {
  if (length < 0 || length > GetLength()) AfxThrowInvalidArgException();
  s_.resize(static_cast<std::size_t>(length));
}

// The right end goes first, so TrimLeft has fewer characters to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(LPCWSTR chars) { return TrimRight(chars).TrimLeft(chars); }

CString& CString::TrimLeft() {
  std::size_t n = 0;
  while (n < s_.size() && IsSpace(s_[n])) ++n;
  s_.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(wchar_t ch) {
  std::size_t n = 0;
  while (n < s_.size() && s_[n] == ch) ++n;
  s_.erase(0, n);
  return *this;
}

CString& CString::TrimLeft(LPCWSTR chars) {
  std::size_t n = 0;
  while (n < s_.size() && InSet(s_[n], chars)) ++n;
  s_.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!s_.empty() && IsSpace(s_.back())) s_.pop_back();
  return *this;
}

CString& CString::TrimRight(wchar_t ch) {
  while (!s_.empty() && s_.back() == ch) s_.pop_back();
  return *this;
}

CString& CString::TrimRight(LPCWSTR chars) {
  while (!s_.empty() && InSet(s_.back(), chars)) s_.pop_back();
  return *this;
}

CString& CString::MakeUpper() {
  vantor::win::MakeUpper(s_);
  return *this;
}

CString& CString::MakeLower() {
  vantor::win::MakeLower(s_);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

int CString::Compare(LPCWSTR text) const {
  // Compares up to the first zero character and treats null as empty; the result is brought down
  // to -1, 0 or 1.
  const int r = std::wcscmp(s_.c_str(), text ? text : L"");
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

int CString::CompareNoCase(LPCWSTR text) const {
  return vantor::win::CompareNoCase(s_, text ? text : L"");
}

LPTSTR CString::GetBuffer() { return s_.data(); }

// Grows the string with zeros, and GetLength counts them until ReleaseBuffer is called. The
// pointer holds only until the string is next changed.
LPTSTR CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) s_.resize(static_cast<std::size_t>(minLength), L'\0');
  return s_.data();
}

// Also shortens, and a negative length counts as 0.
LPTSTR CString::GetBufferSetLength(int length) {
  s_.resize(static_cast<std::size_t>(length < 0 ? 0 : length), L'\0');
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means "up to the first zero": after GetBuffer(10) and writing "hello", the
  // length goes from 10 back to 5. A given length can't exceed the current one, so this call never
  // grows the string.
  if (newLength < 0) newLength = static_cast<int>(wcsnlen(s_.c_str(), s_.size()));
  s_.resize(static_cast<std::size_t>(std::min(newLength, GetLength())));
}

BOOL CString::LoadString(UINT id) { return LoadString(nullptr, id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
  std::wstring text;
  // Loads into a separate string, so a failed load keeps the old text.
  if (!LoadStringResource(instance, id, text)) return FALSE;
  s_ = std::move(text);
  return TRUE;
}

BSTR CString::AllocSysString() const {
  // Passes the length, so embedded zeros are copied too. The caller owns the result and frees it
  // with SysFreeString.
  return SysAllocStringLen(s_.data(), static_cast<UINT>(s_.size()));
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, LPCWSTR b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(LPCWSTR a, const CString& b) {
  // A null a starts as an empty string, so the result is just b.
  CString r(a);
  r += b;
  return r;
}

CString operator+(const CString& a, wchar_t b) {
  CString r(a);
  r += b;
  return r;
}

CString operator+(wchar_t a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}

bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
bool operator<(const CString& a, LPCWSTR b) { return a.Compare(b) < 0; }
// With the plain text on the left the operands are swapped and the test is turned round: a < b is
// asked as b > a.
bool operator<(LPCWSTR a, const CString& b) { return b.Compare(a) > 0; }
bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
bool operator>(const CString& a, LPCWSTR b) { return a.Compare(b) > 0; }
bool operator>(LPCWSTR a, const CString& b) { return b.Compare(a) < 0; }
bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }
