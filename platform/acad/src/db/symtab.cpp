/*
 * Holds the named records of a drawing, such as blocks, layers, linetypes and text styles, in
 * tables that find them by name without regard to case. A table keeps its record ids in the order
 * added, beside an index by uppercased name that is built at the first lookup; code that changes a
 * name or replaces the list must drop that index. Setters check for write access and call
 * assertWriteEnabled before they touch a member. DWG filing is a fixed sequence of fields, base
 * class first, so writer and reader must change together; DXF filing goes by group code within
 * marked subclass sections. Iterators walk the id lists of tables and blocks and open objects on
 * request.
 */
#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "acad/dbblockref.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/gegbl.h"
#include "internal.h"

using namespace vantor::db;

const ACHAR* const ACDB_MODEL_SPACE = L"*Model_Space";
// This string is 12 characters long, and isLayout and isPaperSpaceBlock cut names to that length
// before comparing. A change here needs the same change there.
const ACHAR* const ACDB_PAPER_SPACE = L"*Paper_Space";

// These two are base classes: the macro registers them with the runtime class system without a way
// to create an instance, unlike the DXF macro used for the concrete classes further down.
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTableRecord, AcDbObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject)

// ---- symbol names ----
Acad::ErrorStatus AcDbSymbolUtilities::Services::validateSymbolName(const ACHAR* name,
                                                                    bool allowVerticalBar) const {
  // Refusing the empty name first also makes the index n - 1 below valid.
  if (!name || !*name) return Acad::eInvalidSymbolTableName;
  size_t n = std::wcslen(name);
  // The limit counts wchar_t units, so 255 pass and 256 do not. A blank is refused only at either
  // end; "My Layer" is a valid name.
  if (n > 255 || name[0] == L' ' || name[n - 1] == L' ') return Acad::eInvalidSymbolTableName;
  for (const ACHAR* p = name; *p; ++p) {
    // The vertical bar is left out of this set because the caller's flag decides on it in the next
    // test.
    if (*p < 0x20 || std::wcschr(L"<>/\\\":;?*=`,", *p)) return Acad::eInvalidSymbolTableName;
    if (*p == L'|' && !allowVerticalBar) return Acad::eInvalidSymbolTableName;
  }
  return Acad::eOk;
}
// One shared instance, constructed at the first call and kept until the program ends; callers must
// not delete it.
const AcDbSymbolUtilities::Services* AcDbSymbolUtilities::servicesPtr() {
  static Services s;
  return &s;
}

// ---- records ----
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& name) const {
  // The pointer goes straight into the record's string. It is good only until the name changes or
  // the record is destroyed, and must not be freed.
  name = m_name.c_str();
  return Acad::eOk;
}
// Hands out a separate heap copy, which stays valid after a rename and is the caller's to release.
Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& name) const {
  name = heapCopy(m_name);
  return Acad::eOk;
}

// True for a block record whose name has something after the asterisk, and callers then validate
// from the second character on. "*U" and "*Model_Space" qualify; a lone "*" does not, so it
// reaches the validator whole and is refused there, as is an asterisk on a layer or any other kind
// of record.
static bool isBlockName(const AcDbSymbolTableRecord* r, const ACHAR* name) {
  return AcDbBlockTableRecord::cast(r) && name && name[0] == L'*' && name[1];
}

// All checks come before the first change, so a refused name leaves the record and the index of
// its table as they were.
Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* name) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Block names may start with '*' (layouts, anonymous blocks).
  const ACHAR* checked = isBlockName(this, name) ? name + 1 : name;
  // The vertical bar is not allowed here. The filing methods assign m_name directly and do not
  // pass through this check.
  if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(checked, false) != Acad::eOk)
    return Acad::eInvalidSymbolTableName;
  // A record that is not yet in a table has no siblings to compare with; add makes that check
  // later. Passing the record's own id as the exception lets "door" be renamed to "Door", although
  // both share one index key.
  auto* table = peek<AcDbSymbolTable>(ownerId());
  if (table && !table->findRecord(name, objectId()).isNull()) return Acad::eDuplicateRecordName;
  assertWriteEnabled();
  // The index still lists this record under its old name, so it has to go before the new name is
  // used for a lookup.
  if (table) table->forgetNamesInternal();
  m_name = name;
  return Acad::eOk;
}

// Name and flags are the first data of each record class here after the base object's, because the
// subclasses call this method before writing their own fields. The reader below takes them in the
// same order.
Acad::ErrorStatus AcDbSymbolTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeString(m_name.c_str());
  f->writeInt16(m_flags);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSymbolTableRecord::dwgInFields(AcDbDwgFiler* f) {
  // Done before the base class reads, since that read may return early and the name may be
  // replaced from here on. The next lookup builds the index again from the names then in place.
  if (auto* table = peek<AcDbSymbolTable>(ownerId())) table->forgetNamesInternal();
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readString(m_name);
  f->readInt16(&m_flags);
  return f->filerStatus();
}
// Writes just the marker of this level. The name and the flags belong to the subclass section in
// DXF, so the subclasses write groups 2 and 70 themselves.
Acad::ErrorStatus AcDbSymbolTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbSymbolTableRecord");
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSymbolTableRecord::dxfInFields(AcDbDxfFiler* f) {
  // The subclass reads the name: the table indexes it anew when next asked.
  if (auto* table = peek<AcDbSymbolTable>(ownerId())) table->forgetNamesInternal();
  if (AcDbObject::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  // The result is not tested: a missing marker at this level does not stop the read, because the
  // subclass looks for its own marker next.
  f->atSubclassData(L"AcDbSymbolTableRecord");
  return f->filerStatus();
}

// Reads the items of one subclass section; name (2) and flags (70) go to the record.
template <class F>
static Acad::ErrorStatus readSection(AcDbDxfFiler* f, std::wstring& name, Adesk::Int16& flags, F&& item) {
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    // Group 100 opens the next subclass section. It is handed back so that whoever reads that
    // section still finds its marker.
    if (rb.restype == 100) {
      f->pushBackItem();
      break;
    }
    // These groups are taken here, so the callback sees neither 2, 70 nor 100, and a case for one
    // of them in a caller's switch would never run.
    if (rb.restype == 2) name = text(rb.resval.rstring);
    else if (rb.restype == 70) flags = rb.resval.rint;
    else item(rb);
  }
  // The status comes from the filer, not from the read that ended the loop, so simply running out
  // of items is not reported as such.
  return f->filerStatus();
}

// ---- tables ----
static AcDbSymbolTableRecord* residentRecord(AcDbObjectId id) {
  // Validity is tested before the stub is followed. The result can be null, for an invalid id or
  // an object that is not a symbol table record, and callers must test for it.
  return id.isValid() ? AcDbSymbolTableRecord::cast(id.stub()->object) : nullptr;
}

// The list is the real content and the index only follows it. While no index exists there is
// nothing to update; once built, it gains one entry, which spares a full rebuild for each record
// added. If the record's object cannot be reached its name is unknown, so the index is dropped
// instead.
void AcDbSymbolTable::appendRecordInternal(AcDbObjectId id) {
  m_records.push_back(id);
  if (!m_indexed) return;
  if (auto* rec = residentRecord(id)) m_byName[upperText(rec->nameText())].push_back(id);
  else forgetNamesInternal();
}

// Map and flag must change together. A set flag over an empty map would make every lookup fail,
// and a clear flag over a full map would file each id twice at the next build. It is const because
// const lookups share this cache.
void AcDbSymbolTable::forgetNamesInternal() const {
  m_byName.clear();
  m_indexed = false;
}

// Returns the first record in table order that bears the name, ignoring case, skipping the
// excepted id and erased records. Erasure is tested at lookup and not recorded in the index, so
// erasing or restoring a record needs no index update. With an erased "Door" and a live "DOOR"
// under the same key, the live one is returned.
AcDbObjectId AcDbSymbolTable::findRecord(const std::wstring& name, AcDbObjectId except) const {
  if (!m_indexed) {
    for (AcDbObjectId id : m_records)
      if (auto* rec = residentRecord(id)) m_byName[upperText(rec->nameText())].push_back(id);
    // Set only after the whole list has been walked; from now on appendRecordInternal adds to the
    // map by itself.
    m_indexed = true;
  }
  const auto found = m_byName.find(upperText(name));
  if (found == m_byName.end()) return AcDbObjectId();
  for (AcDbObjectId id : found->second)
    if (id != except && !id.isErased()) return id;
  return AcDbObjectId();
}

// The id is null whenever the result is not eOk. A live record takes precedence over an erased
// one, even when erased records are asked for.
Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
  id.setNull();
  if (!name) return Acad::eInvalidInput;
  id = findRecord(name);
  // The index lookup passes over erased records, so they are searched for in the list itself. The
  // loop does not stop at a match: of several erased records with the same name, the one added
  // last is returned.
  if (id.isNull() && getErased)
    for (AcDbObjectId r : m_records)
      if (r.isValid() && iequals(static_cast<AcDbSymbolTableRecord*>(r.stub()->object)->nameText(), name)) id = r;
  return id.isNull() ? Acad::eKeyNotFound : Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& rec,
                                         AcDb::OpenMode mode, bool openErased) const {
  // Cleared first, so that a failed lookup leaves the caller with null and not with an old
  // pointer.
  rec = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  // The flag is passed on a second time because finding an erased record and opening it are
  // separate permissions.
  return acdbOpenObject(rec, id, mode, openErased);
}

// A null name gives false, and so does the name of an erased record.
bool AcDbSymbolTable::has(const ACHAR* name) const { return name && !findRecord(name).isNull(); }
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  if (id.isErased()) return false;
  // The index is keyed by name and cannot answer for an id, so this is a walk through the whole
  // list.
  for (auto r : m_records)
    if (r == id) return true;
  return false;
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* rec) {
  AcDbObjectId id;
  return add(id, rec);
}

// Takes a new record into the table and gives it an id. Until addObject is reached nothing has
// been stored in the database, so on an error the record still belongs to the caller. On success
// the table's database holds it and the caller must not delete it, but close it.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& recordId, AcDbSymbolTableRecord* rec) {
  recordId.setNull();
  if (!rec) return Acad::eNullObjectPointer;
  // The table itself must be in a database: its id becomes the record's owner and its database
  // supplies handles and ids below.
  if (!objectId().isValid()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (rec->objectId().isValid()) return Acad::eAlreadyInDb;
  // recordClass is supplied by each typed table, which keeps a layer record, for example, out of
  // the linetype table.
  if (!rec->isKindOf(recordClass())) return Acad::eWrongObjectType;
  std::wstring name = rec->nameText();
  // Only the bare "*U", in either case, asks for a generated name. With *U0 and *U1 in use the
  // loop settles on *U2. Numbers of erased blocks are used again, since findRecord does not report
  // erased records.
  if (AcDbBlockTableRecord::cast(rec) && iequals(name, L"*U")) {
    // Anonymous block: the database completes a unique name.
    for (int n = 0;; ++n) {
      std::wstring candidate = L"*U" + std::to_wstring(n);
      if (findRecord(candidate).isNull()) {
        name = candidate;
        break;
      }
    }
    // The record has no owning table yet, so setName cannot see duplicates; the loop above has
    // already made the name unique.
    rec->setName(name.c_str());
  }
  // Checked again although setName checks too, because a record may arrive without ever having
  // been named, and an empty name is refused here.
  const ACHAR* checked = isBlockName(rec, name.c_str()) ? name.c_str() + 1 : name.c_str();
  if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(checked, false) != Acad::eOk)
    return Acad::eInvalidSymbolTableName;
  // No exception is passed: the new record is not in the list yet, so a match is always another
  // record.
  if (!findRecord(name).isNull()) return Acad::eDuplicateRecordName;
  assertWriteEnabled();
  auto& impl = database()->impl();
  if (auto* block = AcDbBlockTableRecord::cast(rec)) {
    // A block carries two more handles for its beginning and end. They are kept as plain numbers
    // and filed with the record in DWG.
    block->blockBeginHandle = impl.newHandle();
    block->blockEndHandle = impl.newHandle();
  }
  recordId = impl.addObject(rec, objectId());
  // Must follow addObject, which supplies the id; with an index in place the record's name is read
  // through that id.
  appendRecordInternal(recordId);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool atBeginning,
                                               bool skipDeleted) const {
  // The iterator is allocated here and the caller has to delete it. It is already positioned on
  // return, so done() can be asked at once.
  it = new AcDbSymbolTableIterator(this, skipDeleted);
  it->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  // The count goes first because the reader sizes its list by it. Erased records are filed as
  // well, which keeps every position in the list.
  f->writeUInt32(Adesk::UInt32(m_records.size()));
  for (auto id : m_records) f->writeSoftOwnershipId(id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSymbolTable::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // The index refers to ids of the old list and has to go before that list is replaced.
  forgetNamesInternal();
  m_records.assign(n, AcDbObjectId());
  for (auto& id : m_records) f->readSoftOwnershipId(&id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSymbolTable::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbSymbolTable");
  Adesk::Int16 n = 0;
  // Only live records count in DXF, unlike the DWG form above, which files each id.
  for (auto id : m_records)
    if (!id.isErased()) ++n;
  f->writeInt16(70, n);
  // The dimension style table has a second subclass section of its own. Reading passes over it
  // along with the rest of the table's items.
  if (AcDbDimStyleTable::cast(this)) {
    f->writeString(100, L"AcDbDimStyleTable");
    f->writeInt16(71, 0);
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbSymbolTable::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  // The record count and any further sections are recomputed on writing.
  resbuf rb;
  // The empty loop is intentional: it consumes the remaining items of the table object.
  while (f->readResBuf(&rb) == Acad::eOk) {}
  return f->filerStatus();
}

// ---- iterators ----
AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* table, bool skipDeleted)
    : m_ids(table->recordIds()), m_skipDeleted(skipDeleted) {}

// Moves on from the current position until it finds a live id or leaves the list, and stays put if
// the current one is live. Leaving at the front gives -1 and at the back the size, which done()
// recognises both; the position must therefore stay a signed type. In a list whose middle entry of
// three is erased, a step forward from 0 comes to 1 and is carried on to 2.
void AcDbSymbolTableIterator::skip(bool forward) {
  if (!m_skipDeleted) return;
  while (m_pos >= 0 && m_pos < int(m_ids.size()) && (!m_ids[m_pos].isValid() || m_ids[m_pos].isErased()))
    m_pos += forward ? 1 : -1;
}
// An empty list is done in both directions: forward starts at 0, which equals the size, and
// backward starts at -1.
void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  m_pos = atBeginning ? 0 : int(m_ids.size()) - 1;
  skip(atBeginning);
}
bool AcDbSymbolTableIterator::done() const { return m_pos < 0 || m_pos >= int(m_ids.size()); }
// Once done, a step in either direction does nothing, so an iterator that ran off the end cannot
// be stepped back into the list. It takes start or seek to use it again.
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_skipDeleted = skipDeleted;
  m_pos += forward ? 1 : -1;
  skip(forward);
}
// On failure the caller's id keeps its previous value, whereas getRecord sets its pointer to null.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
// Walking over erased records and opening them are set separately: an iterator started with
// skipDeleted false also needs openErased true here to open the erased ones.
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                                     bool openErased) const {
  rec = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(rec, m_ids[m_pos], mode, openErased);
}
// Finds the id by a linear walk and ignores the skip setting, so it can stop on an erased record.
// If the id is not in the list the position does not change.
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  for (int i = 0; i < int(m_ids.size()); ++i)
    if (m_ids[i] == id) {
      m_pos = i;
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}

// ---- typed tables ----
#define TYPED_TABLE(TABLE, RECORD, ITERATOR, NAME)                                                      \
  ACRX_DXF_DEFINE_MEMBERS(TABLE, AcDbSymbolTable, 0, 0, 0, TABLE, ObjectDBX)                            \
  Acad::ErrorStatus TABLE::getAt(const ACHAR* name, RECORD*& record, AcDb::OpenMode mode,               \
                                 bool openErased) const {                                               \
    record = nullptr;                                                                                   \
    AcDbObjectId id;                                                                                    \
    Acad::ErrorStatus es = AcDbSymbolTable::getAt(name, id, openErased);                                \
    if (es != Acad::eOk) return es;                                                                     \
    return acdbOpenObject(record, id, mode, openErased);                                                \
  }                                                                                                     \
  Acad::ErrorStatus TABLE::newIterator(ITERATOR*& iterator, bool atBeginning, bool skipDeleted) const { \
    iterator = new ITERATOR(this, skipDeleted);                                                         \
    iterator->start(atBeginning, skipDeleted);                                                          \
    return Acad::eOk;                                                                                   \
  }                                                                                                     \
  const ACHAR* TABLE::tableName() const { return NAME; }                                                \
  AcRxClass* TABLE::recordClass() const { return RECORD::desc(); }                                      \
  Acad::ErrorStatus ITERATOR::getRecord(RECORD*& record, AcDb::OpenMode mode, bool openErased) const {  \
    record = nullptr;                                                                                   \
    if (done()) return Acad::eInvalidIndex;                                                             \
    return acdbOpenObject(record, m_ids[m_pos], mode, openErased);                                      \
  }
// Each line gives one table class and its iterator their typed forms: the base lookup finds the
// id, and the object is then opened as the concrete record type. The base getAt is called with its
// class name because the typed overload hides it. The string is what tableName returns, and
// recordClass returns the class that add insists on. Iterators made here are the caller's to
// delete, too.
TYPED_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator, L"BLOCK_RECORD")
TYPED_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator, L"LAYER")
TYPED_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator, L"LTYPE")
TYPED_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator, L"STYLE")
TYPED_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator, L"APPID")
TYPED_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator, L"VPORT")
TYPED_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator, L"VIEW")
TYPED_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator, L"UCS")
TYPED_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator, L"DIMSTYLE")
#undef TYPED_TABLE

// ---- block table records ----
ACRX_DXF_DEFINE_MEMBERS(AcDbBlockTableRecord, AcDbSymbolTableRecord, 0, 0, 0, BLOCK_RECORD, ObjectDBX)

AcDbBlockTableRecord::AcDbBlockTableRecord() = default;

// Either the flag bit or the name is enough. "*U3" and "*u3" count by name; the bare "*U" does
// not, since it is only a request for a name that add has yet to complete.
bool AcDbBlockTableRecord::isAnonymous() const {
  return (m_flags & 1) != 0 || (m_name.size() > 2 && m_name[0] == L'*' && std::towupper(m_name[1]) == L'U');
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  ClassMemo isDefinition([](const AcRxClass* c) { return c->isDerivedFrom(AcDbAttributeDefinition::desc()); });
  // Stops at the first live attribute definition. The order of the tests matters: the stub is
  // followed only for a valid id, and the class is asked only once there is an object.
  return std::any_of(m_entities.begin(), m_entities.end(), [&](AcDbObjectId id) {
    return id.isValid() && !id.isErased() && id.stub()->object && isDefinition(id.stub()->object);
  });
}

// Model space must match in full, while paper space is matched by its first 12 characters, so
// "*Paper_Space0" is a layout and "*Model_Space1" is not. A name shorter than 12 characters is
// compared whole; substr from position 0 does not throw.
bool AcDbBlockTableRecord::isLayout() const {
  return iequals(m_name, ACDB_MODEL_SPACE) || iequals(m_name.substr(0, 12), ACDB_PAPER_SPACE);
}

// The same prefix test for callers that hold just an id. An id that does not lead to a block table
// record gives false.
bool vantor::db::isPaperSpaceBlock(AcDbObjectId block) {
  auto* rec = peek<AcDbBlockTableRecord>(block);
  return rec && iequals(std::wstring_view(rec->nameText()).substr(0, 12), ACDB_PAPER_SPACE);
}

Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& origin) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // Has to come before the assignment, so that undo can record the old value; after it, the new
  // value would be recorded as the old one. The other setters keep this order as well.
  assertWriteEnabled();
  m_origin = origin;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* entity) {
  AcDbObjectId id;
  return appendAcDbEntity(id, entity);
}

// Gives the entity an id, makes this block its owner and puts it at the end of the list. An entity
// already in a database is refused, so it cannot end up in two blocks this way. After any error
// return the entity still belongs to the caller.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& entityId, AcDbEntity* entity) {
  entityId.setNull();
  if (!entity) return Acad::eNullEntityPointer;
  if (!objectId().isValid()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (entity->objectId().isValid()) return Acad::eAlreadyInDb;
  // Undo keeps the entry added, not the whole list: the list grows with the
  // drawing, and a copy at every command that draws costs the square.
  assertWriteEnabled(false);
  // Done while the entity is still outside the database, so that it is added with its defaults
  // already filled in.
  entity->completeDefaults(database());
  entityId = database()->impl().addObject(entity, objectId());
  appendEntityInternal(entityId);
  // There may be no undo filer, in which case nothing is recorded. Otherwise the class goes first
  // and the id second: applyPartialUndo is given the class and then reads the id.
  if (AcDbDwgFiler* undo = undoFiler()) {
    undo->writeAddress(desc());
    undo->writeHardOwnershipId(entityId);
  }
  return Acad::eOk;
}

// Takes back one appendAcDbEntity. Undo data written under another class belongs to a base class
// and is passed up unread.
Acad::ErrorStatus AcDbBlockTableRecord::applyPartialUndo(AcDbDwgFiler* undo, AcRxClass* classObj) {
  if (classObj != desc()) return AcDbSymbolTableRecord::applyPartialUndo(undo, classObj);
  AcDbObjectId appended;
  if (undo->readHardOwnershipId(&appended) != Acad::eOk) return undo->filerStatus();
  assertWriteEnabled(false);
  // Steps are undone latest first, so the entry is normally the last one.
  const auto it = std::find(m_entities.rbegin(), m_entities.rend(), appended);
  // The entity is no longer in the list, so there is nothing to take back, and that counts as
  // success.
  if (it == m_entities.rend()) return Acad::eOk;
  const bool wasLast = it == m_entities.rbegin();
  // A reverse iterator's base() points one element past the one it refers to, hence the step with
  // next. For the last of three entries, next(it).base() is the forward iterator at index 2. The
  // erase invalidates it, which is why wasLast was worked out beforehand.
  m_entities.erase(std::next(it).base());
  // Removing the last entry leaves the other positions correct, so one key is enough. Removing an
  // earlier one shifts all that follow, so the map is emptied and entityPositionInternal builds it
  // again when asked.
  if (wasLast) m_positions.erase(appended.stub());
  else m_positions.clear();
  return Acad::eOk;
}

// An empty position map means that it has not been built, and it is then left so. When it exists,
// the size is read before the push and so is the index the new entry gets. Swapping the two lines
// would make each position one too high.
void AcDbBlockTableRecord::appendEntityInternal(AcDbObjectId id) {
  if (!m_positions.empty()) m_positions.emplace(id.stub(), m_entities.size());
  m_entities.push_back(id);
}

void AcDbBlockTableRecord::reserveEntitiesInternal(size_t more) {
  // Exact for one large batch, geometric over many small ones.
  const size_t need = m_entities.size() + more;
  // With 1000 entries and a capacity of 1000, asking for 10 more reserves 1500, while asking for
  // 5000 more reserves exactly 6000. Reserving only the 1010 needed would move the whole list
  // again for each small batch.
  if (need > m_entities.capacity())
    m_entities.reserve(std::max(need, m_entities.capacity() + m_entities.capacity() / 2));
}

// Position of an entity in the block, or size_t(-1) if it is not there. The map is built at the
// first request, so later requests do not search the list.
size_t AcDbBlockTableRecord::entityPositionInternal(AcDbObjectId id) const {
  // Runs from the back so that an id occurring twice ends up with its first position, which is
  // also what emplace keeps when appending. Written this way, the unsigned counter also copes with
  // an empty list.
  if (m_positions.empty())
    for (size_t i = m_entities.size(); i-- > 0;) m_positions[m_entities[i].stub()] = i;
  auto it = m_positions.find(id.stub());
  return it == m_positions.end() ? size_t(-1) : it->second;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const {
  // The iterator is allocated for the caller, who deletes it.
  it = new AcDbBlockTableRecordIterator(this, skipDeleted);
  it->start(atBeginning, skipDeleted);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writePoint3d(m_origin);
  f->writeString(description.c_str());
  f->writeHardPointerId(layoutId);
  f->writeUInt64(blockBeginHandle);
  f->writeUInt64(blockEndHandle);
  // Count first, then the ids in list order, erased entities included. The order of the list is
  // thereby preserved.
  f->writeUInt32(Adesk::UInt32(m_entities.size()));
  for (auto id : m_entities) f->writeHardOwnershipId(id);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbBlockTableRecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint3d(&m_origin);
  f->readString(description);
  f->readHardPointerId(&layoutId);
  f->readUInt64(&blockBeginHandle);
  f->readUInt64(&blockEndHandle);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // The count is used only if reading it succeeded; otherwise the present entity list is kept.
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  // The positions describe the old list and must not outlive it.
  m_positions.clear();
  m_entities.assign(n, AcDbObjectId());
  for (auto& id : m_entities) f->readHardOwnershipId(&id);
  return f->filerStatus();
}
// Adds just the name and the layout link. The origin, the description and the entity list are not
// written by this method.
Acad::ErrorStatus AcDbBlockTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbBlockTableRecord");
  f->writeString(2, m_name.c_str());
  // A link to a layout that is gone would be read back as none: it is not filed.
  if (layoutId.isValid() && !layoutId.isErased()) f->writeObjectId(340, layoutId);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbBlockTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  // Without the marker the fields keep their values, and the result is whatever status the filer
  // has.
  if (!f->atSubclassData(L"AcDbBlockTableRecord")) return f->filerStatus();
  return readSection(f, m_name, m_flags, [this](const resbuf& rb) {
    // An object link arrives with its stub pointer in the first element of rlname, which is turned
    // back into an id here. Groups not handled are ignored.
    if (rb.restype == 340) layoutId = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
  });
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* block, bool skipDeleted)
    : m_ids(block->entityIds()), m_skipDeleted(skipDeleted) {}
// Follows the same rules as the table iterator above: -1 and the size both mean done, and an id
// that is invalid or erased is passed over only if asked. A change to one of the two classes
// probably belongs in the other as well.
void AcDbBlockTableRecordIterator::skip(bool forward) {
  if (!m_skipDeleted) return;
  while (m_pos >= 0 && m_pos < int(m_ids.size()) && (!m_ids[m_pos].isValid() || m_ids[m_pos].isErased()))
    m_pos += forward ? 1 : -1;
}
void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  m_pos = atBeginning ? 0 : int(m_ids.size()) - 1;
  skip(atBeginning);
}
bool AcDbBlockTableRecordIterator::done() const { return m_pos < 0 || m_pos >= int(m_ids.size()); }
void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
  if (done()) return;
  m_skipDeleted = skipDeleted;
  m_pos += forward ? 1 : -1;
  skip(forward);
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eInvalidIndex;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& ent, AcDb::OpenMode mode,
                                                          bool openErased) const {
  ent = nullptr;
  if (done()) return Acad::eInvalidIndex;
  return acdbOpenObject(ent, m_ids[m_pos], mode, openErased);
}
// Can land on an erased entity, as the skip setting is not consulted. The next step goes on from
// there and applies it again.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  for (int i = 0; i < int(m_ids.size()); ++i)
    if (m_ids[i] == id) {
      m_pos = i;
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}

// ---- layers ----
ACRX_DXF_DEFINE_MEMBERS(AcDbLayerTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LAYER, ObjectDBX)

AcDbLayerTableRecord::AcDbLayerTableRecord() { m_color.setColorIndex(7); }

// Sets or clears one bit and leaves the others alone: flags of 5, frozen and locked, become 4 when
// setIsFrozen(false) clears bit 1. The cast is needed because the bit operations yield an int.
#define LAYER_FLAG(SETTER, BIT)                          \
  void AcDbLayerTableRecord::SETTER(bool on) {           \
    if (!writeAllowed()) return;                         \
    assertWriteEnabled();                                \
    m_flags = Adesk::Int16(on ? (m_flags | BIT) : (m_flags & ~BIT)); \
  }
LAYER_FLAG(setIsFrozen, 1)
LAYER_FLAG(setIsLocked, 4)
#undef LAYER_FLAG
void AcDbLayerTableRecord::setIsOff(bool off) {
  if (!writeAllowed()) return;
  assertWriteEnabled();
  // Kept outside m_flags because DXF has no flag bit for it: there the sign of the colour number
  // tells that a layer is off.
  m_off = off;
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool plottable) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_plottable = plottable;
  return Acad::eOk;
}
// A refused colour leaves the layer unchanged, and as the method returns nothing the caller is not
// told.
void AcDbLayerTableRecord::setColor(const AcCmColor& color) {
  if (!writeAllowed()) return;
  // A layer has a colour of its own: ByLayer and ByBlock make no sense here.
  if (color.isByLayer() || color.isByBlock()) return;
  assertWriteEnabled();
  m_color = color;
}
void AcDbLayerTableRecord::setLinetypeObjectId(AcDbObjectId id) {
  if (!writeAllowed()) return;
  assertWriteEnabled();
  m_linetype = id;
}
Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(int weight) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_lineWeight = weight;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbLayerTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writeUInt32(m_color.color());
  f->writeHardPointerId(m_linetype);
  f->writeInt32(m_lineWeight);
  f->writeBool(m_off);
  f->writeBool(m_plottable);
  // The index kept beside a true colour is separate from m_color, so it is filed on its own, last
  // in the sequence.
  f->writeInt16(m_trueColorIndex);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLayerTableRecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  Adesk::UInt32 c = 0;
  f->readUInt32(&c);
  m_color.setColor(c);
  f->readHardPointerId(&m_linetype);
  // Read into a variable of the filer's fixed-width type and then assigned, so the width filed
  // does not depend on the member's type.
  Adesk::Int32 lw = 0;
  f->readInt32(&lw);
  m_lineWeight = lw;
  f->readBool(&m_off);
  f->readBool(&m_plottable);
  f->readInt16(&m_trueColorIndex);
  return f->filerStatus();
}

static std::wstring recordName(AcDbObjectId id) {
  // An empty string stands for "no such record", which the layer's DXF output tests for.
  auto* rec = peek<AcDbSymbolTableRecord>(id);
  return rec ? rec->nameText() : std::wstring();
}
static AcDbObjectId lookupRecord(AcDbObjectId tableId, const std::wstring& name) {
  // Gives a null id if the table cannot be reached or has no live record of that name.
  auto* table = peek<AcDbSymbolTable>(tableId);
  return table ? table->findRecord(name) : AcDbObjectId();
}

Acad::ErrorStatus AcDbLayerTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbLayerTableRecord");
  f->writeString(2, m_name.c_str());
  f->writeInt16(70, m_flags);
  // A true colour has no index of its own, so the one remembered from reading is written beside
  // it.
  Adesk::Int16 aci = m_color.isByColor() ? m_trueColorIndex : m_color.colorIndex();
  // An off layer is written with its colour number negated: colour 7 becomes -7.
  f->writeInt16(62, m_off ? Adesk::Int16(-aci) : aci);
  // Red, green and blue are packed into one number, red highest: 255, 128, 0 gives 16744448.
  if (m_color.isByColor())
    f->writeInt32(420, Adesk::Int32((m_color.red() << 16) | (m_color.green() << 8) | m_color.blue()));
  // A layer without a linetype draws solid: named as the drawing names its
  // Continuous record, so that reading it back names the same record.
  std::wstring lt = recordName(m_linetype);
  if (lt.empty() && database()) lt = recordName(database()->continuousLinetype());
  // The fixed name is the last resort, when neither the layer's linetype nor the drawing's
  // Continuous record yields a name.
  f->writeString(6, lt.empty() ? L"Continuous" : lt.c_str());
  // Written only for a layer that does not plot; a missing group 290 leaves the reader's value as
  // it was.
  if (!m_plottable) f->writeInt16(290, 0);
  f->writeInt16(370, Adesk::Int16(m_lineWeight));
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLayerTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (!f->atSubclassData(L"AcDbLayerTableRecord")) return f->filerStatus();
  return readSection(f, m_name, m_flags, [this, f](const resbuf& rb) {
    switch (rb.restype) {
      case 62: {
        // The sign is split off from the number: -7 means an off layer with colour 7.
        m_off = rb.resval.rint < 0;
        const auto index = Adesk::Int16(rb.resval.rint < 0 ? -rb.resval.rint : rb.resval.rint);
        // Beside a true colour the index is the one readers without true colours show.
        if (index > 0 && index < 256) m_trueColorIndex = index;
        // Groups 62 and 420 may come in either order. If 420 came first, its true colour is not
        // overwritten here; if it comes later, setRGB replaces the index colour set here. Either
        // way m_trueColorIndex has kept the index.
        if (!m_color.isByColor()) m_color.setColorIndex(index);
        break;
      }
      case 420:
        // Undoes the packing done on output. Each cast keeps the lowest 8 bits: for 16744448 the
        // shifts give 255, 65408 and 16744448, which are cut to 255, 128 and 0.
        m_color.setRGB(Adesk::UInt8(rb.resval.rlong >> 16), Adesk::UInt8(rb.resval.rlong >> 8),
                       Adesk::UInt8(rb.resval.rlong));
        break;
      case 6:
        // The name is resolved at once, so the linetype has to be in its table before the layer is
        // read; otherwise the link becomes null.
        if (f->database()) m_linetype = lookupRecord(f->database()->linetypeTableId(), text(rb.resval.rstring));
        break;
      case 290: m_plottable = rb.resval.rint != 0; break;
      case 370: m_lineWeight = rb.resval.rint; break;
      default: break;
    }
  });
}

// ---- linetypes ----
ACRX_DXF_DEFINE_MEMBERS(AcDbLinetypeTableRecord, AcDbSymbolTableRecord, 0, 0, 0, LTYPE, ObjectDBX)

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(const ACHAR*& t) const {
  t = m_comments.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* t) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_comments = text(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writeString(m_comments.c_str());
  f->writeDouble(m_patternLength);
  // Each element is filed with all its fields, whatever its kind, so the reader needs no case
  // distinction. The DXF form leaves out those that do not apply.
  f->writeUInt32(Adesk::UInt32(m_dashes.size()));
  for (const Dash& d : m_dashes) {
    f->writeDouble(d.length);
    f->writeInt16(d.kind);
    f->writeInt16(d.shape);
    f->writeHardPointerId(d.style);
    f->writeDouble(d.scale);
    f->writeDouble(d.rotation);
    f->writeVector2d(d.offset);
    f->writeString(d.text.c_str());
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readString(m_comments);
  f->readDouble(&m_patternLength);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  m_dashes.clear();
  // The status is tested on each round, so a count larger than the data ends the loop at the first
  // failed read. That is also why the list grows by element and is not sized from the count.
  for (Adesk::UInt32 i = 0; i < n && f->filerStatus() == Acad::eOk; ++i) {
    Dash d;
    f->readDouble(&d.length);
    f->readInt16(&d.kind);
    f->readInt16(&d.shape);
    f->readHardPointerId(&d.style);
    f->readDouble(&d.scale);
    f->readDouble(&d.rotation);
    f->readVector2d(&d.offset);
    f->readString(d.text);
    m_dashes.push_back(std::move(d));
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbLinetypeTableRecord");
  f->writeString(2, m_name.c_str());
  f->writeInt16(70, m_flags);
  f->writeString(3, m_comments.c_str());
  // The reader ignores this fixed value as well as the count in 73, since it recognises elements
  // by their 49 groups.
  f->writeInt16(72, 65);
  f->writeInt16(73, Adesk::Int16(m_dashes.size()));
  f->writeDouble(40, m_patternLength);
  for (const Dash& d : m_dashes) {
    f->writeDouble(49, d.length);
    f->writeInt16(74, d.kind);
    // Bits 2 and 4 mark an element with a text or shape, and only these have the groups that
    // follow. An element of kind 0 ends after 74, kind 4 goes on through 45, and kind 2 adds its
    // text in group 9.
    if (!(d.kind & 6)) continue;
    f->writeInt16(75, d.shape);
    f->writeObjectId(340, d.style);
    f->writeDouble(46, d.scale);
    f->writeDouble(50, d.rotation);
    f->writeDouble(44, d.offset.x);
    f->writeDouble(45, d.offset.y);
    if (d.kind & 2) f->writeString(9, d.text.c_str());
  }
  return f->filerStatus();
}
Acad::ErrorStatus AcDbLinetypeTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (!f->atSubclassData(L"AcDbLinetypeTableRecord")) return f->filerStatus();
  // Elements are appended while reading, so those from before must go, or a second read would add
  // to them.
  m_dashes.clear();
  // Each 49 starts an element; the groups after it up to the next one describe it.
  return readSection(f, m_name, m_flags, [this](const resbuf& rb) {
    // Fetched anew for each group, because adding an element can move the others in memory. It is
    // null until the first 49, and element groups that come before it are ignored.
    Dash* d = m_dashes.empty() ? nullptr : &m_dashes.back();
    switch (rb.restype) {
      case 3: m_comments = text(rb.resval.rstring); break;
      case 40: m_patternLength = rb.resval.rreal; break;
      // Sets only the length; the other members keep their defaults unless later groups supply
      // them.
      case 49: m_dashes.push_back({.length = rb.resval.rreal}); break;
      case 74:
        // Keeps the three lowest bits, so a value of 12 is stored as 4.
        if (d) d->kind = Adesk::Int16(rb.resval.rint & 7);
        break;
      case 75:
        if (d) d->shape = rb.resval.rint;
        break;
      case 340:
        if (d) d->style = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
        break;
      case 46:
        if (d) d->scale = rb.resval.rreal;
        break;
      case 50:
        if (d) d->rotation = rb.resval.rreal;
        break;
      case 44:
        if (d) d->offset.x = rb.resval.rreal;
        break;
      case 45:
        if (d) d->offset.y = rb.resval.rreal;
        break;
      case 9:
        if (d) d->text = text(rb.resval.rstring);
        break;
      default: break;
    }
  });
}

// ---- text styles ----
ACRX_DXF_DEFINE_MEMBERS(AcDbTextStyleTableRecord, AcDbSymbolTableRecord, 0, 0, 0, STYLE, ObjectDBX)

#define STYLE_SETTER(NAME, MEMBER)                              \
  Acad::ErrorStatus AcDbTextStyleTableRecord::NAME(double v) {  \
    if (!writeAllowed()) return Acad::eNotOpenForWrite;         \
    assertWriteEnabled();                                       \
    MEMBER = v;                                                 \
    return Acad::eOk;                                           \
  }
STYLE_SETTER(setTextSize, m_textSize)
STYLE_SETTER(setXScale, m_xScale)
STYLE_SETTER(setObliquingAngle, m_oblique)
#undef STYLE_SETTER
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& n) const { n = m_fileName.c_str(); return Acad::eOk; }
// As with the other name getters, the pointer is into the record and ends with the next change of
// that string.
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const ACHAR*& n) const { n = m_bigFont.c_str(); return Acad::eOk; }
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* n) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_fileName = text(n);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* n) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_bigFont = text(n);
  return Acad::eOk;
}
// The obliquing angle is filed as held, in radians; only DXF goes through a conversion.
Acad::ErrorStatus AcDbTextStyleTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writeDouble(m_textSize);
  f->writeDouble(m_xScale);
  f->writeDouble(m_oblique);
  f->writeDouble(m_priorSize);
  f->writeString(m_fileName.c_str());
  f->writeString(m_bigFont.c_str());
  f->writeInt16(m_generation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readDouble(&m_textSize);
  f->readDouble(&m_xScale);
  f->readDouble(&m_oblique);
  f->readDouble(&m_priorSize);
  f->readString(m_fileName);
  f->readString(m_bigFont);
  f->readInt16(&m_generation);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbTextStyleTableRecord");
  f->writeString(2, m_name.c_str());
  f->writeInt16(70, m_flags);
  f->writeDouble(40, m_textSize);
  f->writeDouble(41, m_xScale);
  // Goes through writeAngle and not writeDouble, since group 50 holds degrees in the file and the
  // reader below converts from degrees.
  f->writeAngle(50, m_oblique);
  f->writeInt16(71, m_generation);
  f->writeDouble(42, m_priorSize);
  f->writeString(3, m_fileName.c_str());
  f->writeString(4, m_bigFont.c_str());
  return f->filerStatus();
}
Acad::ErrorStatus AcDbTextStyleTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (!f->atSubclassData(L"AcDbTextStyleTableRecord")) return f->filerStatus();
  return readSection(f, m_name, m_flags, [this](const resbuf& rb) {
    switch (rb.restype) {
      case 40: m_textSize = rb.resval.rreal; break;
      case 41: m_xScale = rb.resval.rreal; break;
      // Degrees in the file, radians in the member: 15 becomes about 0.2618.
      case 50: m_oblique = rb.resval.rreal * 3.14159265358979323846 / 180.0; break;
      case 71: m_generation = rb.resval.rint; break;
      case 42: m_priorSize = rb.resval.rreal; break;
      case 3: m_fileName = text(rb.resval.rstring); break;
      case 4: m_bigFont = text(rb.resval.rstring); break;
      default: break;
    }
  });
}

// ---- registered applications ----
ACRX_DXF_DEFINE_MEMBERS(AcDbRegAppTableRecord, AcDbSymbolTableRecord, 0, 0, 0, APPID, ObjectDBX)

Acad::ErrorStatus AcDbRegAppTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbRegAppTableRecord");
  f->writeString(2, m_name.c_str());
  f->writeInt16(70, m_flags);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbRegAppTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (!f->atSubclassData(L"AcDbRegAppTableRecord")) return f->filerStatus();
  // The empty callback means that name and flags are all that is taken; other groups are read and
  // dropped.
  return readSection(f, m_name, m_flags, [](const resbuf&) {});
}

// ---- records filed unchanged ----
#define RAW_RECORD(RECORD, DXF)                                                     \
  ACRX_DXF_DEFINE_MEMBERS(RECORD, AcDbSymbolTableRecord, 0, 0, 0, DXF, ObjectDBX)   \
  Acad::ErrorStatus RECORD::dwgOutFields(AcDbDwgFiler* f) const {                   \
    AcDbSymbolTableRecord::dwgOutFields(f);                                         \
    f->writeUInt32(Adesk::UInt32(rawItems.size()));                                 \
    for (const auto& [code, value] : rawItems) {                                    \
      f->writeInt32(code);                                                          \
      f->writeString(value.c_str());                                                \
    }                                                                               \
    return f->filerStatus();                                                        \
  }                                                                                 \
  Acad::ErrorStatus RECORD::dwgInFields(AcDbDwgFiler* f) {                          \
    if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus(); \
    Adesk::UInt32 n = 0;                                                            \
    f->readUInt32(&n);                                                              \
    if (f->filerStatus() != Acad::eOk) return f->filerStatus();                     \
    rawItems.assign(n, {});                                                         \
    for (auto& [code, value] : rawItems) {                                          \
      Adesk::Int32 c = 0;                                                           \
      f->readInt32(&c);                                                             \
      code = c;                                                                     \
      f->readString(value);                                                         \
    }                                                                               \
    return f->filerStatus();                                                        \
  }                                                                                 \
  Acad::ErrorStatus RECORD::dxfOutFields(AcDbDxfFiler* f) const {                   \
    AcDbSymbolTableRecord::dxfOutFields(f);                                         \
    for (const auto& [code, value] : rawItems) f->writeRawItem(code, value);        \
    return f->filerStatus();                                                        \
  }                                                                                 \
  Acad::ErrorStatus RECORD::dxfInFields(AcDbDxfFiler* f) {                          \
    if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus(); \
    rawItems.clear();                                                               \
    /* Files before R13 leave the marker out; it is filed all the same. */         \
    bool marked = f->atSubclassData(RECORD::desc()->name());                        \
    int code;                                                                       \
    std::wstring value;                                                             \
    std::vector<std::pair<int, std::wstring>> items;                                \
    while (f->readRawItem(code, value) == Acad::eOk) items.emplace_back(code, value); \
    /* A marker of another name is a damaged one: filed again under the right name. */ \
    for (const auto& [c, v] : items)                                                \
      if (c == 100) {                                                               \
        f->noteDropped(L"subclass marker " + quoted(v) + L" filed as " + RECORD::desc()->name()); \
        marked = true;                                                              \
      }                                                                             \
    if (marked) rawItems.emplace_back(100, RECORD::desc()->name());                 \
    /* A dimension style's handle is 105: its 5 is the arrow block's name. */        \
    const bool dimStyle = std::wstring_view(RECORD::desc()->dxfName()) == L"DIMSTYLE"; \
    for (auto& [c, v] : items) {                                                    \
      if (marked && ((c == 5 && !dimStyle) || c == 105 || c == 330 || c == 100)) continue; \
      if (c == 2 && m_name.empty()) m_name = v;                                     \
      rawItems.emplace_back(c, std::move(v));                                       \
    }                                                                               \
    return f->filerStatus();                                                        \
  }
// These records keep their DXF groups as code and text pairs in rawItems and write them back in
// order, so groups unknown here survive. All items are collected before sorting, because a marker
// may turn up anywhere among them. If one is found, the proper marker goes to the front, and other
// markers, handles and owner links (5, 105, 330) are left out of the list. A dimension style keeps
// its group 5. The first group 2 supplies m_name if that is empty and stays in the list too.
RAW_RECORD(AcDbViewportTableRecord, VPORT)
RAW_RECORD(AcDbUCSTableRecord, UCS)
RAW_RECORD(AcDbDimStyleTableRecord, DIMSTYLE)
#undef RAW_RECORD

// ---- views ----
ACRX_DXF_DEFINE_MEMBERS(AcDbViewTableRecord, AcDbSymbolTableRecord, 0, 0, 0, VIEW, ObjectDBX)

#define VIEW_SET(SETTER, TYPE, EXPR)                  \
  void AcDbViewTableRecord::SETTER(TYPE v) {          \
    if (!writeAllowed()) return;                      \
    assertWriteEnabled();                             \
    EXPR;                                             \
  }
VIEW_SET(setCenterPoint, const AcGePoint2d&, m_center = v)
VIEW_SET(setHeight, double, m_height = v)
VIEW_SET(setWidth, double, m_width = v)
VIEW_SET(setTarget, const AcGePoint3d&, m_target = v)
VIEW_SET(setViewDirection, const AcGeVector3d&, m_direction = v)
VIEW_SET(setViewTwist, double, m_twist = v)
VIEW_SET(setLensLength, double, m_lens = v)
VIEW_SET(setFrontClipDistance, double, m_front = v)
VIEW_SET(setBackClipDistance, double, m_back = v)
VIEW_SET(setPerspectiveEnabled, bool, m_mode = v ? (m_mode | 1) : (m_mode & ~1))
VIEW_SET(setFrontClipEnabled, bool, m_mode = v ? (m_mode | 2) : (m_mode & ~2))
VIEW_SET(setBackClipEnabled, bool, m_mode = v ? (m_mode | 4) : (m_mode & ~4))
VIEW_SET(setFrontClipAtEye, bool, m_mode = v ? (m_mode & ~16) : (m_mode | 16))
VIEW_SET(setIsPaperspaceView, bool, m_flags = Adesk::Int16(v ? (m_flags | 1) : (m_flags & ~1)))
#undef VIEW_SET

Acad::ErrorStatus AcDbViewTableRecord::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbSymbolTableRecord::dwgOutFields(f);
  f->writePoint2d(m_center);
  f->writePoint3d(m_target);
  f->writeVector3d(m_direction);
  // The order in this list is the file format: dwgInFields has the same six members in its own
  // list, and both must be changed alike.
  for (double d : {m_height, m_width, m_twist, m_lens, m_front, m_back}) f->writeDouble(d);
  // Holds the switches set above: 1 for perspective, 2 and 4 for front and back clipping. Bit 16
  // is inverted, being set when the front clip is not at the eye. Perspective with a front clip
  // away from the eye gives 1 + 2 + 16 = 19.
  f->writeInt32(m_mode);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbViewTableRecord::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbSymbolTableRecord::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readPoint2d(&m_center);
  f->readPoint3d(&m_target);
  f->readVector3d(&m_direction);
  for (double* d : {&m_height, &m_width, &m_twist, &m_lens, &m_front, &m_back}) f->readDouble(d);
  Adesk::Int32 mode = 0;
  f->readInt32(&mode);
  m_mode = mode;
  return f->filerStatus();
}
Acad::ErrorStatus AcDbViewTableRecord::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbSymbolTableRecord::dxfOutFields(f);
  f->writeString(100, L"AcDbViewTableRecord");
  f->writeString(2, m_name.c_str());
  // The paper space switch of a view is bit 1 of these flags and not part of the mode in group 71.
  f->writeInt16(70, m_flags);
  f->writeDouble(40, m_height);
  f->writePoint2d(10, m_center);
  f->writeDouble(41, m_width);
  f->writeVector3d(11, m_direction);
  f->writePoint3d(12, m_target);
  f->writeDouble(42, m_lens);
  f->writeDouble(43, m_front);
  f->writeDouble(44, m_back);
  f->writeAngle(50, m_twist);
  f->writeInt16(71, Adesk::Int16(m_mode));
  // This group and 72 are written as constants, and the reader below ignores both.
  f->writeInt16(281, 0);
  f->writeInt16(72, 0);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbViewTableRecord::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbSymbolTableRecord::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (!f->atSubclassData(L"AcDbViewTableRecord")) return f->filerStatus();
  return readSection(f, m_name, m_flags, [this](const resbuf& rb) {
    switch (rb.restype) {
      case 40: m_height = rb.resval.rreal; break;
      // The centre is a 2D point, so a third coordinate in the group is not used.
      case 10: m_center = AcGePoint2d(rb.resval.rpoint[0], rb.resval.rpoint[1]); break;
      case 41: m_width = rb.resval.rreal; break;
      case 11: m_direction = AcGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); break;
      case 12: m_target = AcGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]); break;
      case 42: m_lens = rb.resval.rreal; break;
      case 43: m_front = rb.resval.rreal; break;
      case 44: m_back = rb.resval.rreal; break;
      // Reverses writeAngle: 90 degrees in the file become about 1.5708 radians.
      case 50: m_twist = rb.resval.rreal * AcGe::kPi / 180.0; break;
      case 71: m_mode = rb.resval.rint; break;
      default: break;
    }
  });
}
