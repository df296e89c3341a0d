#pragma once
// AcDbDatabase: one drawing, its objects, symbol tables and dictionaries.
#include <memory>
#include <string>

#include "acad/acdb.h"
#include "acad/dbid.h"
#include "acad/dbobject.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/rxobject.h"

class AcDbBlockTable;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbTextStyleTable;
class AcDbRegAppTable;
class AcDbSymbolTable;
class AcDbDictionary;
class AcDbIdMapping;

// Sharing mode of readDwgFile (the C run-time's value).
#ifndef _SH_DENYWR
#define _SH_DENYWR 0x20
#endif

// Observers of a whole database (the host runtime records undo through them).
class AcDbDatabaseReactor {
 public:
  virtual ~AcDbDatabaseReactor() = default;
  virtual void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) { (void)db; (void)obj; }
  // Before the first change of an object opened for write (its state still unchanged).
  virtual void objectOpenedForModify(const AcDbDatabase* db, const AcDbObject* obj) { (void)db; (void)obj; }
  virtual void objectModified(const AcDbDatabase* db, const AcDbObject* obj) { (void)db; (void)obj; }
  virtual void objectErased(const AcDbDatabase* db, const AcDbObject* obj, Adesk::Boolean erased) {
    (void)db; (void)obj; (void)erased;
  }
  virtual void goodbye(const AcDbDatabase* db) { (void)db; }
};

class AcDbDatabase : public AcRxObject {
  ACRX_DECLARE_MEMBERS(AcDbDatabase);

 public:
  // buildDefaultDrawing: model and paper space, layer "0", linetypes Continuous,
  // ByLayer and ByBlock, text style "Standard", regapp "ACAD", the named-objects
  // dictionary with the group dictionary. Otherwise the bare tables and dictionary.
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Symbol tables.
  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& table, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& t, AcDb::OpenMode m) { return getBlockTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& t, AcDb::OpenMode m) { return getLayerTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& t, AcDb::OpenMode m) { return getLinetypeTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& t, AcDb::OpenMode m) { return getTextStyleTable(t, m); }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& t, AcDb::OpenMode m) { return getRegAppTable(t, m); }
  AcDbObjectId blockTableId() const;
  AcDbObjectId layerTableId() const;
  AcDbObjectId linetypeTableId() const;
  AcDbObjectId textStyleTableId() const;
  AcDbObjectId regAppTableId() const;
  AcDbObjectId viewportTableId() const;
  AcDbObjectId viewTableId() const;
  AcDbObjectId UCSTableId() const;
  AcDbObjectId dimStyleTableId() const;

  // Dictionaries.
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& dict, AcDb::OpenMode mode = AcDb::kForRead);
  AcDbObjectId namedObjectsDictionaryId() const;
  AcDbObjectId groupDictionaryId() const;

  // Current settings.
  AcDbObjectId modelSpaceId() const;
  AcDbObjectId paperSpaceId() const;
  AcDbObjectId clayer() const;
  Acad::ErrorStatus setClayer(AcDbObjectId layerId);
  AcDbObjectId celtype() const;
  AcDbObjectId textstyle() const;
  Acad::ErrorStatus setTextstyle(AcDbObjectId styleId);
  AcDbObjectId byLayerLinetype() const;
  AcDbObjectId byBlockLinetype() const;
  AcDbObjectId continuousLinetype() const;
  AcDbObjectId layerZero() const;

  // Header variables used by the plug-ins.
  Adesk::UInt8 sortEnts() const;
  Acad::ErrorStatus setSortEnts(Adesk::UInt8 value);
  int useri1() const; Acad::ErrorStatus setUseri1(int v);
  int useri2() const; Acad::ErrorStatus setUseri2(int v);
  int useri3() const; Acad::ErrorStatus setUseri3(int v);
  int useri4() const; Acad::ErrorStatus setUseri4(int v);
  int useri5() const; Acad::ErrorStatus setUseri5(int v);
  double userr1() const; Acad::ErrorStatus setUserr1(double v);
  double userr2() const; Acad::ErrorStatus setUserr2(double v);
  double userr3() const; Acad::ErrorStatus setUserr3(double v);
  double userr4() const; Acad::ErrorStatus setUserr4(double v);
  double userr5() const; Acad::ErrorStatus setUserr5(double v);

  // Handles and ids.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                    const AcDbHandle& objHandle, Adesk::UInt32 xRefId = 0);
  AcDbHandle handseed() const;
  Adesk::Int32 approxNumObjects() const;
  // Adds an object that no container owns (owner set by the caller); it stays open for write.
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* obj);
  Acad::ErrorStatus addAcDbObject(AcDbObject* obj) { AcDbObjectId id; return addAcDbObject(id, obj); }

  // ASCII DXF. dxfIn loads into a fresh database and takes its contents only on success;
  // a failure leaves this database as it was and names the line (lastDxfError, logFile).
  Acad::ErrorStatus dxfIn(const ACHAR* fileName, const ACHAR* logFilename = nullptr);
  Acad::ErrorStatus dxfOut(const ACHAR* fileName, int precision = 16, int dwgVersion = 0,
                           bool saveThumbnailImage = false);
  const ACHAR* lastDxfError() const;
  // Platform: what the last successful dxfIn left out of the file or put right
  // (invalid values), each with its line.
  const std::vector<std::wstring>& dxfInNotes() const;

  // Side drawings. readDwgFile reads one of our DXF drawings (in place of a DWG file)
  // into this database; the sharing mode, code-page and password arguments are taken
  // for the host's signature and have no effect.
  Acad::ErrorStatus readDwgFile(const ACHAR* fileName, int shareMode = _SH_DENYWR, bool allowCPConversion = false,
                                const wchar_t* password = nullptr);
  // Copies the model space of source into this drawing as a new block of that name,
  // with the layers, linetypes, text styles and blocks its entities use (records of
  // the same name already here are kept and used). The block's base point is the
  // source's insertion base. The source is left unchanged. An invalid name or one
  // already in use is refused and nothing is added.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* source,
                           bool preserveSourceDatabase = true);
  // A new drawing holding copies of the given entities (in model space, base point
  // as insertion base), of a block's entities, or of this model space.
  Acad::ErrorStatus wblock(AcDbDatabase*& output, const AcDbObjectIdArray& entityIds, const AcGePoint3d& basePoint);
  Acad::ErrorStatus wblock(AcDbDatabase*& output, AcDbObjectId blockId);
  Acad::ErrorStatus wblock(AcDbDatabase*& output);
  // Copies entities into the block owner of this drawing; idMap receives each original
  // id with its copy.
  Acad::ErrorStatus deepCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner, AcDbIdMapping& idMap,
                                     bool deferXlation = false);
  // The insertion base ($INSBASE).
  AcGePoint3d insbase() const;
  Acad::ErrorStatus setInsbase(const AcGePoint3d& base);

  // Observers.
  void addReactor(AcDbDatabaseReactor* reactor) const;
  void removeReactor(AcDbDatabaseReactor* reactor) const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  // A database without any object, filled by the DXF reader.
  struct EmptyTag {};
  explicit AcDbDatabase(EmptyTag);
  std::unique_ptr<Impl> m_impl;
};

class AcDbHostApplicationServices {
 public:
  virtual ~AcDbHostApplicationServices() = default;
  // The current document's database; null before one is set.
  virtual AcDbDatabase* workingDatabase() const { return m_working; }
  virtual void setWorkingDatabase(AcDbDatabase* db) { m_working = db; }
  // The host's key under HKEY_CURRENT_USER; its "Profiles" key names the
  // current profile, whose preferences modules read.
  virtual const ACHAR* getRegistryProductRootKey() const { return L"Software\\HostVendor\\Host\\R18.1\\HOST-9001:407"; }

 private:
  AcDbDatabase* m_working = nullptr;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
// The runtime may install services of its own; returns the previous ones.
AcDbHostApplicationServices* acdbSetHostApplicationServices(AcDbHostApplicationServices* services);
