/*
 * Carries one group-code value between result buffers, DXF and DWG. The group code decides the
 * type, and the type decides which of pt, integer, text and bytes holds the value, so the
 * conversions all switch on it. The two chain functions at the end apply the single-value
 * conversions to whole linked lists, in order. Extended data and xrecords are built on these
 * values.
 */
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "acad/typedvalue.h"
#include "internal.h"

using namespace vantor::db;

static bool isIdType(AcDb::DwgDataType t) {
  return t == AcDb::kDwgHandle || t == AcDb::kDwgSoftPointerId || t == AcDb::kDwgHardPointerId ||
         t == AcDb::kDwgSoftOwnershipId || t == AcDb::kDwgHardOwnershipId;
}

Acad::ErrorStatus AcDbTypedValue::fromResbuf(const resbuf& rb, AcDbTypedValue& out) {
  // Starts from an empty value, so nothing of an earlier one survives in the fields this type
  // doesn't use. On failure the code and type are already set.
  out = AcDbTypedValue();
  out.code = rb.restype;
  out.type = acdbGroupCodeToType(rb.restype);
  switch (out.type) {
    case AcDb::kDwgText: out.text = vantor::db::text(rb.resval.rstring); break;
    case AcDb::kDwgReal: out.pt[0] = rb.resval.rreal; break;
    case AcDb::kDwg3Real: std::memcpy(out.pt, rb.resval.rpoint, sizeof out.pt); break;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: out.integer = rb.resval.rint; break;
    case AcDb::kDwgInt32: out.integer = rb.resval.rlong; break;
    case AcDb::kDwgInt64: out.integer = rb.resval.mnInt64; break;
    case AcDb::kDwgBChunk:
      // Checked before the cast to size_t below, which would turn -1 into an enormous length.
      if (rb.resval.rbinary.clen < 0) return Acad::eInvalidResBuf;
      out.bytes.assign(rb.resval.rbinary.buf ? rb.resval.rbinary.buf : "",
                       rb.resval.rbinary.buf ? size_t(rb.resval.rbinary.clen) : 0);
      break;
    case AcDb::kDwgNull: break;
    case AcDb::kDwgNotRecognized: return Acad::eInvalidResBuf;
    default:
      // Ids and handles travel in the integer field. A type that matches no case leaves the value
      // fields empty and still returns eOk.
      if (isIdType(out.type)) out.integer = rb.resval.rlname[0];
      break;
  }
  return Acad::eOk;
}

bool AcDbTypedValue::finiteNumbers() const {
  // Only reals and points keep their value in pt; for other types the count is 0 and the answer is
  // true. setXData and setFromRbChain use this to refuse NaN and infinity.
  const int count = type == AcDb::kDwgReal ? 1 : type == AcDb::kDwg3Real ? 3 : 0;
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(pt[i])) return false;
  return true;
}

// The inverse of fromResbuf. The node and the string or buffer hanging on it are newly allocated,
// and the caller takes them over.
resbuf* AcDbTypedValue::toResbuf(AcDbDatabase*) const {
  resbuf* rb = acutNewRb(code);
  switch (type) {
    case AcDb::kDwgText: rb->resval.rstring = heapCopy(text); break;
    case AcDb::kDwgReal: rb->resval.rreal = pt[0]; break;
    case AcDb::kDwg3Real: std::memcpy(rb->resval.rpoint, pt, sizeof pt); break;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: rb->resval.rint = short(integer); break;
    case AcDb::kDwgInt32: rb->resval.rlong = Adesk::Int32(integer); break;
    case AcDb::kDwgInt64: rb->resval.mnInt64 = integer; break;
    case AcDb::kDwgBChunk:
      rb->resval.rbinary.clen = short(bytes.size());
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(bytes.size() + 1));
      std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
      break;
    default:
      if (isIdType(type)) rb->resval.rlname[0] = integer;
      break;
  }
  return rb;
}

void AcDbTypedValue::dxfOut(AcDbDxfFiler* f) const {
  switch (type) {
    case AcDb::kDwgText: f->writeString(code, text.c_str()); break;
    case AcDb::kDwgReal: f->writeDouble(code, pt[0]); break;
    case AcDb::kDwg3Real: f->writePoint3d(code, AcGePoint3d(pt[0], pt[1], pt[2])); break;
    case AcDb::kDwgInt16:
    case AcDb::kDwgInt8: f->writeInt16(code, Adesk::Int16(integer)); break;
    case AcDb::kDwgInt32: f->writeInt32(code, Adesk::Int32(integer)); break;
    case AcDb::kDwgInt64: f->writeInt64(code, integer); break;
    case AcDb::kDwgBChunk: {
      static const char* hex = "0123456789ABCDEF";
      std::wstring s;
      // Each byte becomes two hex digits, high half first: 0x4F gives "4F". The unsigned type
      // matters, as a negative char would index before the digits.
      for (unsigned char c : bytes) {
        s += wchar_t(hex[c >> 4]);
        s += wchar_t(hex[c & 15]);
      }
      f->writeString(code, s.c_str());
      break;
    }
    default:
      // For an id the integer is the stub pointer itself, so it is cast back rather than looked
      // up.
      if (isIdType(type)) f->writeObjectId(code, AcDbObjectId(reinterpret_cast<AcDbStub*>(integer)));
      break;
  }
}

// Writes every field whatever the type, so each value has the same sequence of items. The type is
// not filed; dwgIn derives it from the code. Both methods must keep the same order.
void AcDbTypedValue::dwgOut(AcDbDwgFiler* f) const {
  f->writeInt16(code);
  f->writeDouble(pt[0]);
  f->writeDouble(pt[1]);
  f->writeDouble(pt[2]);
  f->writeInt64(integer);
  f->writeString(text.c_str());
  f->writeUInt32(Adesk::UInt32(bytes.size()));
  f->writeBytes(bytes.data(), bytes.size());
}

Acad::ErrorStatus AcDbTypedValue::dwgIn(AcDbDwgFiler* f) {
  Adesk::Int16 c = 0;
  f->readInt16(&c);
  code = c;
  type = acdbGroupCodeToType(c);
  f->readDouble(&pt[0]);
  f->readDouble(&pt[1]);
  f->readDouble(&pt[2]);
  f->readInt64(&integer);
  f->readString(text);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  bytes.resize(n);
  f->readBytes(bytes.data(), n);
  // The results of the single reads aren't looked at; the filer's status at the end speaks for
  // them.
  return f->filerStatus();
}

// A null chain gives an empty list and eOk. After an error, out still holds the values that came
// before the bad node.
Acad::ErrorStatus acdbTypedValuesFromChain(const resbuf* chain, std::vector<AcDbTypedValue>& out) {
  out.clear();
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    AcDbTypedValue v;
    Acad::ErrorStatus es = AcDbTypedValue::fromResbuf(*rb, v);
    if (es != Acad::eOk) return es;
    out.push_back(std::move(v));
  }
  return Acad::eOk;
}

// An empty list gives a null chain. The tail pointer keeps the order without walking the chain for
// each new node.
resbuf* acdbChainFromTypedValues(const std::vector<AcDbTypedValue>& values, AcDbDatabase* db) {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const auto& v : values) {
    resbuf* rb = v.toResbuf(db);
    if (tail) tail->rbnext = rb;
    else head = rb;
    tail = rb;
  }
  return head;
}
