#pragma once
// Opening objects by id, entity names, registered applications.
#include "acad/dbobject.h"
#include "acad/resbuf.h"

class AcDbEntity;

// Opens the object for read, write or notify. Erased objects only with openErased.
// On failure obj is null.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& ent, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased = false);
Acad::ErrorStatus acdbOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                 bool openErased = false);

// Typed open: eNotThatKindOfClass (object left closed) when the object is not a T.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode = AcDb::kForRead,
                                 bool openErased = false) {
  obj = nullptr;
  AcDbObject* p = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbObject(p, id, mode, openErased);
  if (es != Acad::eOk) return es;
  T* typed = T::cast(p);
  if (!typed) {
    p->close();
    return Acad::eNotThatKindOfClass;
  }
  obj = typed;
  return Acad::eOk;
}

// Entity names (ads_name) of the selection functions.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name name);
Acad::ErrorStatus acdbGetAdsName(ads_name& name, AcDbObjectId id);
// Erases (or unerases) the entity of an entity name; RTNORM or RTERROR.
int acdbEntDel(const ads_name name);
// Registers an application name in the working database; RTNORM when it exists afterwards.
int acdbRegApp(const ACHAR* appName);
