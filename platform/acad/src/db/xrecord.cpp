/*
 * Keeps an xrecord's list of typed values and moves it between result buffer chains, DWG and DXF.
 * Each route uses the conversions of AcDbTypedValue item by item and keeps the order. The field
 * methods call the base class first, in reading as in writing, so that both sides meet the data in
 * the same sequence.
 */
#include "acad/dbxrecord.h"
#include "internal.h"

ACRX_DXF_DEFINE_MEMBERS(AcDbXrecord, AcDbObject, 0, 0, 0, XRECORD, ObjectDBX)

static bool xrecordCode(int c) {
  // Both lie inside the first range below, so they have to be turned away before it is tested.
  if (c == 5 || c == 105) return false;
  return (c >= 1 && c <= 369) || (c >= 370 && c <= 481) || (c >= 999 && c <= 1071);
}

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** chain, AcDbDatabase* auxDb) const {
  if (!chain) return Acad::eInvalidInput;
  *chain = acdbChainFromTypedValues(m_items, auxDb ? auxDb : database());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& chain, AcDbDatabase*) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Collected in a local list, so a bad node anywhere in the chain leaves the record as it was.
  std::vector<AcDbTypedValue> items;
  for (const resbuf* rb = &chain; rb; rb = rb->rbnext) {
    if (!xrecordCode(rb->restype)) return Acad::eInvalidResBuf;
    AcDbTypedValue v;
    if (AcDbTypedValue::fromResbuf(*rb, v) != Acad::eOk) return Acad::eInvalidResBuf;
    if (!v.finiteNumbers()) return Acad::eInvalidInput;
    items.push_back(std::move(v));
  }
  assertWriteEnabled();
  m_items = std::move(items);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbXrecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  // The count goes first because dwgInFields needs it to know how many values follow.
  f->writeUInt32(Adesk::UInt32(m_items.size()));
  for (const auto& v : m_items) v.dwgOut(f);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  m_items.assign(n, {});
  for (auto& v : m_items) v.dwgIn(f);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbXrecord");
  // Written even when there are no items: dxfInFields drops a leading 280, and without this one it
  // would swallow a first item of that code.
  f->writeInt16(280, 1);
  for (const auto& v : m_items) v.dxfOut(f);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbXrecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbXrecord"))
    return f->filerStatus();
  m_items.clear();
  resbuf rb;
  bool first = true;
  while (f->readResBuf(&rb) == Acad::eOk) {
    // The cloning flag leads the data.
    if (first && rb.restype == 280) {
      // Only the very first group can be the flag. After 280 = 1, a further 280 = 5 is kept as an
      // item.
      first = false;
      continue;
    }
    first = false;
    AcDbTypedValue v;
    if (AcDbTypedValue::fromResbuf(rb, v) != Acad::eOk) return Acad::eInvalidResBuf;
    m_items.push_back(std::move(v));
  }
  return f->filerStatus();
}
