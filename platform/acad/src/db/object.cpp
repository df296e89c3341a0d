/*
 * Keeps the open state of a database object and, with it, undo filing, notification, erasing and
 * the filing of common data. A change is announced to assertWriteEnabled() first, while the old
 * state can still be filed; close() or downgradeOpen() then tells the persistent reactors and
 * after them the database's reactors. Owner, extension dictionary, reactors and extended data pass
 * through the DWG and DXF field methods, and clone() reuses the DWG pair. Less common data sits in
 * an Extras block made on demand, so a null m_extras is an ordinary state that readers must test
 * for.
 */
#include <algorithm>

#include "acad/dbdict.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "../ent/sub_entities.h"
#include "internal.h"
#include "acad/graphics_change.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbObject, AcRxObject)

AcDbObject::AcDbObject() = default;
AcDbObject::~AcDbObject() = default;

AcDbObject::Extras& AcDbObject::extras() {
  if (!m_extras) m_extras = std::make_unique<Extras>();
  return *m_extras;
}

AcDbObjectId AcDbObject::objectId() const { return AcDbObjectId(m_stub); }
AcDbDatabase* AcDbObject::database() const { return m_stub ? m_stub->database : nullptr; }
void AcDbObject::getAcDbHandle(AcDbHandle& handle) const {
  handle = m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle();
}

// Changes this side of the ownership only: the owner's own list of what it holds is not touched
// here.
Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId ownerId) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_owner = ownerId;
  return Acad::eOk;
}

// An object without a stub needs no open to be read. m_notifying counts as well because close()
// has already cleared m_writeOpen when the reactors are called, and they must still be able to
// read the object.
bool AcDbObject::isReadEnabled() const { return !m_stub || m_readCount > 0 || m_writeOpen || m_notifying; }
bool AcDbObject::isWriteEnabled() const { return writeAllowed(); }

// Allows up to 65535 readers or one writer, and counts up to 255 notify opens apart from both. A
// refused open changes no state, so it must not be matched by a close().
Acad::ErrorStatus AcDbObject::openInternal(AcDb::OpenMode mode, bool openErased) {
  if (m_erased && !openErased) return Acad::eWasErased;
  switch (mode) {
    case AcDb::kForRead:
      // erase() sends its notices while the object is still open for write; the test of
      // m_notifying lets reactors open it for read even then.
      if (m_writeOpen && !m_notifying) return Acad::eWasOpenForWrite;
      if (m_readCount == 0xFFFF) return Acad::eAtMaxReaders;
      ++m_readCount;
      return Acad::eOk;
    case AcDb::kForWrite:
      if (m_writeOpen) return Acad::eWasOpenForWrite;
      if (m_notifying) return Acad::eWasNotifying;
      if (m_readCount) return Acad::eWasOpenForRead;
      m_writeOpen = true;
      // These flags describe one write open: nothing changed yet, no state filed for undo, and no
      // change yet beyond stored values. upgradeOpen() has to reset the same ones.
      m_modified = false;
      if (m_extras) m_extras->onlyStoredValues = true;
      m_stateFiled = false;
      return Acad::eOk;
    case AcDb::kForNotify:
      // Neither readers nor a writer matter here, so a reactor that is itself being edited can
      // still be told of a change.
      if (m_notifyOpen == 0xFF) return Acad::eAtMaxReaders;
      ++m_notifyOpen;
      return Acad::eOk;
  }
  return Acad::eInvalidInput;
}

// Call this before changing a member, since undo files the object as it stands at that moment. The
// change counter rises even for an object outside a database; with recordModified false nothing
// else happens, neither undo nor notice.
void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
  ++m_changes;
  if (!m_stub || !m_writeOpen || !recordModified) return;
  if (m_extras) m_extras->onlyStoredValues = false;
  AcDbDatabase* const db = database();
  // Undo files the state before the first whole-state change of this open.
  if (autoUndo && !m_stateFiled) {
    // Set before the filing, so that a nested call would not file a second time. A call with
    // autoUndo false leaves it unset, and a later whole-state change in the same open still files.
    m_stateFiled = true;
    if (db && db->impl().undoLog) db->impl().undoLog->fileState(this);
  }
  // The database's reactors hear of the first recorded change of an open only. m_modified then
  // makes close() or downgradeOpen() send the modified notices.
  if (m_modified) return;
  if (db) db->impl().fire([&](AcDbDatabaseReactor* r) { r->objectOpenedForModify(db, this); });
  m_modified = true;
}

// Kept only for objects with extras (every object with persistent reactors
// has them): an object without reads as changed in what it shows.
bool acdbIsModifiedGraphics(const AcDbObject* obj) {
  const AcDbObject::Extras* extras = obj ? obj->extrasIfAny() : nullptr;
  return !(extras && extras->onlyStoredValues);
}

// For changes to reactors or the extension dictionary, which do not alter what the object shows.
// assertWriteEnabled() clears onlyStoredValues, so the earlier value is put back: true stays true,
// while false from a real change earlier in this open stays false.
void acdbAssertStoredValueWrite(AcDbObject* obj, bool autoUndo) {
  const AcDbObject::Extras* before = obj->extrasIfAny();
  const bool only = before && before->onlyStoredValues;
  obj->assertWriteEnabled(autoUndo);
  if (before) obj->extras().onlyStoredValues = only;
}

// Gives null when the object is not open for write or the database keeps no undo log, so callers
// must test the result.
AcDbDwgFiler* AcDbObject::undoFiler() {
  if (!m_stub || !m_writeOpen) return nullptr;
  AcDbDatabase* const db = database();
  return db && db->impl().undoLog ? db->impl().undoLog->partialRecord(this) : nullptr;
}

Acad::ErrorStatus AcDbObject::applyPartialUndo(AcDbDwgFiler*, AcRxClass*) { return Acad::eNotImplementedYet; }

// Ends one open per call, the write open first, then a reader, then a notify open: an object read
// twice needs two calls.
Acad::ErrorStatus AcDbObject::close() {
  if (!m_stub) return Acad::eOk;
  if (m_writeOpen) {
    // Cleared before the notices go out, so that reactors can open the object for read;
    // m_notifying keeps them from opening it for write.
    m_writeOpen = false;
    m_new = false;
    if (m_modified) {
      m_modified = false;
      sendModified();
    }
    return Acad::eOk;
  }
  if (m_readCount) {
    --m_readCount;
    return Acad::eOk;
  }
  if (m_notifyOpen) {
    --m_notifyOpen;
    return Acad::eOk;
  }
  return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!m_stub || m_writeOpen) return Acad::eWasOpenForWrite;
  if (m_readCount == 0) return Acad::eNotOpenForRead;
  // Only a sole reader may become the writer, as others would see the object change under them.
  // The read open is turned into the write open, so a single close() ends it.
  if (m_readCount > 1) return Acad::eHadMultipleReaders;
  if (m_notifying) return Acad::eWasNotifying;
  m_readCount = 0;
  m_writeOpen = true;
  m_modified = false;
  if (m_extras) m_extras->onlyStoredValues = true;
  m_stateFiled = false;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_stub || !m_writeOpen) return Acad::eNotOpenForWrite;
  m_writeOpen = false;
  // Set before the notices, so the caller already holds its read open while reactors run; it still
  // owes one close().
  m_readCount = 1;
  if (m_modified) {
    m_modified = false;
    sendModified();
  }
  return Acad::eOk;
}

void AcDbObject::notifyReactors(const std::function<void(AcDbObject*)>& send) const {
  if (!m_extras || m_extras->reactors.empty()) return;
  // A copy, because a reactor may add or remove reactors while it is being called. One that cannot
  // be opened is passed over.
  const std::vector<AcDbObjectId> ids = m_extras->reactors;
  for (AcDbObjectId id : ids) {
    AcDbObject* reactor = nullptr;
    if (acdbOpenAcDbObject(reactor, id, AcDb::kForNotify) != Acad::eOk) continue;
    send(reactor);
    // Not close(): the reactor may also be open for write elsewhere up the stack.
    --reactor->m_notifyOpen;
  }
}

void AcDbObject::sendModified() {
  // The earlier value is restored at the end, so that a nested notification does not end the outer
  // one's protection.
  bool wasNotifying = m_notifying;
  m_notifying = true;
  if (m_xdataModified) notifyReactors([this](AcDbObject* r) { r->modifiedXData(this); });
  notifyReactors([this](AcDbObject* r) { r->modified(this); });
  m_xdataModified = false;
  if (auto* db = database()) db->impl().fire([&](AcDbDatabaseReactor* r) { r->objectModified(db, this); });
  m_notifying = wasNotifying;
}

// Owned objects follow their owner into and out of the erased state.
static void eraseOwned(AcDbObjectId id, bool erasing) {
  AcDbObject* obj = nullptr;
  // Erased objects are opened too, since unerasing has to reach them. A null id, or an object open
  // elsewhere, fails here and is left as it is.
  if (acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true) != Acad::eOk) return;
  if (obj->isErased() != erasing) obj->erase(erasing);
  obj->close();
}

// Only sets a flag: the object stays in memory under its id, which is what lets unerase bring it
// back. Owned objects go through their own erase(), so whole trees follow, and their notices come
// before the owner's.
Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!m_stub) return Acad::eNotInDatabase;
  if (!m_writeOpen) return Acad::eNotOpenForWrite;
  if (m_erased == erasing) return erasing ? Acad::eWasErased : Acad::eWasNotErased;
  assertWriteEnabled();
  m_erased = erasing;
  // An undo gives each owned object back its own filed state, as the erase
  // that reached it filed it: taken along here, an unerase would also bring
  // back what was erased before (the vertices a rebuild replaced). What an
  // erased object owns goes with it in any case.
  if (erasing || !isUndoing()) {
    if (m_extras && !m_extras->extensionDictionary.isNull()) eraseOwned(m_extras->extensionDictionary, erasing);
    if (auto* dict = AcDbDictionary::cast(this))
      for (const auto& [key, id] : dict->entriesInternal()) eraseOwned(id, erasing);
    for (AcDbObjectId id : vantor::db::allSubEntities(this)) eraseOwned(id, erasing);
  }
  bool wasNotifying = m_notifying;
  m_notifying = true;
  notifyReactors([this, erasing](AcDbObject* r) { r->erased(this, erasing); });
  if (auto* db = database()) db->impl().fire([&](AcDbDatabaseReactor* r) { r->objectErased(db, this, erasing); });
  m_notifying = wasNotifying;
  return Acad::eOk;
}

// Extension dictionary.
AcDbObjectId AcDbObject::extensionDictionary() const {
  return m_extras ? m_extras->extensionDictionary : AcDbObjectId();
}

Acad::ErrorStatus AcDbObject::createExtensionDictionary() {
  if (!m_stub) return Acad::eNoDatabase;
  if (!m_writeOpen) return Acad::eNotOpenForWrite;
  AcDbObjectId existing = extensionDictionary();
  // An erased dictionary does not count as existing; its id is replaced by that of the new one.
  if (existing.isValid() && !existing.isErased()) return Acad::eAlreadyInDb;
  acdbAssertStoredValueWrite(this);
  auto* dict = new AcDbDictionary();
  dict->setTreatElementsAsHard(true);
  AcDbObjectId id = database()->impl().addObject(dict, objectId());
  // Makes the owner a reactor of its dictionary, so changes to the dictionary are reported to the
  // owner.
  dict->addPersistentReactor(objectId());
  dict->close();
  extras().extensionDictionary = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::releaseExtensionDictionary() {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  AcDbObjectId id = extensionDictionary();
  if (id.isNull()) return Acad::eOk;
  AcDbDictionary* dict = nullptr;
  // Only an empty dictionary is let go; one with entries stays attached and the caller gets
  // eInvalidInput. If it cannot be opened, just the reference is cleared.
  if (acdbOpenObject(dict, id, AcDb::kForWrite) == Acad::eOk) {
    bool empty = dict->numEntries() == 0;
    if (empty) dict->erase();
    dict->close();
    if (!empty) return Acad::eInvalidInput;
  }
  acdbAssertStoredValueWrite(this);
  m_extras->extensionDictionary.setNull();
  return Acad::eOk;
}

// Persistent reactors.
void AcDbObject::addPersistentReactor(AcDbObjectId reactorId) {
  // Null and repeated ids are dropped silently, so a reactor added twice is still called once for
  // each notice.
  if (reactorId.isNull() || hasPersistentReactor(reactorId)) return;
  if (!writeAllowed() && !m_notifying) return;
  acdbAssertStoredValueWrite(this);
  extras().reactors.push_back(reactorId);
}

Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId reactorId) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!m_extras) return Acad::eKeyNotFound;
  auto& r = m_extras->reactors;
  for (auto it = r.begin(); it != r.end(); ++it)
    if (*it == reactorId) {
      // Asserted before the removal, so that the state filed for undo still lists the reactor.
      acdbAssertStoredValueWrite(this);
      r.erase(it);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}

bool AcDbObject::hasPersistentReactor(AcDbObjectId reactorId) const {
  if (!m_extras) return false;
  for (auto id : m_extras->reactors)
    if (id == reactorId) return true;
  return false;
}

Acad::ErrorStatus AcDbObject::getPersistentReactors(AcDbObjectIdArray& reactorIds) const {
  reactorIds.removeAll();
  if (m_extras)
    for (auto id : m_extras->reactors) reactorIds.append(id);
  return Acad::eOk;
}

// The array belongs to the object and is refilled by each call, so a caller must not keep its
// contents across calls. Ids are stored as stub addresses with the lowest bit set, for example
// 0x1000 as 0x1001; this relies on stubs lying at even addresses.
const AcDbVoidPtrArray* AcDbObject::reactors() const {
  if (!m_extras || m_extras->reactors.empty()) return nullptr;
  auto& arr = const_cast<AcDbObject*>(this)->m_extras->reactorPointers;
  arr.removeAll();
  for (auto id : m_extras->reactors)
    arr.append(reinterpret_cast<void*>(reinterpret_cast<Adesk::UIntPtr>(id.stub()) | 1));
  return &arr;
}

bool acdbIsPersistentReactor(void* reactor) {
  return (reinterpret_cast<Adesk::UIntPtr>(reactor) & 1) != 0;
}

AcDbObjectId acdbPersistentReactorObjectId(void* reactor) {
  if (!acdbIsPersistentReactor(reactor)) return AcDbObjectId();
  // Clears the mark that reactors() set, turning 0x1001 back into 0x1000.
  return AcDbObjectId(reinterpret_cast<AcDbStub*>(reinterpret_cast<Adesk::UIntPtr>(reactor) & ~Adesk::UIntPtr(1)));
}

// Filing of the data every object has.
Acad::ErrorStatus AcDbObject::dwgOutFields(AcDbDwgFiler* f) const {
  // A copy must not claim the original's owner, dictionary or reactors. Null ids and a zero count
  // are written in their place, not left out, because dwgInFields() reads the same sequence for
  // every filer.
  const bool copy = f->filerType() == AcDb::kCopyFiler;
  f->writeSoftPointerId(copy ? AcDbObjectId() : m_owner);
  f->writeHardOwnershipId(copy ? AcDbObjectId() : extensionDictionary());
  const std::vector<AcDbObjectId> none;
  const auto& reactors = (m_extras && !copy) ? m_extras->reactors : none;
  f->writeUInt32(Adesk::UInt32(reactors.size()));
  for (auto id : reactors) f->writeSoftPointerId(id);
  const auto* xd = m_extras ? &m_extras->xdata : nullptr;
  f->writeUInt32(xd ? Adesk::UInt32(xd->size()) : 0);
  if (xd)
    for (const auto& app : *xd) {
      f->writeString(app.app.c_str());
      f->writeUInt32(Adesk::UInt32(app.items.size()));
      for (const auto& v : app.items) v.dwgOut(f);
    }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbObject::dwgInFields(AcDbDwgFiler* f) {
  assertWriteEnabled();
  AcDbObjectId owner, xdict;
  f->readSoftPointerId(&owner);
  f->readHardOwnershipId(&xdict);
  // The ids are read in any case to keep the filer in step, but a copy ignores them.
  if (f->filerType() != AcDb::kCopyFiler) {
    m_owner = owner;
    // A null id creates no extras for a plain object, yet clears the dictionary of one that has
    // them, as undoing its creation requires. Reactors and extended data below follow the same
    // rule.
    if (!xdict.isNull() || m_extras) extras().extensionDictionary = xdict;
  }
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  std::vector<AcDbObjectId> reactors(n);
  for (auto& id : reactors) f->readSoftPointerId(&id);
  if (f->filerType() != AcDb::kCopyFiler && (n || m_extras)) extras().reactors = std::move(reactors);
  Adesk::UInt32 apps = 0;
  f->readUInt32(&apps);
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  if (apps || m_extras) {
    auto& xd = extras().xdata;
    // Undo restores extended data through here: the database's index follows.
    const auto before = std::move(xd);
    xd.assign(apps, {});
    for (auto& app : xd) {
      std::wstring name;
      f->readString(name);
      app.app = name;
      Adesk::UInt32 items = 0;
      f->readUInt32(&items);
      if (f->filerStatus() != Acad::eOk) break;
      app.items.resize(items);
      for (auto& v : app.items) v.dwgIn(f);
    }
    if (auto* db = database()) db->impl().indexXData(m_stub, before);
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbObject::dxfOutFields(AcDbDxfFiler* f) const {
  // Dimension-style records carry their handle in group 105.
  f->writeHandle(isA()->name() == std::wstring_view(L"AcDbDimStyleTableRecord") ? 105 : 5,
                 AcDbHandle(m_stub ? m_stub->handle : 0));
  // Reactors and extension dictionaries that were erased are not filed.
  auto live = [](AcDbObjectId id) { return id.isValid() && !id.isErased(); };
  // Tested first so that no empty group is written when all the reactors are erased.
  if (m_extras && std::any_of(m_extras->reactors.begin(), m_extras->reactors.end(), live)) {
    f->writeString(102, L"{ACAD_REACTORS");
    for (auto id : m_extras->reactors)
      if (live(id)) f->writeObjectId(330, id);
    f->writeString(102, L"}");
  }
  if (m_extras && live(m_extras->extensionDictionary)) {
    f->writeString(102, L"{ACAD_XDICTIONARY");
    f->writeObjectId(360, m_extras->extensionDictionary);
    f->writeString(102, L"}");
  }
  // Only the root dictionary and the symbol tables are owned by nothing; readers delete
  // any other object whose owner is null, so one that has none is filed without it.
  if (!m_owner.isNull() || AcDbSymbolTable::cast(this) ||
      (database() && objectId() == database()->namedObjectsDictionaryId()))
    f->writeObjectId(330, m_owner);
  return f->filerStatus();
}

// Reads the common groups up to the first item that is not its own, such as the class marker 100,
// and pushes that item back for the next reader. The meaning of 330 depends on the braces: inside
// {ACAD_REACTORS it adds a reactor, after the closing brace it sets the owner.
Acad::ErrorStatus AcDbObject::dxfInFields(AcDbDxfFiler* f) {
  assertWriteEnabled();
  resbuf rb;
  enum { kNone, kReactors, kXdict, kOther } group = kNone;
  while (f->readResBuf(&rb) == Acad::eOk) {
    const int code = rb.restype;
    if (code == 100) {
      f->pushBackItem();
      break;
    }
    if (code == 102) {
      std::wstring_view s = rb.resval.rstring ? rb.resval.rstring : L"";
      if (s == L"{ACAD_REACTORS") group = kReactors;
      else if (s == L"{ACAD_XDICTIONARY") group = kXdict;
      else if (!s.empty() && s.front() == L'{') group = kOther;
      else group = kNone;
      continue;
    }
    if (code == 5 || code == 105) continue;  // the reader has placed the object already
    if (group == kReactors && code == 330) {
      AcDbObjectId id(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
      if (!id.isNull() && !hasPersistentReactor(id)) extras().reactors.push_back(id);
      continue;
    }
    if (group == kXdict && code == 360) {
      extras().extensionDictionary = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
      continue;
    }
    if (group == kOther) continue;
    if (code == 330) {
      m_owner = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0]));
      continue;
    }
    f->pushBackItem();
    break;
  }
  return f->filerStatus();
}

// Copies by filing the object into memory and reading it back into a new one of the same class.
// The copy carries the extended data but no owner, extension dictionary or reactors, and it
// belongs to the caller.
AcRxObject* AcDbObject::clone() const {
  AcRxObject* made = isA()->create();
  auto* copy = AcDbObject::cast(made);
  if (!copy) {
    delete made;
    return nullptr;
  }
  AcDbDwgMemoryFiler filer(AcDb::kCopyFiler, database());
  dwgOutFields(&filer);
  filer.rewind();
  if (copy->dwgInFields(&filer) != Acad::eOk) {
    delete copy;
    return nullptr;
  }
  // It is the original's reactors that are told, once the copy is complete.
  notifyReactors([this, copy](AcDbObject* r) { r->copied(this, copy); });
  return copy;
}
