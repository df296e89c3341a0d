/*
 * Keeps a group as an ordered list of entity ids and links each entity back to it through the
 * entity's reactor list. Additions by append, prepend and insertAt all pass through insert, which
 * checks the id, and removal by id goes through removeAt, so list and reactors change together.
 * The filers fill the list directly, without touching reactors; attachToEntitiesInternal sets
 * those links from the list. Erased members keep their place in the list and are left out when
 * entities are counted or listed.
 */
#include <algorithm>

#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbgroup.h"
#include "internal.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbGroup, AcDbObject, 0, 0, 0, GROUP, ObjectDBX)

AcDbGroup::AcDbGroup(const ACHAR* description, bool selectable)
    : m_description(text(description)), m_selectable(selectable) {}

ACHAR* AcDbGroup::description() const { return heapCopy(m_description); }
Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* d) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Comes before the change in every setter, since undo needs the state as it was.
  assertWriteEnabled();
  m_description = text(d);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::setSelectable(bool s) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_selectable = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::setAnonymous() {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_anonymous = true;
  return Acad::eOk;
}
// The group does not store its name: it is the key under which the owning dictionary holds it. The
// name is null when the owner is no dictionary.
Acad::ErrorStatus AcDbGroup::getName(ACHAR*& name) const {
  name = nullptr;
  auto* dict = peek<AcDbDictionary>(ownerId());
  return dict ? dict->nameAt(objectId(), name) : Acad::eKeyNotFound;
}

// Adds or removes the group in the entity's reactors without opening the entity. Repeating a call
// changes nothing, and a group that has no id yet is skipped.
static void watch(AcDbObjectId entity, AcDbObjectId group, bool on) {
  if (!entity.isValid() || group.isNull()) return;
  AcDbObject* obj = entity.stub()->object;
  auto& r = obj->extras().reactors;
  auto it = std::find(r.begin(), r.end(), group);
  if (on && it == r.end()) r.push_back(group);
  if (!on && it != r.end()) r.erase(it);
}

void AcDbGroup::attachToEntitiesInternal() {
  for (auto id : m_ids) watch(id, objectId(), true);
}

// Every check precedes assertWriteEnabled, so a refused id leaves the group unchanged. An index
// equal to the size is allowed and appends.
Acad::ErrorStatus AcDbGroup::insert(size_t index, AcDbObjectId id) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!id.isValid() || id.isErased()) return Acad::eInvalidInput;
  if (!AcDbEntity::cast(id.stub()->object)) return Acad::eIllegalEntityType;
  // A group outside any database accepts entities of any database.
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  if (std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end()) return Acad::eAlreadyInGroup;
  if (index > m_ids.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_ids.insert(m_ids.begin() + long(index), id);
  watch(id, objectId(), true);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) { return insert(m_ids.size(), id); }
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  // Stops at the first id refused; those before it stay in the group.
  for (const auto& id : ids)
    if (Acad::ErrorStatus es = append(id); es != Acad::eOk) return es;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) { return insert(0, id); }
Acad::ErrorStatus AcDbGroup::insertAt(Adesk::UInt32 index, AcDbObjectId id) { return insert(index, id); }

Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eNotInGroup;
  return removeAt(Adesk::UInt32(it - m_ids.begin()));
}
Acad::ErrorStatus AcDbGroup::removeAt(Adesk::UInt32 index) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (index >= m_ids.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  // Must precede the erase, after which this index names the next member or none.
  watch(m_ids[index], objectId(), false);
  m_ids.erase(m_ids.begin() + index);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::clear() {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  for (auto id : m_ids) watch(id, objectId(), false);
  m_ids.clear();
  return Acad::eOk;
}
bool AcDbGroup::has(const AcDbEntity* e) const {
  return e && std::find(m_ids.begin(), m_ids.end(), e->objectId()) != m_ids.end();
}
// Counts live members only, whereas getIndex counts places in the whole list: with A, an erased B
// and C, this gives 2 and the index of C is also 2.
Adesk::UInt32 AcDbGroup::numEntities() const {
  AcDbObjectIdArray ids;
  return allEntityIds(ids);
}
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.removeAll();
  for (auto id : m_ids)
    if (id.isValid() && !id.isErased()) ids.append(id);
  return Adesk::UInt32(ids.length());
}
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, Adesk::UInt32& index) const {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eNotInGroup;
  index = Adesk::UInt32(it - m_ids.begin());
  return Acad::eOk;
}

Acad::ErrorStatus AcDbGroup::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_description.c_str());
  f->writeBool(m_selectable);
  f->writeBool(m_anonymous);
  f->writeUInt32(Adesk::UInt32(m_ids.size()));
  // Erased members are filed too, so the list comes back complete with its order; the DXF form
  // leaves them out.
  for (auto id : m_ids) f->writeHardPointerId(id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbGroup::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readString(m_description);
  f->readBool(&m_selectable);
  f->readBool(&m_anonymous);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // Returning here keeps the old members when the count could not be read.
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  m_ids.assign(n, AcDbObjectId());
  for (auto& id : m_ids) f->readHardPointerId(&id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbGroup::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbGroup");
  f->writeString(300, m_description.c_str());
  f->writeInt16(70, m_anonymous ? 1 : 0);
  f->writeInt16(71, m_selectable ? 1 : 0);
  for (auto id : m_ids)
    if (id.isValid() && !id.isErased()) f->writeObjectId(340, id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbGroup::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbGroup")) return f->filerStatus();
  // Members are appended one by one below, so the old ones must go first; a description or flag
  // missing from the data keeps its value.
  m_ids.clear();
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 300: m_description = text(rb.resval.rstring); break;
      case 70: m_anonymous = rb.resval.rint != 0; break;
      case 71: m_selectable = rb.resval.rint != 0; break;
      case 340: m_ids.emplace_back(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0])); break;
      default: break;
    }
  }
  return f->filerStatus();
}
