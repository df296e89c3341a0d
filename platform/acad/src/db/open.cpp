/*
 * Turns object ids into opened objects and converts between ids and ads names. Opening tests the
 * id here and leaves the question of mode to AcDbObject::openInternal(); each successful open
 * needs its own close(). The ads functions at the end build on this and answer RTNORM or RTERROR.
 */
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "internal.h"

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  obj = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  // Must come before the stub's object is used, as openInternal() is called on it without a
  // further test.
  if (!id.isValid()) return Acad::eUnknownHandle;
  AcDbObject* target = id.stub()->object;
  Acad::ErrorStatus es = target->openInternal(mode, openErased);
  if (es == Acad::eOk) obj = target;
  return es;
}

Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  return acdbOpenAcDbObject(obj, id, mode, openErased);
}

Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  Acad::ErrorStatus es = acdbOpenObject(ent, id, mode, openErased);
  return es == Acad::eNotThatKindOfClass ? Acad::eNotAnEntity : es;
}

Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name) {
  id.setNull();
  if (!name || !name[0]) return Acad::eInvalidAdsName;
  id = AcDbObjectId(reinterpret_cast<AcDbStub*>(name[0]));
  return Acad::eOk;
}

// Stores the stub's address, which acdbGetObjectId() turns back into the id. A null id still fills
// the name, with zeros.
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id) {
  name[0] = reinterpret_cast<Adesk::Int64>(id.stub());
  name[1] = 0;
  return id.isNull() ? Acad::eNullObjectId : Acad::eOk;
}

// Works as a toggle: erased entities are opened too, so a second call brings the entity back.
int acdbEntDel(const ads_name name) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, name) != Acad::eOk) return RTERROR;
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  Acad::ErrorStatus es = ent->erase(!ent->isErased());
  ent->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

int acdbRegApp(const ACHAR* appName) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !appName) return RTERROR;
  AcDbRegAppTable* table = nullptr;
  if (db->getRegAppTable(table, AcDb::kForRead) != Acad::eOk) return RTERROR;
  int result = RTNORM;
  // A name already registered counts as success and needs no write open.
  if (!table->has(appName)) {
    if (table->upgradeOpen() == Acad::eOk) {
      auto* rec = new AcDbRegAppTableRecord();
      if (rec->setName(appName) == Acad::eOk && table->add(rec) == Acad::eOk) {
        rec->close();
      } else {
        // The table did not take the record, so it is still ours to delete.
        delete rec;
        result = RTERROR;
      }
    } else {
      result = RTERROR;
    }
  }
  table->close();
  return result;
}
