#include "acad/dbentity.h"
#include "acad/dbsymtb.h"
#include "../db/internal.h"
#include "acad/acutads.h"
#include "acad/resbuf.h"

using namespace vantor::db;

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

static AcDbDatabase* targetDb(const AcDbEntity* e) {
  return e->database() ? e->database() : acdbHostApplicationServices()->workingDatabase();
}

static AcDbObjectId findIn(AcDbObjectId tableId, const ACHAR* name) {
  auto* table = peek<AcDbSymbolTable>(tableId);
  return (table && name) ? table->findRecord(name) : AcDbObjectId();
}

ACHAR* AcDbEntity::layer() const {
  auto* rec = peek<AcDbSymbolTableRecord>(m_layer);
  return heapCopy(rec ? rec->nameText() : std::wstring(L"0"));
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = targetDb(this);
  if (!db) return Acad::eNoDatabase;
  AcDbObjectId id = findIn(db->layerTableId(), name);
  if (id.isNull()) return Acad::eKeyNotFound;
  assertWriteEnabled();
  m_layer = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!peek<AcDbLayerTableRecord>(id) || id.isErased()) return Acad::eInvalidInput;
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  assertWriteEnabled();
  m_layer = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (index > 256) return Acad::eInvalidInput;
  assertWriteEnabled();
  return m_color.setColorIndex(Adesk::Int16(index));
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_color = color.entityColor();
  return Acad::eOk;
}

ACHAR* AcDbEntity::linetype() const {
  auto* rec = peek<AcDbSymbolTableRecord>(m_linetype);
  return heapCopy(rec ? rec->nameText() : std::wstring(L"ByLayer"));
}

Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  AcDbDatabase* db = targetDb(this);
  if (!db) return Acad::eNoDatabase;
  AcDbObjectId id = findIn(db->linetypeTableId(), name);
  if (id.isNull()) return Acad::eKeyNotFound;
  assertWriteEnabled();
  m_linetype = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!peek<AcDbLinetypeTableRecord>(id)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetype = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLinetypeScale(double scale, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!(scale > 0)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetypeScale = scale;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setVisibility(bool visible, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_visible = visible;
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) db = targetDb(this);
  if (!db || !writeAllowed()) return;
  assertWriteEnabled();
  m_layer = db->clayer();
  m_linetype = db->celtype();
  m_color = AcCmEntityColor();
  subSetDatabaseDefaults(db);
}

void AcDbEntity::completeDefaults(AcDbDatabase* db) {
  if (m_layer.isNull() || m_layer.database() != db) m_layer = db->clayer();
  if (m_linetype.isNull() || m_linetype.database() != db) m_linetype = db->celtype();
}

Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                            Adesk::GsMarker, Adesk::GsMarker) const {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::getOsnapPoints(AcDb::OsnapMode, Adesk::GsMarker, const AcGePoint3d&,
                                             const AcGePoint3d&, const AcGeMatrix3d&, AcGePoint3dArray&,
                                             AcDbIntArray&) const {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) { return Acad::eNotApplicable; }
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const { return Acad::eNotApplicable; }

void AcDbEntity::list() const {
  ACHAR handle[17] = L"0";
  objectId().handle().getIntoAsciiBuffer(handle, 17);
  ACHAR* layerName = layer();
  acutPrintf(L"\n  Handle = %ls  Class = %ls  Layer = %ls", handle, isA()->name(), layerName ? layerName : L"");
  acutDelString(layerName);
}

Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeHardPointerId(m_layer);
  f->writeHardPointerId(m_linetype);
  f->writeDouble(m_linetypeScale);
  f->writeUInt32(m_color.color());
  f->writeBool(m_visible);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  f->readHardPointerId(&m_layer);
  f->readHardPointerId(&m_linetype);
  f->readDouble(&m_linetypeScale);
  Adesk::UInt32 c = 0;
  f->readUInt32(&c);
  m_color.setColor(c);
  f->readBool(&m_visible);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbEntity");
  if (database() && ownerId() == database()->paperSpaceId()) f->writeInt16(67, 1);
  auto* layerRec = peek<AcDbSymbolTableRecord>(m_layer);
  f->writeString(8, layerRec ? layerRec->nameText().c_str() : L"0");
  auto* ltRec = peek<AcDbSymbolTableRecord>(m_linetype);
  if (ltRec && !iequals(ltRec->nameText(), L"ByLayer")) f->writeString(6, ltRec->nameText().c_str());
  if (m_color.isByColor()) {
    f->writeInt16(62, 7);
    f->writeInt32(420, Adesk::Int32((m_color.red() << 16) | (m_color.green() << 8) | m_color.blue()));
  } else if (!m_color.isByLayer()) {
    f->writeInt16(62, m_color.colorIndex());
  }
  if (m_linetypeScale != 1.0) f->writeDouble(48, m_linetypeScale);
  if (!m_visible) f->writeInt16(60, 1);
  return f->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbEntity")) return f->filerStatus();
  AcDbDatabase* db = f->database();
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    switch (rb.restype) {
      case 100: f->pushBackItem(); return f->filerStatus();
      case 8:
        if (db) {
          auto* table = peek<AcDbLayerTable>(db->layerTableId());
          std::wstring name = text(rb.resval.rstring);
          m_layer = table->findRecord(name);
          if (m_layer.isNull()) {
            // A layer the file does not list: created, as the host does.
            auto* rec = new AcDbLayerTableRecord();
            if (rec->setName(name.c_str()) != Acad::eOk) {
              delete rec;
              return Acad::eInvalidInput;
            }
            m_layer = db->impl().addObject(rec, table->objectId());
            table->appendRecordInternal(m_layer);
            rec->close();
          }
        }
        break;
      case 6:
        if (db) m_linetype = findIn(db->linetypeTableId(), rb.resval.rstring);
        break;
      case 62: m_color.setColorIndex(rb.resval.rint); break;
      case 420:
        m_color.setRGB(Adesk::UInt8(rb.resval.rlong >> 16), Adesk::UInt8(rb.resval.rlong >> 8),
                       Adesk::UInt8(rb.resval.rlong));
        break;
      case 48: m_linetypeScale = rb.resval.rreal; break;
      case 60: m_visible = rb.resval.rint == 0; break;
      default: break;
    }
  }
  return f->filerStatus();
}
