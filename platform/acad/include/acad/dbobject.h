#pragma once
// AcDbObject: the base of everything stored in a drawing database.
//
// Open rules: an object is opened by id (acdbOpenObject) for read (many readers),
// for write (one writer, no readers) or for notify (always), and closed once per
// open. Changes need write access (assertWriteEnabled marks the object modified);
// closing a modified object sends modified() to its persistent reactors, which
// are opened for notify. While notifications run, the object may be opened for
// read again, not for write. Objects that are not in a database are free to change.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acad/acdb.h"
#include "acad/dbfiler.h"
#include "acad/dbid.h"
#include "acad/resbuf.h"
#include "acad/rxobject.h"

class AcGeMatrix3d;

class AcDbDatabase;
class AcDbEntity;
class AcDbDictionary;

class AcDbObject : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbObject);

 public:
  AcDbObject();
  ~AcDbObject() override;
  AcDbObject(const AcDbObject&) = delete;
  AcDbObject& operator=(const AcDbObject&) = delete;
  // Objects are made in a heap of their own (src/db/object_heap.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size);

  // Identity.
  AcDbObjectId objectId() const;  // null when not in a database
  AcDbObjectId ownerId() const { return m_owner; }
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  AcDbDatabase* database() const;
  void getAcDbHandle(AcDbHandle& handle) const;

  // Open state.
  Acad::ErrorStatus close();
  Acad::ErrorStatus cancel() { return close(); }
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  bool isReadEnabled() const;
  bool isWriteEnabled() const;
  bool isNotifyEnabled() const { return m_notifyOpen > 0 || m_notifying; }
  bool isNotifying() const { return m_notifying; }
  bool isModified() const { return m_modified; }
  bool isNewObject() const { return m_new; }
  // True from setXData until the notifications of the close are sent (reactors
  // see it in modifiedXData and modified).
  bool isModifiedXData() const { return m_xdataModified; }
  bool isUndoing() const { return m_undoing; }
  // Set by the runtime while it restores this object from an undo record.
  void setUndoing(bool undoing) { m_undoing = undoing; }
  bool isErased() const { return m_erased; }
  bool isPersistent() const { return m_stub != nullptr; }
  void assertReadEnabled() const {}
  // Marks the object changed; the change notifications follow at close. With
  // autoUndo, undo keeps the object's whole state from before its first change
  // in the command; without, the object records its change itself (undoFiler).
  void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  // A new undo record, in order with the command's other changes, for an object
  // that records its own change after assertWriteEnabled(false): write the class
  // (writeAddress(desc())) and what undoes the change. Null when undo keeps
  // nothing of it (undo is off, or the command's undo already covers the object).
  AcDbDwgFiler* undoFiler();
  // Undoes what the object wrote to an undo record; the class read first from it
  // says which class in the object's chain wrote it (others pass to their base).
  virtual Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* undoFiler, AcRxClass* classObj);
  // Grows with every assertWriteEnabled (each setter and filing in call it), so state derived
  // from the object and stamped with it is known to be current while the count stays.
  Adesk::UInt64 changeCount() const { return m_changes; }
  void assertNotifyEnabled() const {}

  // Erasing needs write access; unerasing needs an object opened with openErased.
  Acad::ErrorStatus erase(bool erasing = true);

  // Extended data: chains of 1001 application name followed by its items.
  // xData(null) gives every application in the object's order.
  virtual resbuf* xData(const ACHAR* regappName = nullptr) const;
  virtual Acad::ErrorStatus setXData(const resbuf* xdata);
  // Moves the extended data with the object as the format says: world positions
  // (1011) are transformed, world displacements (1012) are not moved, world
  // directions (1013) only turn, distances (1041) and scale factors (1042) scale.
  virtual Acad::ErrorStatus xDataTransformBy(const AcGeMatrix3d& xform);
  // Upper bound of extended data per object, in the host's byte count.
  static constexpr int kMaxXDataSize = 16383;

  // Extension dictionary.
  AcDbObjectId extensionDictionary() const;
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  // Persistent reactors (ids of objects notified of changes to this one).
  void addPersistentReactor(AcDbObjectId reactorId);
  Acad::ErrorStatus removePersistentReactor(AcDbObjectId reactorId);
  bool hasPersistentReactor(AcDbObjectId reactorId) const;
  Acad::ErrorStatus getPersistentReactors(AcDbObjectIdArray& reactorIds) const;
  // Host form: persistent reactors as tagged pointers (see acdbIsPersistentReactor).
  const AcDbVoidPtrArray* reactors() const;

  // Filing; derived classes file their base first.
  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;

  // A non-resident copy made through the binary filer; fires copied().
  AcRxObject* clone() const override;

  // Notifications received as a persistent reactor of another object.
  virtual void cancelled(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj) { (void)dbObj; (void)newObj; }
  virtual void erased(const AcDbObject* dbObj, Adesk::Boolean erasing = true) { (void)dbObj; (void)erasing; }
  virtual void goodbye(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void openedForModify(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void modified(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void subObjModified(const AcDbObject* dbObj, const AcDbObject* subObj) { (void)dbObj; (void)subObj; }
  virtual void modifyUndone(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void modifiedXData(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void unappended(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void reappended(const AcDbObject* dbObj) { (void)dbObj; }
  virtual void objectClosed(const AcDbObjectId objId) { (void)objId; }

  // Platform internals (database, filers).
  struct Extras;
  AcDbStub* stub() const { return m_stub; }
  void setStubInternal(AcDbStub* stub) { m_stub = stub; }
  void setOwnerInternal(AcDbObjectId owner) { m_owner = owner; }
  void setErasedInternal(bool erased) { m_erased = erased; }
  Acad::ErrorStatus openInternal(AcDb::OpenMode mode, bool openErased);
  // Ends a write open without notifications (objects made by the platform itself).
  void closeQuietlyInternal() {
    m_writeOpen = false;
    m_modified = false;
    m_xdataModified = false;
    m_new = false;
  }
  Extras& extras();
  const Extras* extrasIfAny() const { return m_extras.get(); }
  // True while a write may change the object (open for write, not in a database).
  bool writeAllowed() const { return !m_stub || m_writeOpen; }

 protected:
  // Fires a notification to every persistent reactor, each opened for notify.
  void notifyReactors(const std::function<void(AcDbObject*)>& send) const;

 private:
  void sendModified();

  AcDbStub* m_stub = nullptr;
  AcDbObjectId m_owner;
  std::unique_ptr<Extras> m_extras;
  Adesk::UInt64 m_changes = 0;
  Adesk::UInt16 m_readCount = 0;
  Adesk::UInt8 m_notifyOpen = 0;
  bool m_writeOpen = false;
  bool m_modified = false;
  bool m_xdataModified = false;
  bool m_notifying = false;
  bool m_erased = false;
  bool m_undoing = false;
  bool m_new = true;
  bool m_stateFiled = false;  // undo holds the state from before this open's changes
};

// Tagged pointers in reactors(): persistent reactors are their stubs with the low bit set.
bool acdbIsPersistentReactor(void* reactor);
AcDbObjectId acdbPersistentReactorObjectId(void* reactor);
