#include "class_change.h"

#include <string>
#include <vector>

#include "../dxf/dxf_io.h"
#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbproxy.h"
#include "internal.h"

namespace vantor::db {

namespace {

// The DXF name a proxy was filed under; null for anything else.
const ACHAR* proxyName(const AcDbObject* obj) {
  if (auto* p = AcDbProxyObject::cast(obj)) return p->originalDxfName();
  if (auto* p = AcDbProxyEntity::cast(obj)) return p->originalDxfName();
  return nullptr;
}

bool& refusalReported(AcDbObject* proxy) {
  if (auto* p = AcDbProxyObject::cast(proxy)) return p->refusalReported;
  return AcDbProxyEntity::cast(proxy)->refusalReported;
}

// Puts made where the stub's object was: same id and handle, so owners, reactor
// lists and references of other objects reach it unchanged.
void replace(AcDbStub& s, AcDbObject* made) {
  AcDbObject* old = s.object;
  const auto* oldExtras = old->extrasIfAny();
  const std::vector<AcDbObject::Extras::XDataApp> before = oldExtras ? oldExtras->xdata : decltype(before){};
  made->setErasedInternal(old->isErased());
  made->setStubInternal(&s);
  s.object = made;
  s.database->impl().noteIfProxy(&s);
  made->closeQuietlyInternal();
  s.database->impl().indexXData(&s, before);
  if (auto* ent = AcDbEntity::cast(made)) ent->completeDefaults(s.database);
  delete old;
}

// Not open in any way that a change of class could break (an open for write
// fails on readers, writers and notifications).
bool isClosed(AcDbObject* obj) {
  if (obj->openInternal(AcDb::kForWrite, true) != Acad::eOk) return false;
  obj->closeQuietlyInternal();
  return true;
}

// The databases whose contents may change: not those being read.
std::vector<AcDbDatabase*> settledDatabases() {
  std::vector<AcDbDatabase*> out;
  for (AcDbDatabase* db : liveDatabases())
    if (!db->impl().deferHandles) out.push_back(db);
  return out;
}

std::wstring handleText(const AcDbStub& s) {
  ACHAR buf[20];
  AcDbHandle(s.handle).getIntoAsciiBuffer(buf, 20);
  return buf;
}

}  // namespace

bool isProxyClass(const AcRxClass* cls) {
  return cls->isDerivedFrom(AcDbProxyObject::desc()) || cls->isDerivedFrom(AcDbProxyEntity::desc());
}

void classRegistered(AcRxClass* cls) {
  const ACHAR* dxfName = cls->dxfName();
  if (!dxfName) return;
  const bool entity = cls->isDerivedFrom(AcDbEntity::desc());
  // Classes register while large drawings are open: only their proxies are visited.
  for (AcDbDatabase* db : settledDatabases()) {
    auto& proxies = db->impl().proxies;
    // Filing in may note more stubs (a layer the data name): walk by index.
    for (size_t i = 0; i < proxies.size(); ++i) {
      AcDbStub& s = *proxies[i];
      if (!s.object || !isProxyClass(s.object->isA())) continue;
      const ACHAR* name = proxyName(s.object);
      if (!name || !iequals(name, dxfName) || !isClosed(s.object)) continue;
      std::wstring error;
      AcDbObject* made = nullptr;
      if (entity != (AcDbProxyEntity::cast(s.object) != nullptr)) {
        error = entity ? L"the class makes entities, the drawing has an object" : L"the class makes no entities";
      } else {
        made = dxf::readObject(*db, dxf::writeObject(*db, s.object), cls, entity, error);
        if (made && proxyName(made)) {
          delete made;
          made = nullptr;
          error = L"the class makes no database objects";
        }
      }
      if (made) {
        replace(s, made);
        continue;
      }
      if (refusalReported(s.object)) continue;
      refusalReported(s.object) = true;
      acutPrintf(L"\nObject #%ls of class %ls stays a proxy: %ls\n", handleText(s).c_str(), dxfName, error.c_str());
    }
    // Those that came alive, or went, leave the list.
    std::erase_if(proxies, [](const AcDbStub* s) { return !s->object || !isProxyClass(s->object->isA()); });
  }
}

void classUnregistering(AcRxClass* cls) {
  const ACHAR* dxfName = cls->dxfName();
  if (!dxfName) return;
  const bool entity = cls->isDerivedFrom(AcDbEntity::desc());
  for (AcDbDatabase* db : settledDatabases()) {
    auto& impl = db->impl();
    bool listed = false;
    for (size_t i = 0; i < impl.stubs.size(); ++i) {
      AcDbStub& s = impl.stubs[i];
      if (!s.object || s.object->isA() != cls || !isClosed(s.object)) continue;
      std::wstring error;
      if (AcDbObject* proxy = dxf::readObject(*db, dxf::writeObject(*db, s.object), nullptr, entity, error))
        replace(s, proxy);
      listed = true;
    }
    // The file goes on naming the class its proxies came from.
    for (const auto& e : impl.classEntries) listed = listed && !iequals(e.dxfName, dxfName);
    if (listed) {
      const ACHAR* app = cls->appName();
      impl.classEntries.push_back({dxfName, cls->name(), app ? app : L"ObjectDBX Classes", cls->proxyFlags(),
                                   false, entity});
    }
  }
}

}  // namespace vantor::db
