/*
 * Turns values into filed form and back. The binary filer passes raw bytes through readBytes and
 * writeBytes, while the DXF filer breaks points, handles, ids and angles down to string and double
 * writes under group codes. Binary data carries no type marks, so reads must repeat the order and
 * types of the writes. The memory filer keeps one byte vector and a read position, and its status
 * sticks after the first failure, which is why composite calls can return just their last result.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "acad/dbfiler.h"
#include "internal.h"
#include "../ent/filing.h"

// Binary filer: fixed-size little-endian values, texts as length and UTF-32 units.
#define DWG_RW(NAME, TYPE)                                                        \
  Acad::ErrorStatus AcDbDwgFiler::read##NAME(TYPE* v) { return readBytes(v, sizeof(TYPE)); } \
  Acad::ErrorStatus AcDbDwgFiler::write##NAME(TYPE v) { return writeBytes(&v, sizeof(TYPE)); }
DWG_RW(Bool, Adesk::Boolean)
DWG_RW(Int8, Adesk::Int8)
DWG_RW(Int16, Adesk::Int16)
DWG_RW(Int32, Adesk::Int32)
DWG_RW(Int64, Adesk::Int64)
DWG_RW(UInt8, Adesk::UInt8)
DWG_RW(UInt16, Adesk::UInt16)
DWG_RW(UInt32, Adesk::UInt32)
DWG_RW(UInt64, Adesk::UInt64)
DWG_RW(Double, double)
#undef DWG_RW

Acad::ErrorStatus AcDbDwgFiler::readPoint2d(AcGePoint2d* v) { readDouble(&v->x); return readDouble(&v->y); }
Acad::ErrorStatus AcDbDwgFiler::readPoint3d(AcGePoint3d* v) {
  readDouble(&v->x); readDouble(&v->y); return readDouble(&v->z);
}
Acad::ErrorStatus AcDbDwgFiler::readVector2d(AcGeVector2d* v) { readDouble(&v->x); return readDouble(&v->y); }
Acad::ErrorStatus AcDbDwgFiler::readVector3d(AcGeVector3d* v) {
  readDouble(&v->x); readDouble(&v->y); return readDouble(&v->z);
}
Acad::ErrorStatus AcDbDwgFiler::writePoint2d(const AcGePoint2d& v) { writeDouble(v.x); return writeDouble(v.y); }
Acad::ErrorStatus AcDbDwgFiler::writePoint3d(const AcGePoint3d& v) {
  writeDouble(v.x); writeDouble(v.y); return writeDouble(v.z);
}
Acad::ErrorStatus AcDbDwgFiler::writeVector2d(const AcGeVector2d& v) { writeDouble(v.x); return writeDouble(v.y); }
Acad::ErrorStatus AcDbDwgFiler::writeVector3d(const AcGeVector3d& v) {
  writeDouble(v.x); writeDouble(v.y); return writeDouble(v.z);
}
Acad::ErrorStatus AcDbDwgFiler::readHandle(AcDbHandle* v) {
  // Starts at 0 because a filer that has already failed returns without touching the buffer; the
  // caller then gets handle 0.
  Adesk::UInt64 h = 0;
  Acad::ErrorStatus es = readUInt64(&h);
  *v = AcDbHandle(h);
  return es;
}
Acad::ErrorStatus AcDbDwgFiler::writeHandle(const AcDbHandle& v) { return writeUInt64(v.value()); }
Acad::ErrorStatus AcDbDwgFiler::readAddress(void** v) { return readBytes(v, sizeof(void*)); }
// Takes the address of the parameter, so the pointer itself is filed and not what it points at.
Acad::ErrorStatus AcDbDwgFiler::writeAddress(const void* v) { return writeBytes(&v, sizeof(void*)); }

Acad::ErrorStatus AcDbDwgFiler::readString(std::wstring& v) {
  Adesk::UInt32 n = 0;
  // Leaves before the resize, so v keeps its old text when the length cannot be read.
  if (readUInt32(&n) != Acad::eOk) return filerStatus();
  v.resize(n);
  return readBytes(v.data(), n * sizeof(ACHAR));
}
Acad::ErrorStatus AcDbDwgFiler::readString(ACHAR** v) {
  std::wstring s;
  Acad::ErrorStatus es = readString(s);
  *v = vantor::db::heapCopy(s);
  return es;
}
Acad::ErrorStatus AcDbDwgFiler::writeString(const ACHAR* v) {
  // Null is filed as length 0 and reads back as empty text. No terminator is filed: "AB" becomes
  // the count 2 and then two characters.
  Adesk::UInt32 n = v ? Adesk::UInt32(std::wcslen(v)) : 0;
  writeUInt32(n);
  return writeBytes(v ? v : L"", n * sizeof(ACHAR));
}

// Ids are filed as stub pointers: meaningful only within the session, as undo needs.
static Acad::ErrorStatus readId(AcDbDwgFiler* f, AcDbObjectId* id) {
  // Stays 0, a null stub, when the filer had failed before; translateFiledId gets the id in either
  // case and has the last word on it.
  Adesk::UInt64 p = 0;
  Acad::ErrorStatus es = f->readUInt64(&p);
  *id = f->translateFiledId(AcDbObjectId(reinterpret_cast<AcDbStub*>(p)));
  return es;
}
static Acad::ErrorStatus writeId(AcDbDwgFiler* f, const AcDbObjectId& id) {
  return f->writeUInt64(reinterpret_cast<Adesk::UInt64>(id.stub()));
}
// The four kinds of reference share one encoding here, so the bytes do not tell ownership from
// pointer or hard from soft.
Acad::ErrorStatus AcDbDwgFiler::readHardOwnershipId(AcDbObjectId* id) { return readId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::readSoftOwnershipId(AcDbObjectId* id) { return readId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::readHardPointerId(AcDbObjectId* id) { return readId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::readSoftPointerId(AcDbObjectId* id) { return readId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::writeHardOwnershipId(const AcDbObjectId& id) { return writeId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::writeSoftOwnershipId(const AcDbObjectId& id) { return writeId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::writeHardPointerId(const AcDbObjectId& id) { return writeId(this, id); }
Acad::ErrorStatus AcDbDwgFiler::writeSoftPointerId(const AcDbObjectId& id) { return writeId(this, id); }

Acad::ErrorStatus AcDbDwgMemoryFiler::readBytes(void* buffer, Adesk::UIntPtr size) {
  if (m_status != Acad::eOk) return m_status;
  if (m_pos + size > m_bytes.size()) {
    // A short read gives zeros, not a part of the value, and leaves the position alone. With 10
    // bytes held and 8 read, a double would need 16, so it comes back as 0.0 with eEndOfFile.
    std::memset(buffer, 0, size);
    return m_status = Acad::eEndOfFile;
  }
  std::memcpy(buffer, m_bytes.data() + m_pos, size);
  m_pos += size;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDwgMemoryFiler::writeBytes(const void* buffer, Adesk::UIntPtr size) {
  if (m_status != Acad::eOk) return m_status;
  const auto* p = static_cast<const unsigned char*>(buffer);
  // Writing appends at the end and leaves m_pos alone, so what was written can be read from the
  // start.
  m_bytes.insert(m_bytes.end(), p, p + size);
  return Acad::eOk;
}

// DXF filer defaults in terms of the typed writers.
Acad::ErrorStatus AcDbDxfFiler::writeResBuf(const resbuf& rb) {
  AcDbTypedValue v;
  Acad::ErrorStatus es = AcDbTypedValue::fromResbuf(rb, v);
  if (es != Acad::eOk) return es;
  v.dxfOut(this);
  return filerStatus();
}

Acad::ErrorStatus AcDbDxfFiler::writePoint2d(int code, const AcGePoint2d& p, int precision) {
  writeDouble(code, p.x, precision);
  // The coordinates of a point lie ten codes apart: a point under code 10 has x at 10, y at 20
  // and, in 3D, z at 30.
  return writeDouble(code + 10, p.y, precision);
}

Acad::ErrorStatus AcDbDxfFiler::writePoint3d(int code, const AcGePoint3d& p, int precision) {
  writeDouble(code, p.x, precision);
  writeDouble(code + 10, p.y, precision);
  return writeDouble(code + 20, p.z, precision);
}

Acad::ErrorStatus AcDbDxfFiler::writeHandle(int code, const AcDbHandle& h) {
  // A handle has at most 16 hex digits, which fit with the terminator, so the result needs no
  // check.
  ACHAR buf[20];
  h.getIntoAsciiBuffer(buf, 20);
  return writeString(code, buf);
}

Acad::ErrorStatus AcDbDxfFiler::writeObjectId(int code, const AcDbObjectId& id) {
  return writeHandle(code, id.handle());
}

double vantor::db::filedDegrees(double radians) {
  // The turn to degrees and back is not exact (30 would come out 29.999999999999996):
  // the fewest digits that read back as this angle are taken, so a filed angle stays.
  const double degrees = radians * 180.0 / std::numbers::pi;
  // Seventeen digits identify any double, so only 15 and 16 are worth trying before the unrounded
  // value is returned. For 30 degrees, 15 digits give "30", which turns back into the same
  // radians.
  for (int digits : {15, 16}) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, degrees, std::chars_format::general, digits);
    double shorter = 0.0;
    // The comparison is exact on purpose: a tolerance would let the angle drift a little with each
    // save and load.
    if (std::from_chars(text, written.ptr, shorter).ec == std::errc() && shorter * std::numbers::pi / 180.0 == radians)
      return shorter;
  }
  return degrees;
}

Acad::ErrorStatus AcDbDxfFiler::writeAngle(int code, double radians, int precision) {
  return writeDouble(code, vantor::db::filedDegrees(radians), precision);
}
