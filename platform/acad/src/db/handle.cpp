/*
 * Converts handles between 64-bit values and hexadecimal text, with one template each way serving
 * both wide and narrow characters.
 */
#include <cwchar>

#include "acad/dbhandle.h"

namespace {
template <class C>
Adesk::UInt64 parseHex(const C* text) {
  if (!text || !*text) return 0;
  Adesk::UInt64 v = 0;
  int digits = 0;
  for (const C* p = text; *p; ++p) {
    int d;
    if (*p >= '0' && *p <= '9') d = *p - '0';
    else if (*p >= 'a' && *p <= 'f') d = *p - 'a' + 10;
    else if (*p >= 'A' && *p <= 'F') d = *p - 'A' + 10;
    else return 0;
    // A seventeenth digit makes the whole text 0, as a wrong character does; leading zeros count
    // as digits.
    if (++digits > 16) return 0;
    v = (v << 4) | Adesk::UInt64(d);
  }
  return v;
}

template <class C>
bool toHex(Adesk::UInt64 v, C* buffer, size_t size) {
  C tmp[17];
  int n = 0;
  // Digits come out lowest first and are reversed below: 26 gives A, then 1, hence "1A". Running
  // at least once makes 0 into "0".
  do {
    int d = int(v & 15);
    tmp[n++] = C(d < 10 ? '0' + d : 'A' + d - 10);
    v >>= 4;
  } while (v);
  if (!buffer || size < size_t(n) + 1) return false;
  for (int i = 0; i < n; ++i) buffer[i] = tmp[n - 1 - i];
  buffer[n] = 0;
  return true;
}
}  // namespace

AcDbHandle::AcDbHandle(const ACHAR* hexText) : m_value(parseHex(hexText)) {}
AcDbHandle::AcDbHandle(const char* hexText) : m_value(parseHex(hexText)) {}
bool AcDbHandle::getIntoAsciiBuffer(ACHAR* buffer, size_t bufferSize) const {
  return toHex(m_value, buffer, bufferSize);
}
bool AcDbHandle::getIntoAsciiBuffer(char* buffer, size_t bufferSize) const {
  return toHex(m_value, buffer, bufferSize);
}
