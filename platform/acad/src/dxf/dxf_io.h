#pragma once
// ASCII DXF filing of a whole database.
#include <cstdio>
#include <string>
#include <string_view>

#include "acad/dbdatabase.h"

namespace vantor::dxf {
// Writes db to an open file. Returns eOk or a write failure.
Acad::ErrorStatus writeDatabase(AcDbDatabase& db, std::FILE* file, std::wstring& error);
// Reads a file into db, which must be a new empty database (see AcDbDatabase::dxfIn).
Acad::ErrorStatus readDatabase(AcDbDatabase& db, std::FILE* file, std::wstring& error);
// While it lives, objects of an application's class whose data the class
// refuses are read as proxies with a note instead of refusing the drawing, as
// the host opens drawings (the database's own dxfIn refuses them).
class KeepRefusedAsProxies {
 public:
  KeepRefusedAsProxies();
  ~KeepRefusedAsProxies();
  KeepRefusedAsProxies(const KeepRefusedAsProxies&) = delete;
  KeepRefusedAsProxies& operator=(const KeepRefusedAsProxies&) = delete;
  static bool active();
};
// One object as the writer files it (its group 0, data and extended data).
std::string writeObject(AcDbDatabase& db, const AcDbObject* obj);
// An object of cls (null: a proxy; entity says which kind) filed in from what
// writeObject gave, not resident; null with the reason when its data do not fit.
AcDbObject* readObject(AcDbDatabase& db, const std::string& filed, AcRxClass* cls, bool entity,
                       std::wstring& error);
// Every class of the platform, so that the reader finds them by DXF name.
void registerBuiltinClasses();
// DXF names that are filed without a CLASSES entry.
bool isFixedDxfName(std::wstring_view name);
}  // namespace vantor::dxf
