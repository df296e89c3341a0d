#pragma once
// AcDbHandle: the persistent 64-bit name of an object, written as hexadecimal text.
#include <cstddef>

#include "acad/adesk.h"

class AcDbHandle {
 public:
  AcDbHandle() = default;
  AcDbHandle(Adesk::UInt64 value) : m_value(value) {}
  // From hexadecimal text (upper or lower case); invalid text gives the null handle.
  explicit AcDbHandle(const ACHAR* hexText);
  explicit AcDbHandle(const char* hexText);
  AcDbHandle(Adesk::UInt32 low, Adesk::UInt32 high)
      : m_value((Adesk::UInt64(high) << 32) | low) {}

  AcDbHandle& operator=(const ACHAR* hexText) { return *this = AcDbHandle(hexText); }
  bool isNull() const { return m_value == 0; }
  void setNull() { m_value = 0; }
  Adesk::UInt32 low() const { return Adesk::UInt32(m_value); }
  Adesk::UInt32 high() const { return Adesk::UInt32(m_value >> 32); }
  Adesk::UInt64 value() const { return m_value; }
  operator Adesk::UInt64() const { return m_value; }
  AcDbHandle& operator++() { ++m_value; return *this; }
  AcDbHandle operator+(const AcDbHandle& o) const { return AcDbHandle(m_value + o.m_value); }

  // Upper-case hexadecimal without leading zeros ("1A2F"); "0" for the null handle.
  // The buffer must hold at least 17 characters.
  bool getIntoAsciiBuffer(ACHAR* buffer, size_t bufferSize = 17) const;
  bool getIntoAsciiBuffer(char* buffer, size_t bufferSize = 17) const;

  friend bool operator==(const AcDbHandle& a, const AcDbHandle& b) { return a.m_value == b.m_value; }
  friend bool operator!=(const AcDbHandle& a, const AcDbHandle& b) { return a.m_value != b.m_value; }
  friend bool operator<(const AcDbHandle& a, const AcDbHandle& b) { return a.m_value < b.m_value; }

 private:
  Adesk::UInt64 m_value = 0;
};
