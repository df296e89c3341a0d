/*
 * Makes single result buffers and tells which field of a buffer's value union a group code uses.
 * KindOf is the one place where that is decided, and the checked readers and the BuildItem
 * overloads rest on it. The New functions set the field their name says without checking the code,
 * so there the caller must pass a fitting one.
 */
#include "ResbufItems.h"

namespace kelua {

ItemKind KindOf(int code) {
  switch (acdbGroupCodeToType(code)) {
    case AcDb::kDwgText:
      return ItemKind::Text;
    case AcDb::kDwgReal:
      return ItemKind::Real;
    case AcDb::kDwg3Real:
      return ItemKind::Point;
    // Both are kept in rint, so they share a kind.
    case AcDb::kDwgInt8:
    case AcDb::kDwgInt16:
      return ItemKind::Short;
    case AcDb::kDwgInt32:
      return ItemKind::Long;
    default:
      return ItemKind::Other;
  }
}

bool HoldsText(const resbuf* rb) { return rb != nullptr && KindOf(rb->restype) == ItemKind::Text; }

bool ReadInteger(const resbuf* rb, int* out) {
  switch (KindOf(rb->restype)) {
    case ItemKind::Short:
      // Widening keeps the sign: a stored 0xFFFF reads as -1.
      if (out) *out = rb->resval.rint;
      return true;
    case ItemKind::Long:
      if (out) *out = rb->resval.rlong;
      return true;
    default:
      return false;
  }
}

resbuf* NewTextItem(int code, const ACHAR* text) {
  resbuf* rb = acutNewRb(code);
  // The text is copied, so the caller's buffer may go away; null is stored as an empty string.
  if (rb) rb->resval.rstring = acutNewString(text ? text : L"");
  return rb;
}

resbuf* NewRealItem(int code, double value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rreal = value;
  return rb;
}

resbuf* NewShortItem(int code, short value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rint = value;
  return rb;
}

resbuf* NewLongItem(int code, int value) {
  resbuf* rb = acutNewRb(code);
  if (rb) rb->resval.rlong = value;
  return rb;
}

resbuf* NewPointItem(int code, double x, double y, double z) {
  resbuf* rb = acutNewRb(code);
  if (rb) {
    rb->resval.rpoint[0] = x;
    rb->resval.rpoint[1] = y;
    rb->resval.rpoint[2] = z;
  }
  return rb;
}

resbuf* NewHandleItem(int code, const AcDbHandle& handle) {
  // A 64-bit handle has at most 16 hexadecimal digits, plus the terminator.
  ACHAR text[17] = {};
  handle.getIntoAsciiBuffer(text, 17);
  return NewTextItem(code, text);
}

resbuf* BuildItem(int code, const CString& value) {
  // acutBuildList picks the argument's type by the code, so a mismatch must be stopped before the
  // call. The final 0 ends its list.
  if (KindOf(code) != ItemKind::Text) return nullptr;
  return acutBuildList(code, value.GetString(), 0);
}

resbuf* BuildItem(int code, int value) {
  const ItemKind kind = KindOf(code);
  if (kind != ItemKind::Short && kind != ItemKind::Long) return nullptr;
  return acutBuildList(code, value, 0);
}

resbuf* BuildItem(int code, double value) {
  if (KindOf(code) != ItemKind::Real) return nullptr;
  return acutBuildList(code, value, 0);
}

resbuf* BuildItem(int code, const AcGePoint3d& value) {
  if (KindOf(code) != ItemKind::Point) return nullptr;
  // A point is passed as an array of three doubles.
  const double xyz[3] = {value.x, value.y, value.z};
  return acutBuildList(code, xyz, 0);
}

// Null only for an empty chain.
resbuf* LastItem(resbuf* chain) {
  while (chain != nullptr && chain->rbnext != nullptr) chain = chain->rbnext;
  return chain;
}

}  // namespace kelua
