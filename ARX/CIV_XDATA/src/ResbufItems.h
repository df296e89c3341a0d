// Single result-buffer items and chain helpers shared by the classes of the
// library. Items are made with acutNewRb so acutRelRb frees them, texts
// included.
#pragma once

#include <acad/arx.h>
#include <win/mfc.h>

#include <memory>

namespace kelua {

// How an item of a group code holds its value, as far as the library reads
// and writes values.
enum class ItemKind { Text, Real, Point, Short, Long, Other };
ItemKind KindOf(int code);
bool HoldsText(const resbuf* rb);
// A 16-bit item sign-extended, a 32-bit item whole; false for other items.
bool ReadInteger(const resbuf* rb, int* out);

// Extended-data items: the code fixes the kind.
resbuf* NewTextItem(int code, const ACHAR* text);
resbuf* NewRealItem(int code, double value);
resbuf* NewShortItem(int code, short value);
resbuf* NewLongItem(int code, int value);
resbuf* NewPointItem(int code, double x, double y, double z);
resbuf* NewHandleItem(int code, const AcDbHandle& handle);

// Items of a caller's group code: null when the code holds another kind of
// value than the one given.
resbuf* BuildItem(int code, const CString& value);
resbuf* BuildItem(int code, int value);
resbuf* BuildItem(int code, double value);
resbuf* BuildItem(int code, const AcGePoint3d& value);

resbuf* LastItem(resbuf* chain);

// Owns a chain until it is released or taken back.
struct RbDeleter {
  void operator()(resbuf* rb) const {
    if (rb) acutRelRb(rb);
  }
};
using RbChain = std::unique_ptr<resbuf, RbDeleter>;

}  // namespace kelua
