#pragma once
// AcDbObjectId: the session name of a database-resident object.
#include <cstddef>
#include <functional>

#include "acad/dbhandle.h"
#include "acad/errorstatus.h"
#include "acad/gearray.h"

class AcDbDatabase;
class AcDbObject;
class AcRxClass;

// One per database-resident object; ids point at it. Owned by the database.
struct AcDbStub {
  AcDbDatabase* database = nullptr;
  AcDbObject* object = nullptr;
  Adesk::UInt64 handle = 0;
};

class AcDbObjectId {
 public:
  AcDbObjectId() = default;
  explicit AcDbObjectId(AcDbStub* stub) : m_stub(stub) {}
  static const AcDbObjectId kNull;

  bool isNull() const { return m_stub == nullptr; }
  void setNull() { m_stub = nullptr; }
  // Not null and its object still exists in a database.
  bool isValid() const { return m_stub && m_stub->object; }
  bool isErased() const;
  // The class of the object; null for an id without object.
  AcRxClass* objectClass() const;
  AcDbHandle handle() const { return m_stub ? AcDbHandle(m_stub->handle) : AcDbHandle(); }
  AcDbDatabase* database() const { return m_stub ? m_stub->database : nullptr; }
  AcDbDatabase* originalDatabase() const { return database(); }
  Adesk::IntPtr asOldId() const { return reinterpret_cast<Adesk::IntPtr>(m_stub); }
  AcDbObjectId& setFromOldId(Adesk::IntPtr oldId) {
    m_stub = reinterpret_cast<AcDbStub*>(oldId);
    return *this;
  }
  AcDbStub* stub() const { return m_stub; }
  operator AcDbStub*() const { return m_stub; }

  friend bool operator==(const AcDbObjectId& a, const AcDbObjectId& b) { return a.m_stub == b.m_stub; }
  friend bool operator!=(const AcDbObjectId& a, const AcDbObjectId& b) { return a.m_stub != b.m_stub; }
  friend bool operator<(const AcDbObjectId& a, const AcDbObjectId& b) {
    return std::less<AcDbStub*>()(a.m_stub, b.m_stub);
  }

 private:
  AcDbStub* m_stub = nullptr;
};

using AcDbObjectIdArray = AcArray<AcDbObjectId>;
using AcDbVoidPtrArray = AcArray<void*>;
using AcDbIntArray = AcArray<int>;

template <>
struct std::hash<AcDbObjectId> {
  size_t operator()(const AcDbObjectId& id) const noexcept { return std::hash<AcDbStub*>()(id.stub()); }
};
