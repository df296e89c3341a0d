// GUIDs (interface and class ids) and the interface-id trait behind
// __uuidof.
#pragma once

#include <string>

#include "win/types.h"

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}
constexpr bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
// Orders GUIDs so they can key a std::map.
bool operator<(const GUID& a, const GUID& b);

#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))
#define IsEqualCLSID(a, b) ((a) == (b))
#define InlineIsEqualGUID(a, b) ((a) == (b))

#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
  inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

namespace vantor::win {

namespace detail {
constexpr int HexDigit(char c) {
  return c >= '0' && c <= '9'   ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : throw "not a hexadecimal digit";
}
constexpr unsigned long long HexField(const char* s, int digits) {
  unsigned long long v = 0;
  for (int i = 0; i < digits; ++i) v = v * 16 + static_cast<unsigned>(HexDigit(s[i]));
  return v;
}
}  // namespace detail

// A GUID from its registry text, with or without braces:
//   constexpr IID IID_IFoo = Guid("{2959C1CC-8577-4EDB-ADDC-6EBBAB147926}");
template <std::size_t N>
constexpr GUID Guid(const char (&text)[N]) {
  static_assert(N == 37 || N == 39, "GUID text has the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}");
  const char* s = text + (N == 39 ? 1 : 0);
  GUID g{};
  g.Data1 = static_cast<DWORD>(detail::HexField(s, 8));
  g.Data2 = static_cast<WORD>(detail::HexField(s + 9, 4));
  g.Data3 = static_cast<WORD>(detail::HexField(s + 14, 4));
  g.Data4[0] = static_cast<BYTE>(detail::HexField(s + 19, 2));
  g.Data4[1] = static_cast<BYTE>(detail::HexField(s + 21, 2));
  for (int i = 0; i < 6; ++i) g.Data4[2 + i] = static_cast<BYTE>(detail::HexField(s + 24 + 2 * i, 2));
  return g;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case, as the host writes it.
std::wstring GuidText(const GUID& g);
// Parses the text form (braces optional, case ignored); false when malformed.
bool ParseGuid(std::wstring_view text, GUID& g);

// The id of an interface or class type, as __uuidof gives it. Declare with
// VANTOR_UUID(IFoo, "{...}") at global scope after the type.
template <class T>
struct Uuid;

}  // namespace vantor::win

#define VANTOR_UUID(type, text)                         \
  template <>                                           \
  struct vantor::win::Uuid<type> {                      \
    static constexpr GUID value = vantor::win::Guid(text); \
  }

#define __uuidof(type) (::vantor::win::Uuid<type>::value)

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;
inline constexpr CLSID CLSID_NULL = GUID_NULL;

// Text <-> GUID, host shapes. StringFromGUID2 returns the characters
// written including the zero, 0 when the buffer is too small.
int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferChars);
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, LPIID iid);
