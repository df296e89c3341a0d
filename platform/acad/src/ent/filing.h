#pragma once
// Shared pieces of the entities' filing.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <string>

#include "acad/dbfiler.h"
#include "acad/gemat3d.h"
#include "acad/gepnt2d.h"
#include "acad/gepnt3d.h"
#include "acad/gescl3d.h"
#include "acad/gevec3d.h"

namespace vantor::db {

// Reads the items of the current subclass section (up to the next marker) and hands
// each to item.
template <class F>
Acad::ErrorStatus readItems(AcDbDxfFiler* f, F&& item) {
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 100) {
      f->pushBackItem();
      break;
    }
    item(rb);
  }
  return f->filerStatus();
}

// The record a file names in an entity; one the file's table does not list is made,
// as the host does (null for a name no record may have, or without the table).
AcDbObjectId recordNamedInFile(AcDbDatabase* db, AcDbObjectId tableId, const std::wstring& name);

// An enumerated code outside its values: the object refuses its data rather than keep
// a value no reader or writer knows.
inline bool refusedOutOfRange(AcDbDxfFiler* f, long value, long lo, long hi) {
  if (value >= lo && value <= hi) return false;
  f->refuseData(L"has the value " + std::to_wstring(value) + L" outside " + std::to_wstring(lo) + L".." +
                std::to_wstring(hi));
  return true;
}

// An enumerated code outside its values in a file: left out with a note, so that the
// entity keeps its default and no reader or writer meets a value it does not know.
inline bool droppedOutOfRange(AcDbDxfFiler* f, int code, long value, long lo, long hi) {
  if (value >= lo && value <= hi) return false;
  f->noteDropped(L"group " + std::to_wstring(code) + L" value " + std::to_wstring(value) + L" (outside " +
                 std::to_wstring(lo) + L".." + std::to_wstring(hi) + L") left out");
  return true;
}

// The text of the item just read by its length, so that a NUL in it (filed ^@) does
// not cut what follows; filers that keep no items as filed give the C string.
inline std::wstring textByLength(AcDbDxfFiler* f, const resbuf& rb) {
  std::wstring value, given = rb.resval.rstring ? rb.resval.rstring : L"";
  int code = 0;
  f->pushBackItem();
  if (f->readRawItem(code, value) == Acad::eOk) return value;
  resbuf again;
  f->readResBuf(&again);
  return given;
}

// The normal (210) of the item just read. One that gives no direction (0, 0, 0) is
// read as the world's (0, 0, 1), with a note: the entity's numbers stay as filed.
AcGeVector3d normalOf(AcDbDxfFiler* f, const resbuf& rb);

inline AcGePoint3d pointOf(const resbuf& rb) { return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}; }
inline AcGeVector3d vectorOf(const resbuf& rb) { return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]}; }
inline double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
// An angle in degrees as it is filed: the shortest number that reads back as it.
double filedDegrees(double radians);
inline bool isDefaultNormal(const AcGeVector3d& n) { return n.x == 0.0 && n.y == 0.0 && n.z == 1.0; }
inline void writeNormal(AcDbDxfFiler* f, const AcGeVector3d& n) {
  if (!isDefaultNormal(n)) f->writeVector3d(210, n);
}
// Entities keep their points in the world; a file gives those of circles, arcs, texts,
// block references and solids in the entity's own plane (its normal's frame).
inline AcGePoint3d worldFromPlane(const AcGeVector3d& normal, const AcGePoint3d& p) {
  return isDefaultNormal(normal) ? p : AcGeMatrix3d::planeToWorld(normal) * p;
}
// The turn into a slanted plane and back leaves a few units of the last place where
// the file had a coordinate of 0 (an elevation): such a remainder is written as 0.
inline AcGePoint3d planeFromWorld(const AcGeVector3d& normal, const AcGePoint3d& p) {
  if (isDefaultNormal(normal)) return p;
  AcGePoint3d q = AcGeMatrix3d::worldToPlane(normal) * p;
  const double noise = 16.0 * 2.220446049250313e-16 * std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  for (double* c : {&q.x, &q.y, &q.z})
    if (std::fabs(*c) <= noise) *c = 0.0;
  return q;
}
// An angle in [0, 2pi).
inline double normalizeAngle(double a) {
  const double twoPi = 2 * std::numbers::pi;
  a = std::fmod(a, twoPi);
  if (a < 0) a += twoPi;
  if (a >= twoPi) a = 0.0;
  return a;
}

// A number that is not finite never reaches an object: the setter refuses it, the
// object keeps its value and stays savable, whatever a caller missed.
inline bool finiteValue(double v) { return std::isfinite(v); }
inline bool finiteValue(const AcGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
inline bool finiteValue(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
inline bool finiteValue(const AcGeVector3d& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool finiteValue(const AcGeScale3d& s) { return std::isfinite(s.sx) && std::isfinite(s.sy) && std::isfinite(s.sz); }
inline bool finiteValue(const AcGeMatrix3d& m) {
  for (const auto& row : m.entry)
    for (double e : row)
      if (!std::isfinite(e)) return false;
  return true;
}
template <class... T>
bool allFinite(const T&... values) {
  return (finiteValue(values) && ...);
}

}  // namespace vantor::db

// Setter body: write access, then the change.
#define VANTOR_SET(EXPR)                                    \
  do {                                                      \
    if (!writeAllowed()) return Acad::eNotOpenForWrite;     \
    assertWriteEnabled();                                   \
    EXPR;                                                   \
    return Acad::eOk;                                       \
  } while (0)

// Setter body of numbers: a value that is not finite is refused (eInvalidInput) before
// anything changes. VALUES is a parenthesised list: (p) or (start, end).
#define VANTOR_SET_FINITE(VALUES, EXPR)                                  \
  do {                                                                   \
    if (!vantor::db::allFinite VALUES) return Acad::eInvalidInput;       \
    VANTOR_SET(EXPR);                                                    \
  } while (0)
