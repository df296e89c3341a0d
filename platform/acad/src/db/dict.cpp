/*
 * Maps names to object ids in a drawing, ignoring case but keeping each key as it was spelled.
 * Entries are held twice, in m_entries, which gives the order, and in m_byKey, from the
 * capitalised key to its ids, so an edit has to change both. Erased objects keep their entries,
 * and lookups, counts and iteration pass over them. setAt and remove also maintain the entry's
 * link back to the dictionary as its reactor, after filing the entry's state for undo. Reading
 * from a DWG or DXF filer rebuilds both structures.
 */
#include "acad/dbdict.h"
#include "acad/dbgroup.h"
#include "acad/dbopen.h"
#include "internal.h"

using namespace vantor::db;

ACRX_DXF_DEFINE_MEMBERS(AcDbDictionary, AcDbObject, 0, 0, 0, DICTIONARY, ObjectDBX)

static bool liveEntry(const AcDbObjectId& id) { return id.isValid() && !id.isErased(); }

// One key can hold several ids, for instance when a filed list repeats it; the first live one
// wins. If the object is unerased, its key is found again without any change here.
AcDbObjectId AcDbDictionary::findLive(const ACHAR* key) const {
  if (!key) return AcDbObjectId();
  auto it = m_byKey.find(upperText(key));
  if (it != m_byKey.end())
    for (const AcDbObjectId& id : it->second)
      if (liveEntry(id)) return id;
  return AcDbObjectId();
}

// Goes from key to id through the index, then scans the list for that id, as the index does not
// store positions. Returns -1 for a null or unknown key or one with erased entries only.
int AcDbDictionary::findIndex(const ACHAR* key) const {
  const AcDbObjectId id = findLive(key);
  if (id.isNull()) return -1;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].second == id) return int(i);
  return -1;
}

void AcDbDictionary::indexEntries() {
  m_byKey.clear();
  for (const auto& [k, id] : m_entries) m_byKey[upperText(k)].push_back(id);
}

void AcDbDictionary::unindex(const std::wstring& key, AcDbObjectId id) {
  auto it = m_byKey.find(upperText(key));
  if (it == m_byKey.end()) return;
  std::erase(it->second, id);
  // Empty id lists are dropped because setAt takes the mere presence of a key as a sign that the
  // list has entries for it.
  if (it->second.empty()) m_byKey.erase(it);
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObjectId& id) const {
  id = findLive(key);
  return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* key, AcDbObject*& obj, AcDb::OpenMode mode,
                                        bool openErased) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(key, id);
  if (es != Acad::eOk) return es;
  return acdbOpenAcDbObject(obj, id, mode, openErased);
}

Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, std::wstring& name) const {
  for (const auto& [k, v] : m_entries)
    if (v == id && liveEntry(v)) {
      name = k;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

// On success the caller owns the heap copy; on failure name is null.
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, ACHAR*& name) const {
  name = nullptr;
  std::wstring n;
  Acad::ErrorStatus es = nameAt(id, n);
  if (es == Acad::eOk) name = heapCopy(n);
  return es;
}

bool AcDbDictionary::has(const ACHAR* key) const { return !findLive(key).isNull(); }
bool AcDbDictionary::has(AcDbObjectId id) const {
  std::wstring n;
  return nameAt(id, n) == Acad::eOk;
}

Adesk::UInt32 AcDbDictionary::numEntries() const {
  Adesk::UInt32 n = 0;
  for (const auto& e : m_entries)
    if (liveEntry(e.second)) ++n;
  return n;
}

void AcDbDictionary::setTreatElementsAsHard(bool hard) {
  if (!writeAllowed()) return;
  assertWriteEnabled();
  m_hardOwner = hard;
}

// The entry's own link to the dictionary (its reactor) and owner change with
// the dictionary's, whether or not the caller has the entry open: UNDO puts
// them back with the dictionary's list.
static void fileStateForUndo(AcDbDatabase* db, const AcDbObject* entry) {
  if (db && db->impl().undoLog) db->impl().undoLog->fileState(entry);
}

// Enters obj under the key, replacing what was there. The dictionary must already be in a database
// and open for write. An object from no database is added to this one; one from another database
// is refused.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* obj, AcDbObjectId& id) {
  id.setNull();
  if (!key || !*key) return Acad::eInvalidKey;
  if (!obj) return Acad::eNullObjectPointer;
  if (!objectId().isValid()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (obj == this) return Acad::eSelfReference;
  if (obj->database() && obj->database() != database()) return Acad::eWrongDatabase;
  assertWriteEnabled();
  // Drop every entry of that key (erased ones included), erasing a live one.
  const std::wstring folded = upperText(key);
  // For a key not in the index the scan is skipped, which keeps adding new names to a large
  // dictionary cheap.
  const bool taken = m_byKey.count(folded) != 0;
  for (size_t i = 0; taken && i < m_entries.size();) {
    if (!iequals(m_entries[i].first, key)) {
      // i advances only past entries that stay; after an erase the next entry has moved into
      // position i.
      ++i;
      continue;
    }
    AcDbObjectId old = m_entries[i].second;
    // Setting an object again under its own key must not erase that object.
    if (old != obj->objectId() && old.isValid() && !old.isErased()) {
      AcDbObject* o = nullptr;
      if (acdbOpenAcDbObject(o, old, AcDb::kForWrite) == Acad::eOk) {
        o->erase();
        o->close();
      }
    }
    m_entries.erase(m_entries.begin() + long(i));
  }
  m_byKey.erase(folded);
  if (obj->objectId().isValid()) {
    id = obj->objectId();
    // Has to come before the owner and reactor changes below, so that undo files the state they
    // replace.
    fileStateForUndo(database(), obj);
    // Already resident: entered once only, now owned here.
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].second == id) {
        unindex(m_entries[i].first, id);
        m_entries.erase(m_entries.begin() + long(i));
      }
    obj->setOwnerInternal(objectId());
  } else {
    // addObject leaves the new object open for write, so the caller of setAt closes it.
    id = database()->impl().addObject(obj, objectId());
    if (auto* group = AcDbGroup::cast(obj)) group->attachToEntitiesInternal();
  }
  // The dictionary goes to the front of the entry's reactors, and the check keeps it from being
  // listed twice.
  if (!obj->hasPersistentReactor(objectId())) {
    auto& r = obj->extras().reactors;
    r.insert(r.begin(), objectId());
  }
  // The list keeps the key as given and the index its capitals: "Walls" is shown as typed and
  // found as "WALLS".
  m_entries.emplace_back(key, id);
  m_byKey[folded].push_back(id);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId id;
  return remove(key, id);
}

// Takes the entry out without erasing its object, which stays in the database with its owner
// unchanged. Only live entries can be removed, since findIndex passes over erased ones.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& removedId) {
  removedId.setNull();
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  int i = findIndex(key);
  if (i < 0) return Acad::eKeyNotFound;
  assertWriteEnabled();
  removedId = m_entries[size_t(i)].second;
  // Needs the key text, so it comes before the entry is erased from the list.
  unindex(m_entries[size_t(i)].first, removedId);
  m_entries.erase(m_entries.begin() + i);
  if (AcDbObject* obj = removedId.isValid() ? removedId.stub()->object : nullptr) {
    fileStateForUndo(database(), obj);
    auto& r = obj->extras().reactors;
    for (auto it = r.begin(); it != r.end(); ++it)
      if (*it == objectId()) {
        r.erase(it);
        break;
      }
  }
  return Acad::eOk;
}

// Finds the key first and removes by it, so an erased or absent id gives eKeyNotFound.
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  std::wstring name;
  if (nameAt(id, name) != Acad::eOk) return Acad::eKeyNotFound;
  return remove(name.c_str());
}

bool AcDbDictionary::setName(const ACHAR* oldKey, const ACHAR* newKey) {
  if (!isWriteEnabled() || !newKey || !*newKey) return false;
  int i = findIndex(oldKey);
  if (i < 0) return false;
  int j = findIndex(newKey);
  // A key held by another live entry is refused, but j == i is allowed, so "walls" can become
  // "Walls".
  if (j >= 0 && j != i) return false;
  assertWriteEnabled();
  // Must run while the entry still has its old key, under which the index holds it. The entry
  // keeps its place in the list.
  unindex(m_entries[size_t(i)].first, m_entries[size_t(i)].second);
  m_entries[size_t(i)].first = newKey;
  m_byKey[upperText(newKey)].push_back(m_entries[size_t(i)].second);
  return true;
}

AcDbDictionaryIterator* AcDbDictionary::newIterator(AcRx::DictIterType) const {
  return new AcDbDictionaryIterator(this);
}

Acad::ErrorStatus AcDbDictionary::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeBool(m_hardOwner);
  f->writeUInt32(Adesk::UInt32(m_entries.size()));
  // Erased entries are written as well, matching the count above. dwgInFields reads the same
  // fields in the same order, so the two must change together.
  for (const auto& [k, v] : m_entries) {
    f->writeString(k.c_str());
    f->writeSoftOwnershipId(v);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readBool(&m_hardOwner);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  m_entries.assign(n, {});
  for (auto& [k, v] : m_entries) {
    f->readString(k);
    f->readSoftOwnershipId(&v);
  }
  // The keys were read straight into the list, so the index is rebuilt from it.
  indexEntries();
  return f->filerStatus();
}

Acad::ErrorStatus AcDbDictionary::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbDictionary");
  if (m_hardOwner) f->writeInt16(280, 1);
  f->writeInt16(281, 1);
  for (const auto& [k, v] : m_entries) {
    // Unlike the DWG form, erased entries are left out; no count is written, so nothing has to
    // agree with it.
    if (!v.isValid() || v.isErased()) continue;
    f->writeString(3, k.c_str());
    // Group code 360 marks a hard owner and 350 a soft one, so the code follows m_hardOwner.
    f->writeObjectId(m_hardOwner ? 360 : 350, v);
  }
  return f->filerStatus();
}

// Reads pairs of a name (3) and an id (350 or 360). The ownership flag comes from 280 alone, so
// both id codes are handled alike.
Acad::ErrorStatus AcDbDictionary::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbDictionary"))
    return f->filerStatus();
  m_entries.clear();
  m_byKey.clear();
  std::wstring key;
  bool haveKey = false;
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 280: m_hardOwner = rb.resval.rint != 0; break;
      case 3:
        key = text(rb.resval.rstring);
        haveKey = true;
        break;
      case 350:
      case 360:
        // Each name serves one id: haveKey is cleared after use, so a second id without a new name
        // is a sequence error.
        if (!haveKey) return Acad::eBadDxfSequence;
        // The filer hands over the stub's address in rlname[0], not a handle number.
        m_entries.emplace_back(key, AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0])));
        m_byKey[upperText(key)].push_back(m_entries.back().second);
        haveKey = false;
        break;
      default: break;
    }
  }
  return f->filerStatus();
}

// Starts on the first live entry, so name and objectId can be used without calling next first.
AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* dict) : m_entries(dict->entriesInternal()) {
  skipErased();
}
void AcDbDictionaryIterator::skipErased() {
  while (m_pos < m_entries.size() && !liveEntry(m_entries[m_pos].second)) ++m_pos;
}
bool AcDbDictionaryIterator::done() const { return m_pos >= m_entries.size(); }
bool AcDbDictionaryIterator::next() {
  if (done()) return false;
  ++m_pos;
  skipErased();
  return !done();
}
const ACHAR* AcDbDictionaryIterator::name() const { return done() ? nullptr : m_entries[m_pos].first.c_str(); }
AcDbObjectId AcDbDictionaryIterator::objectId() const { return done() ? AcDbObjectId() : m_entries[m_pos].second; }
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenAcDbObject(obj, m_entries[m_pos].second, mode);
}
// An unknown id returns false and leaves the position where it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].second == id) {
      m_pos = i;
      return true;
    }
  return false;
}
