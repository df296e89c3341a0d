/*
 * Creates, replaces, measures and frees length-prefixed strings. All allocation goes through one
 * helper, while freeing and measuring step back over the count in front of the text, so they
 * accept only null or a pointer made here.
 */
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "win/oleauto.h"

// Layout as on the host: a 32-bit byte count, then the characters and a
// terminating zero; the BSTR points at the first character.
namespace {
BSTR Allocate(const OLECHAR* text, UINT length) {
  auto* block = static_cast<unsigned char*>(
      std::malloc(sizeof(UINT) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  const UINT bytes = length * static_cast<UINT>(sizeof(OLECHAR));
  std::memcpy(block, &bytes, sizeof bytes);
  auto* s = reinterpret_cast<OLECHAR*>(block + sizeof(UINT));
  if (text) std::wmemcpy(s, text, length);
  else std::wmemset(s, L'\0', length);
  // The terminator is not part of the stored count. Text with embedded zeros therefore keeps its
  // full length.
  s[length] = L'\0';
  return s;
}
}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  return text ? Allocate(text, static_cast<UINT>(std::wcslen(text))) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) { return Allocate(text, length); }

// Null text gives an empty string here, whereas SysAllocString turns it into a null one.
INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  return SysReAllocStringLen(bstr, text, text ? static_cast<UINT>(std::wcslen(text)) : 0);
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
  if (!bstr) return FALSE;
  BSTR fresh = Allocate(text, length);  // text may point into *bstr
  // On failure the old string is still in place and still owned by the caller.
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(reinterpret_cast<unsigned char*>(bstr) - sizeof(UINT));
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  UINT bytes;
  std::memcpy(&bytes, reinterpret_cast<unsigned char*>(bstr) - sizeof(UINT), sizeof bytes);
  return bytes;
}

UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / static_cast<UINT>(sizeof(OLECHAR)); }
