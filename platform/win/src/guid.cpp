/*
 * Converts GUIDs to and from their text form and gives them an order for sorted containers.
 * GuidText and ParseGuid do the work; the COM-style functions below wrap them with buffer checks
 * and result codes.
 */
#include "win/guid.h"

#include <cstring>
#include <cwchar>

#include "win/hresult.h"
#include "win/text.h"

// Orders by raw bytes, not by numeric value, which is enough for a consistent key order.
bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }

namespace vantor::win {

std::wstring GuidText(const GUID& g) {
  return Format(L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<long>(g.Data1),
                g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                g.Data4[5], g.Data4[6], g.Data4[7]);
}

// Takes 36 characters, or 38 with braces, in either letter case. The result is built in a local,
// so g stays unchanged when parsing fails.
bool ParseGuid(std::wstring_view text, GUID& g) {
  if (text.size() == 38) {
    if (text.front() != L'{' || text.back() != L'}') return false;
    text = text.substr(1, 36);
  }
  if (text.size() != 36) return false;
  auto hex = [&](std::size_t at, int digits, unsigned long long& v) {
    v = 0;
    for (int i = 0; i < digits; ++i) {
      const wchar_t c = text[at + static_cast<std::size_t>(i)];
      const int d = c >= L'0' && c <= L'9' ? c - L'0' : c >= L'a' && c <= L'f' ? c - L'a' + 10
                    : c >= L'A' && c <= L'F' ? c - L'A' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
  };
  if (text[8] != L'-' || text[13] != L'-' || text[18] != L'-' || text[23] != L'-') return false;
  unsigned long long v;
  GUID r{};
  if (!hex(0, 8, v)) return false;
  r.Data1 = static_cast<DWORD>(v);
  if (!hex(9, 4, v)) return false;
  r.Data2 = static_cast<WORD>(v);
  if (!hex(14, 4, v)) return false;
  r.Data3 = static_cast<WORD>(v);
  // Offsets of the last eight byte pairs; the step from 21 to 24 skips the dash at 23.
  const std::size_t at[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!hex(at[i], 2, v)) return false;
    r.Data4[i] = static_cast<BYTE>(v);
  }
  g = r;
  return true;
}

}  // namespace vantor::win

int StringFromGUID2(REFGUID guid, LPOLESTR buffer, int bufferChars) {
  const std::wstring t = vantor::win::GuidText(guid);
  // The text has 38 characters, so a buffer of 38 returns 0 and one of 39 is filled and returns
  // 39, counting the zero.
  if (!buffer || bufferChars <= static_cast<int>(t.size())) return 0;
  std::wmemcpy(buffer, t.c_str(), t.size() + 1);
  return static_cast<int>(t.size()) + 1;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!clsid) return E_INVALIDARG;
  // Null text succeeds with the null class ID here, whereas IIDFromString rejects it.
  if (!text) {
    *clsid = CLSID_NULL;
    return S_OK;
  }
  return vantor::win::ParseGuid(text, *clsid) ? S_OK : CO_E_CLASSSTRING;
}

HRESULT IIDFromString(LPCOLESTR text, LPIID iid) {
  if (!iid || !text) return E_INVALIDARG;
  return vantor::win::ParseGuid(text, *iid) ? S_OK : CO_E_IIDSTRING;
}
