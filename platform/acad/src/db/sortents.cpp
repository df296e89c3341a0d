#include <algorithm>
#include <limits>

#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "entity_positions.h"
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

AcDbSortentsTable::Key AcDbSortentsTable::ownKey(AcDbObjectId id) {
  const Adesk::UInt64 h = id.handle().value();
  return {Adesk::Int64(std::min<Adesk::UInt64>(h, std::numeric_limits<Adesk::Int64>::max())), 0};
}

AcDbSortentsTable::Key AcDbSortentsTable::keyOf(AcDbObjectId id) const {
  auto it = m_keys.find(id);
  return it != m_keys.end() ? it->second : ownKey(id);
}

bool AcDbSortentsTable::inBlock(AcDbObjectId id) const {
  return id.isValid() && !id.isErased() && !m_block.isNull() && id.stub()->object->ownerId() == m_block &&
         AcDbEntity::cast(id.stub()->object);
}

// Entities without a key of their own come in handle order when the block
// lists them so (as it does unless a file said otherwise): the few keyed ones
// are merged in rather than the whole block sorted.
std::vector<AcDbObjectId> AcDbSortentsTable::drawOrder() const {
  std::vector<AcDbObjectId> order;
  auto* block = peek<AcDbBlockTableRecord>(m_block);
  if (!block) return order;
  using Placed = std::pair<Key, size_t>;  // ties go by the block's order
  std::vector<Placed> plain, keyed;
  const auto& ids = block->entityIds();
  plain.reserve(ids.size());
  for (size_t i = 0; i < ids.size(); ++i) {
    const AcDbObjectId id = ids[i];
    if (!id.isValid() || id.isErased()) continue;
    auto it = m_keys.empty() ? m_keys.end() : m_keys.find(id);
    if (it != m_keys.end()) keyed.emplace_back(it->second, i);
    else plain.emplace_back(ownKey(id), i);
  }
  if (!std::is_sorted(plain.begin(), plain.end())) std::sort(plain.begin(), plain.end());
  std::sort(keyed.begin(), keyed.end());
  std::vector<Placed> all(plain.size() + keyed.size());
  std::merge(plain.begin(), plain.end(), keyed.begin(), keyed.end(), all.begin());
  order.reserve(all.size());
  for (const auto& [key, i] : all) order.push_back(ids[i]);
  return order;
}

void AcDbSortentsTable::setKey(AcDbObjectId id, Key key) {
  auto it = m_keys.find(id);
  const bool had = it != m_keys.end();
  const Key before = had ? it->second : ownKey(id);
  if (before == key) return;
  assertWriteEnabled(false);
  if (AcDbDwgFiler* undo = undoFiler()) {
    undo->writeAddress(desc());
    undo->writeSoftPointerId(id);
    undo->writeBool(had);
    undo->writeInt64(before.major);
    undo->writeUInt64(before.minor);
  }
  if (key == ownKey(id)) m_keys.erase(id);
  else m_keys[id] = key;
  if (m_boundsKnown) {
    m_low = std::min(m_low, key);
    m_high = std::max(m_high, key);
  }
}

Acad::ErrorStatus AcDbSortentsTable::applyPartialUndo(AcDbDwgFiler* undo, AcRxClass* classObj) {
  if (classObj != desc()) return AcDbObject::applyPartialUndo(undo, classObj);
  AcDbObjectId id;
  Adesk::Boolean had = false;
  Key before;
  undo->readSoftPointerId(&id);
  undo->readBool(&had);
  undo->readInt64(&before.major);
  undo->readUInt64(&before.minor);
  if (undo->filerStatus() != Acad::eOk) return undo->filerStatus();
  assertWriteEnabled(false);
  // The bounds held the key undone too, so they still bound what is back.
  if (had) m_keys[id] = before;
  else m_keys.erase(id);
  return Acad::eOk;
}

// Bounds below and above every key of the block, counting erased entities (undo
// brings them back) and those yet to come (their handles are above the seed).
void AcDbSortentsTable::knowBounds() {
  if (m_boundsKnown) return;
  AcDbDatabase* db = database();
  const Adesk::UInt64 seed = db ? db->impl().nextHandle : 1;
  m_low = {Adesk::Int64(std::min<Adesk::UInt64>(seed, std::numeric_limits<Adesk::Int64>::max())), 0};
  m_high = {0, 0};
  if (auto* block = peek<AcDbBlockTableRecord>(m_block))
    for (const AcDbObjectId& id : block->entityIds())
      if (!id.isNull()) m_low = std::min(m_low, ownKey(id));
  for (const auto& [id, key] : m_keys) {
    m_low = std::min(m_low, key);
    m_high = std::max(m_high, key);
  }
  m_boundsKnown = true;
}

// The given entities as they are drawn now, without sorting the block.
std::vector<AcDbObjectId> AcDbSortentsTable::inDrawOrder(const AcDbObjectIdArray& ids) const {
  std::vector<AcDbObjectId> out;
  for (const auto& id : ids)
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  if (out.size() < 2) return out;
  // Places asked once for all: the few entities moved need not map a large block.
  auto* block = peek<AcDbBlockTableRecord>(m_block);
  const std::vector<size_t> at = block ? vantor::db::entityPositions(*block, out) : std::vector<size_t>(out.size(), 0);
  std::vector<std::pair<Key, size_t>> keys;
  for (size_t i = 0; i < out.size(); ++i) keys.emplace_back(keyOf(out[i]), at[i]);
  std::vector<size_t> order(out.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
  std::vector<AcDbObjectId> sorted;
  sorted.reserve(out.size());
  for (size_t i : order) sorted.push_back(out[i]);
  return sorted;
}

// Gives the order the fewest keys of their own: the longest run of entities
// whose handles already ascend keeps them, the others are set between.
Acad::ErrorStatus AcDbSortentsTable::reorder(const std::vector<AcDbObjectId>& order) {
  std::vector<Adesk::Int64> handle(order.size());
  for (size_t i = 0; i < order.size(); ++i) handle[i] = ownKey(order[i]).major;
  std::vector<size_t> tails, previous(order.size(), size_t(-1));
  for (size_t i = 0; i < order.size(); ++i) {
    auto at = std::lower_bound(tails.begin(), tails.end(), handle[i],
                               [&](size_t t, Adesk::Int64 h) { return handle[t] < h; });
    if (at != tails.begin()) previous[i] = *std::prev(at);
    if (at == tails.end()) tails.push_back(i);
    else *at = i;
  }
  std::vector<bool> kept(order.size(), false);
  for (size_t i = tails.empty() ? size_t(-1) : tails.back(); i != size_t(-1); i = previous[i]) kept[i] = true;
  // Those before the first kept one sit just below it, the others just above the last kept.
  size_t first = 0;
  while (first < order.size() && !kept[first]) ++first;
  Key last{first < order.size() ? handle[first] - 1 : 0, 0};
  for (size_t i = 0; i < order.size(); ++i) {
    if (kept[i]) last = {handle[i], 0};
    else last.minor += 1;
    setKey(order[i], last);
  }
  return Acad::eOk;
}

// where: 0 bottom, 1 top, 2 below target, 3 above target.
Acad::ErrorStatus AcDbSortentsTable::place(const AcDbObjectIdArray& ids, int where, AcDbObjectId target) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  for (const auto& id : ids)
    if (!inBlock(id)) return Acad::eNotInBlock;
  if (where >= 2 && (!inBlock(target) || ids.contains(target))) return Acad::eInvalidInput;
  if (where < 2) {
    const std::vector<AcDbObjectId> moved = inDrawOrder(ids);
    knowBounds();
    if (where == 0) {
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) setKey(*it, {m_low.major - 1, 0});
      return Acad::eOk;
    }
    AcDbDatabase* db = database();
    const Adesk::UInt64 seed = db ? db->impl().nextHandle : 1;
    const Key newest{Adesk::Int64(std::min<Adesk::UInt64>(seed - 1, std::numeric_limits<Adesk::Int64>::max())), 0};
    Key top = std::max(newest, m_high);
    for (size_t i = 0; i < moved.size(); ++i) {
      // The newest entity in front of all keys is in front as it is.
      if (i == 0 && ownKey(moved[i]) == newest && m_high < newest) {
        setKey(moved[i], newest);
        continue;
      }
      top = {top.major, top.minor + 1};
      setKey(moved[i], top);
    }
    return Acad::eOk;
  }
  std::vector<AcDbObjectId> order = drawOrder();
  std::vector<AcDbObjectId> moved, rest;
  for (auto id : order) (ids.contains(id) ? moved : rest).push_back(id);
  auto at = std::find(rest.begin(), rest.end(), target) + (where == 3 ? 1 : 0);
  rest.insert(at, moved.begin(), moved.end());
  return reorder(rest);
}

Acad::ErrorStatus AcDbSortentsTable::moveToBottom(const AcDbObjectIdArray& ids) { return place(ids, 0, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveToTop(const AcDbObjectIdArray& ids) { return place(ids, 1, {}); }
Acad::ErrorStatus AcDbSortentsTable::moveBelow(const AcDbObjectIdArray& ids, AcDbObjectId t) { return place(ids, 2, t); }
Acad::ErrorStatus AcDbSortentsTable::moveAbove(const AcDbObjectIdArray& ids, AcDbObjectId t) { return place(ids, 3, t); }

Acad::ErrorStatus AcDbSortentsTable::swapOrder(AcDbObjectId a, AcDbObjectId b) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!inBlock(a) || !inBlock(b)) return Acad::eNotInBlock;
  std::vector<AcDbObjectId> order = drawOrder();
  std::iter_swap(std::find(order.begin(), order.end(), a), std::find(order.begin(), order.end(), b));
  return reorder(order);
}

Acad::ErrorStatus AcDbSortentsTable::getFullDrawOrder(AcDbObjectIdArray& ids, Adesk::UInt8) const {
  ids.removeAll();
  for (auto id : drawOrder()) ids.append(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::getSortHandle(AcDbObjectId id, AcDbHandle& h) const {
  if (id.isNull()) return Acad::eNullObjectId;
  h = AcDbHandle(Adesk::UInt64(std::max<Adesk::Int64>(keyOf(id).major, 0)));
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSortentsTable::firstEntityIsDrawnBeforeSecond(AcDbObjectId a, AcDbObjectId b, bool& r) const {
  if (a.isNull() || b.isNull()) return Acad::eNullObjectId;
  r = keyOf(a) < keyOf(b);
  return Acad::eOk;
}

// The (entity, sort handle) pairs a file holds, in entity-handle order so that
// files come out the same every time. Keys that are handles go as they are;
// when some are not (or the table holds much of the block, as older drawings
// did) the order is written with the fewest entries: the longest run of
// entities whose handles leave room for those between them keeps its handles.
std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> AcDbSortentsTable::filedEntries() const {
  std::vector<std::pair<AcDbObjectId, Adesk::UInt64>> out;
  auto* block = peek<AcDbBlockTableRecord>(m_block);
  bool asKept = !block || m_keys.size() <= block->entityIds().size() / 8;
  for (const auto& [id, key] : m_keys) {
    // Erased entities are not filed, so their rows would point nowhere.
    if (!id.isValid() || id.isErased()) continue;
    if (key.minor != 0 || key.major < 1) asKept = false;
    out.emplace_back(id, Adesk::UInt64(key.major));
  }
  if (!asKept) {
    out.clear();
    const std::vector<AcDbObjectId> order = drawOrder();
    const size_t n = order.size();
    Adesk::UInt64 seed = database() ? database()->impl().nextHandle : 1;
    for (auto id : order) seed = std::max(seed, id.handle().value() + 1);
    // Entity i may keep handle h when the h - 1 handles below leave room for
    // the i before it, and so on between kept ones: h - i must not fall along
    // the run, from 1 up to what the seed leaves for those after.
    std::vector<Adesk::Int64> room(n);
    for (size_t i = 0; i < n; ++i) room[i] = Adesk::Int64(order[i].handle().value()) - Adesk::Int64(i);
    const Adesk::Int64 ceiling = Adesk::Int64(seed) - Adesk::Int64(n);
    std::vector<size_t> tails, previous(n, size_t(-1));
    for (size_t i = 0; i < n; ++i) {
      if (room[i] < 1 || room[i] > ceiling) continue;
      auto at = std::upper_bound(tails.begin(), tails.end(), room[i],
                                 [&](Adesk::Int64 r, size_t t) { return r < room[t]; });
      if (at != tails.begin()) previous[i] = *std::prev(at);
      if (at == tails.end()) tails.push_back(i);
      else *at = i;
    }
    std::vector<bool> kept(n, false);
    for (size_t i = tails.empty() ? size_t(-1) : tails.back(); i != size_t(-1); i = previous[i]) kept[i] = true;
    Adesk::UInt64 last = 0;
    for (size_t i = 0; i < n; ++i) {
      last = kept[i] ? order[i].handle().value() : last + 1;
      if (last != order[i].handle().value()) out.emplace_back(order[i], last);
    }
  }
  std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return x.first.handle() < y.first.handle(); });
  return out;
}

Acad::ErrorStatus AcDbSortentsTable::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeSoftPointerId(m_block);
  std::vector<std::pair<AcDbObjectId, Key>> pairs(m_keys.begin(), m_keys.end());
  std::sort(pairs.begin(), pairs.end(), [](auto& x, auto& y) { return x.first.handle() < y.first.handle(); });
  f->writeUInt32(Adesk::UInt32(pairs.size()));
  for (const auto& [id, key] : pairs) {
    f->writeSoftPointerId(id);
    f->writeInt64(key.major);
    f->writeUInt64(key.minor);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readSoftPointerId(&m_block);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  m_keys.clear();
  m_boundsKnown = false;
  for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    AcDbObjectId id;
    Key key;
    f->readSoftPointerId(&id);
    f->readInt64(&key.major);
    f->readUInt64(&key.minor);
    m_keys[id] = key;
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbSortentsTable");
  f->writeObjectId(330, m_block);
  for (const auto& [id, h] : filedEntries()) {
    f->writeObjectId(331, id);
    f->writeHandle(5, AcDbHandle(h));
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSortentsTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbSortentsTable")) return f->filerStatus();
  m_keys.clear();
  m_boundsKnown = false;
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
      const Adesk::UInt64 h = AcDbHandle(rb.resval.rstring).value();
      // An entry naming the entity's own handle changes nothing.
      if (h != pending.handle().value())
        m_keys[pending] = {Adesk::Int64(std::min<Adesk::UInt64>(h, std::numeric_limits<Adesk::Int64>::max())), 0};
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
