// CString: the framework's wide string, over std::wstring.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

#include "win/types.h"
#include "win/vararg.h"

typedef OLECHAR* BSTR;

class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  // A MAKEINTRESOURCE value loads that string resource, as on the host.
  CString(LPCWSTR text);
  CString(LPCWSTR text, int length);
  CString(LPCSTR ansi);  // Windows-1252
  CString(LPCSTR ansi, int length);
  explicit CString(wchar_t ch, int repeat = 1);
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(LPCWSTR text);
  CString& operator=(LPCSTR ansi);
  CString& operator=(wchar_t ch);

  int GetLength() const { return static_cast<int>(s_.size()); }
  BOOL IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  LPCTSTR GetString() const { return s_.c_str(); }
  operator LPCTSTR() const { return s_.c_str(); }
  // Index GetLength() is allowed and gives the terminating zero.
  wchar_t GetAt(int index) const;
  void SetAt(int index, wchar_t ch);
  wchar_t operator[](int index) const { return GetAt(index); }

  CString& operator+=(const CString& text);
  CString& operator+=(LPCWSTR text);
  CString& operator+=(LPCSTR ansi);
  CString& operator+=(wchar_t ch);
  void Append(LPCWSTR text) { *this += text; }
  void Append(LPCWSTR text, int length);
  void AppendChar(wchar_t ch) { s_ += ch; }

  // printf-style with the host's wide rules (win/text.h); a CString
  // argument may be given for "%s" as on the host (win/vararg.h).
  template <class... Args>
  void Format(LPCWSTR format, const Args&... args) {
    FormatArgs(format, vantor::win::VarArg(args)...);
  }
  template <class... Args>
  void Format(UINT formatId, const Args&... args) {
    FormatIdArgs(formatId, vantor::win::VarArg(args)...);
  }
  template <class... Args>
  void AppendFormat(LPCWSTR format, const Args&... args) {
    AppendFormatArgs(format, vantor::win::VarArg(args)...);
  }
  void FormatV(LPCWSTR format, va_list args);
  void AppendFormatV(LPCWSTR format, va_list args);

  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(LPCWSTR charSet) const;
  CString SpanExcluding(LPCWSTR charSet) const;
  CString Tokenize(LPCWSTR tokens, int& start) const;

  int Find(wchar_t ch, int start = 0) const;
  int Find(LPCWSTR sub, int start = 0) const;
  int FindOneOf(LPCWSTR charSet) const;
  int ReverseFind(wchar_t ch) const;

  int Replace(wchar_t oldCh, wchar_t newCh);
  int Replace(LPCWSTR oldText, LPCWSTR newText);
  int Remove(wchar_t ch);
  int Insert(int index, wchar_t ch);
  int Insert(int index, LPCWSTR text);
  int Delete(int index, int count = 1);
  void Truncate(int length);

  CString& Trim();
  CString& Trim(wchar_t ch);
  CString& Trim(LPCWSTR chars);
  CString& TrimLeft();
  CString& TrimLeft(wchar_t ch);
  CString& TrimLeft(LPCWSTR chars);
  CString& TrimRight();
  CString& TrimRight(wchar_t ch);
  CString& TrimRight(LPCWSTR chars);

  // Case mapping covers the letters of Windows-1252 (win/text.h).
  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();

  int Compare(LPCWSTR text) const;
  int CompareNoCase(LPCWSTR text) const;
  int Collate(LPCWSTR text) const { return Compare(text); }
  int CollateNoCase(LPCWSTR text) const { return CompareNoCase(text); }

  // The buffer holds at least minLength characters plus a terminating zero.
  LPTSTR GetBuffer();
  LPTSTR GetBuffer(int minLength);
  LPTSTR GetBufferSetLength(int length);
  // -1: the length is that of the zero-terminated text in the buffer.
  void ReleaseBuffer(int newLength = -1);
  void ReleaseBufferSetLength(int newLength) { ReleaseBuffer(newLength); }
  void Preallocate(int length) { s_.reserve(static_cast<std::size_t>(length)); }
  void FreeExtra() { s_.shrink_to_fit(); }

  // String resources: see SetStringResourceLoader.
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE instance, UINT id);

  BSTR AllocSysString() const;

  const std::wstring& str() const { return s_; }

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, LPCWSTR b);
  friend CString operator+(LPCWSTR a, const CString& b);
  friend CString operator+(const CString& a, wchar_t b);
  friend CString operator+(wchar_t a, const CString& b);

 private:
  void FormatArgs(LPCWSTR format, ...);
  void FormatIdArgs(UINT formatId, ...);
  void AppendFormatArgs(LPCWSTR format, ...);

  std::wstring s_;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, LPCWSTR b);
bool operator<(LPCWSTR a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, LPCWSTR b);
bool operator>(LPCWSTR a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator>=(const CString& a, const CString& b);

typedef CString CStringW;

template <>
struct std::hash<CString> {
  std::size_t operator()(const CString& s) const noexcept {
    return std::hash<std::wstring>()(s.str());
  }
};

namespace vantor::win {

// Looks a string resource up for CString::LoadString: module (null = the
// current resource module), id -> text. Returns false when it is missing.
// The resource layer registers itself here; until then every lookup fails.
using StringResourceLoader = std::function<bool(HINSTANCE module, UINT id, std::wstring& text)>;
void SetStringResourceLoader(StringResourceLoader loader);
bool LoadStringResource(HINSTANCE module, UINT id, std::wstring& text);

}  // namespace vantor::win
