#include <algorithm>

#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "internal.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbSortentsTable, AcDbObject, 0, 0, 0, SORTENTSTABLE, ObjectDBX)

Acad::ErrorStatus AcDbSortentsTable::setBlockId(AcDbObjectId id) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!peek<AcDbBlockTableRecord>(id)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_block = id;
  return Acad::eOk;
}

Adesk::UInt64 AcDbSortentsTable::sortHandleOf(AcDbObjectId id) const {
  auto it = m_sortHandles.find(id);
  return it != m_sortHandles.end() ? it->second : id.handle().value();
}

std::vector<AcDbObjectId> AcDbSortentsTable::drawOrder() const {
  std::vector<AcDbObjectId> order;
  auto* block = peek<AcDbBlockTableRecord>(m_block);
  if (!block) return order;
  for (auto id : block->entityIds())
    if (id.isValid() && !id.isErased()) order.push_back(id);
  std::stable_sort(order.begin(), order.end(),
                   [this](AcDbObjectId a, AcDbObjectId b) { return sortHandleOf(a) < sortHandleOf(b); });
  return order;
}

// Gives the k-th entity of order the k-th smallest own handle as sort handle.
Acad::ErrorStatus AcDbSortentsTable::reorder(const std::vector<AcDbObjectId>& order) {
  std::vector<Adesk::UInt64> handles;
  handles.reserve(order.size());
  for (auto id : order) handles.push_back(id.handle().value());
  std::sort(handles.begin(), handles.end());
  assertWriteEnabled();
  // Erased entities keep what they had so that unerasing restores their place.
  for (auto it = m_sortHandles.begin(); it != m_sortHandles.end();)
    it = (it->first.isValid() && !it->first.isErased()) ? m_sortHandles.erase(it) : std::next(it);
  for (size_t i = 0; i < order.size(); ++i)
    if (handles[i] != order[i].handle().value()) m_sortHandles[order[i]] = handles[i];
  return Acad::eOk;
}

// where: 0 bottom, 1 top, 2 below target, 3 above target.
Acad::ErrorStatus AcDbSortentsTable::place(const AcDbObjectIdArray& ids, int where, AcDbObjectId target) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  std::vector<AcDbObjectId> order = drawOrder();
  auto contains = [&](AcDbObjectId id) { return std::find(order.begin(), order.end(), id) != order.end(); };
  for (const auto& id : ids)
    if (!contains(id)) return Acad::eNotInBlock;
  if (where >= 2 && (!contains(target) || ids.contains(target))) return Acad::eInvalidInput;
  std::vector<AcDbObjectId> moved, rest;
  for (auto id : order) (ids.contains(id) ? moved : rest).push_back(id);
  auto at = rest.end();
  if (where == 0) at = rest.begin();
  else if (where >= 2) at = std::find(rest.begin(), rest.end(), target) + (where == 3 ? 1 : 0);
  rest.insert(at, moved.begin(), moved.end());
  return reorder(rest);
}

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) { return place(ids, 0, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) { return place(ids, 1, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId t) { return place(ids, 2, t); }
Acad::ErrorStatus AcDbSortentsTable::moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId t) { return place(ids, 3, t); }

Acad::ErrorStatus AcDbSortentsTable::swapOrder(AcDbObjectId a, AcDbObjectId b) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  std::vector<AcDbObjectId> order = drawOrder();
  auto ia = std::find(order.begin(), order.end(), a);
  auto ib = std::find(order.begin(), order.end(), b);
  if (ia == order.end() || ib == order.end()) return Acad::eNotInBlock;
  std::iter_swap(ia, ib);
  return reorder(order);
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8) const {
  ids.removeAll();
  for (auto id : drawOrder()) ids.append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getSortHandle(AcDbObjectId id, AcDbHandle& h) const {
  if (id.isNull()) return Acad::eNullObjectId;
  h = AcDbHandle(sortHandleOf(id));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId a, AcDbObjectId b, bool& r) const {
  if (a.isNull() || b.isNull()) return Acad::eNullObjectId;
  r = sortHandleOf(a) < sortHandleOf(b);
  return Acad::eOk;
}

// Pairs in entity-handle order so that files come out the same every time.
static std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> sortedPairs(
    const std::unordered_map<AcDbObjectId, Adesk::UInt64>& m) {
  std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> v(m.begin(), m.end());
  std::sort(v.begin(), v.end(), [](auto& x, auto& y) { return x.first.handle() < y.first.handle(); });
  return v;
}

Acad::ErrorStatus AcDbSortentsTable::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeSoftPointerId(m_block);
  auto pairs = sortedPairs(m_sortHandles);
  f->writeUInt32(Adesk::UInt32(pairs.size()));
  for (const auto& [id, h] : pairs) {
    f->writeSoftPointerId(id);
    f->writeUInt64(h);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readSoftPointerId(&m_block);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  m_sortHandles.clear();
  for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbObjectId id;
    Adesk::UInt64 h = 0;
    f->readSoftPointerId(&id);
    f->readUInt64(&h);
    m_sortHandles[id] = h;
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbSortentsTable");
  f->writeObjectId(330, m_block);
  for (const auto& [id, h] : sortedPairs(m_sortHandles)) {
    // Erased entities are not filed, so their rows would point nowhere.
    if (!id.isValid() || id.isErased()) continue;
    f->writeObjectId(331, id);
    f->writeHandle(5, AcDbHandle(h));
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbSortentsTable")) return f->filerStatus();
  m_sortHandles.clear();
  AcDbObjectId pending;
  bool entry = false;  // a 331 came before the 5
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    if (rb.restype == 330) m_block = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
    else if (rb.restype == 331) {
      pending = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
      entry = true;
    } else if (rb.restype == 5) {
      // An entry for no entity (331 0) sorts nothing: it goes, the others stay.
      if (entry && pending.isNull()) {
        f->noteDropped(L"entry for no entity (331 0) left out");
        entry = false;
        continue;
      }
      if (pending.isNull()) return Acad::eBadDxfSequence;
      entry = false;
      m_sortHandles[pending] = AcDbHandle(rb.resval.rstring).value();
      pending.setNull();
    }
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbBlockTableRecord::getSortentsTable(AcDbSortentsTable*& table, AcDb::OpenMode mode,
                                                         bool createIfNecessary) {
  table = nullptr;
  if (!objectId().isValid()) return Acad::eNoDatabase;
  AcDbObjectId xdictId = extensionDictionary();
  if (xdictId.isNull() || xdictId.isErased()) {
    if (!createIfNecessary) return Acad::eKeyNotFound;
    if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
    if (Acad::ErrorStatus es = createExtensionDictionary(); es != Acad::eOk) return es;
    xdictId = extensionDictionary();
  }
  AcDbDictionary* xdict = nullptr;
  if (Acad::ErrorStatus es = acdbOpenObject(xdict, xdictId, AcDb::kForRead); es != Acad::eOk) return es;
  AcDbObjectId sortId;
  if (xdict->getAt(L"ACAD_SORTENTS", sortId) == Acad::eOk) {
    xdict->close();
    return acdbOpenObject(table, sortId, mode);
  }
  if (!createIfNecessary) {
    xdict->close();
    return Acad::eKeyNotFound;
  }
  Acad::ErrorStatus es = xdict->upgradeOpen();
  if (es == Acad::eOk) {
    auto* created = new AcDbSortentsTable();
    created->setBlockId(objectId());
    es = xdict->setAt(L"ACAD_SORTENTS", created, sortId);
    if (es == Acad::eOk) {
      table = created;
      if (mode == AcDb::kForRead) created->downgradeOpen();
    } else {
      delete created;
    }
  }
  xdict->close();
  return es;
}
