/*
 * Holds the properties entities share, such as layer, linetype, colour and lineweight, and files
 * them to DWG and DXF. The setters check write access, then the value where there is something to
 * check, and change the object only after that. Reading DXF turns names into records of the
 * drawing, making those it lacks, and keeps what a later save needs to repeat the file: items of
 * unmodelled groups and in-plane points that arithmetic would alter. These extras sit in a Rare
 * block allocated on demand. dxfInFields clears that block, so a derived class must run the base
 * read before it converts its points.
 */
#include "acad/dbentity.h"
#include "acad/dbsymtb.h"
#include "../db/internal.h"
#include "filing.h"
#include "acad/acutads.h"
#include "acad/resbuf.h"

using namespace vantor::db;

ACRX_NO_CONS_DEFINE_MEMBERS(AcDbEntity, AcDbObject)

namespace {

// The lineweights DXF knows: ByLayer, ByBlock, default and the fixed series.
bool validLineWeight(long w) {
  // Positive values are hundredths of a millimetre: 25 is 0.25 mm. A value between two entries,
  // such as 10, is refused rather than rounded.
  static const int kWeights[] = {-3, -2, -1, 0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int k : kWeights)
    if (w == k) return true;
  return false;
}

// ByLayer, ByBlock or an alpha value.
bool validTransparency(Adesk::UInt32 v) { return v == 0 || v == 0x01000000u || (v & 0xFFFFFF00u) == 0x02000000u; }

// Entity groups kept as read: codes other writers put into the entity section that
// this platform does not model and that no geometry of an older file uses.
bool keptAsRead(int code) { return code == 284 || code == 347 || code == 348 || code == 380 || code == 430; }

// Stands in for the list of an entity without a Rare block, so the const writers need not allocate
// one. It is static because callers hold a reference to it.
const std::vector<std::pair<int, std::wstring>>& noKeptItems() {
  static const std::vector<std::pair<int, std::wstring>> none;
  return none;
}

}  // namespace

// An entity not yet in a drawing looks its names up in the working database. The result can be
// null, which callers check.
static AcDbDatabase* targetDb(const AcDbEntity* e) {
  return e->database() ? e->database() : acdbHostApplicationServices()->workingDatabase();
}

// Only looks up: a name without a record gives a null id, where recordNamedInFile would make the
// record.
static AcDbObjectId findIn(AcDbObjectId tableId, const ACHAR* name) {
  auto* table = peek<AcDbSymbolTable>(tableId);
  return (table && name) ? table->findRecord(name) : AcDbObjectId();
}

namespace vantor::db {
// Tries the table itself, then the records built into every drawing, and only then makes a new
// one. A name met a second time finds the record made the first time.
AcDbObjectId recordNamedInFile(AcDbDatabase* db, AcDbObjectId tableId, const std::wstring& name) {
  auto* table = peek<AcDbSymbolTable>(tableId);
  if (!table || name.empty()) return AcDbObjectId();
  if (AcDbObjectId found = table->findRecord(name); found.isValid()) return found;
  // A record every drawing holds keeps its name and contents, whatever case the file
  // names it in (CONTINUOUS, BYLAYER).
  if (AcDbObjectId builtin = db->impl().builtinRecord(tableId, name); builtin.isValid()) return builtin;
  // The table's own record class is created, so one function serves layers, linetypes and the
  // other tables.
  auto* rec = AcDbSymbolTableRecord::cast(table->recordClass()->create());
  if (!rec || rec->setName(name.c_str()) != Acad::eOk) {
    // The database does not own the record yet, so it is deleted here. From addObject on it is
    // closed instead.
    delete rec;
    return AcDbObjectId();
  }
  // A layer made for a name the file gives no record of draws solid: it names
  // the drawing's Continuous record by that record's own name (CONTINUOUS
  // where the file defines it so), the same on every save.
  if (auto* layer = AcDbLayerTableRecord::cast(rec); layer && tableId == db->impl().layerTable)
    layer->setLinetypeObjectId(db->impl().builtinRecord(db->impl().linetypeTable, L"Continuous"));
  const AcDbObjectId id = db->impl().addObject(rec, tableId);
  // The table lists records by id, and the id exists only once addObject has run.
  table->appendRecordInternal(id);
  rec->close();
  return id;
}

AcGeVector3d normalOf(AcDbDxfFiler* f, const resbuf& rb) {
  // Returned at the length filed, not scaled to 1: (0, 0, 2) stays (0, 0, 2), while (0, 0, 1e-13)
  // falls below the limit and is replaced.
  const AcGeVector3d filed = vectorOf(rb);
  // As other readers judge it: shorter than this is no direction to turn a plane by.
  if (filed.length() > 1e-12) return filed;
  f->noteDropped(L"normal (210) " + formatDoubleW(filed.x) + L", " + formatDoubleW(filed.y) + L", " +
                 formatDoubleW(filed.z) + L" gives no direction: read as 0, 0, 1");
  return AcGeVector3d(0, 0, 1);
}
}  // namespace vantor::db

// The string is a heap copy that the caller releases with acutDelString, as list() does. Without a
// layer record the answer is 0, the same name dxfOutFields writes.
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
  // In ObjectARX this call marks the object modified and records it for undo, so it stands before
  // the assignment, and after the checks so that a refused call leaves no trace.
  assertWriteEnabled();
  m_layer = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!peek<AcDbLayerTableRecord>(id) || id.isErased()) return Acad::eInvalidInput;
  // An entity outside any drawing may take a layer of whichever drawing; completeDefaults replaces
  // it if the entity then joins another one.
  if (database() && id.database() != database()) return Acad::eWrongDatabase;
  assertWriteEnabled();
  m_layer = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 index, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // 0 is ByBlock, 1 to 255 are palette colours and 256 is ByLayer.
  if (index > 256) return Acad::eInvalidInput;
  assertWriteEnabled();
  return m_color.setColorIndex(Adesk::Int16(index));
}

Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& color, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  assertWriteEnabled();
  m_color = color.entityColor();
  // The palette index dxfOutFields writes in group 62 beside a true colour in 420. For other
  // colours it goes unused, as their own index is written.
  m_trueColorIndex = 7;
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
  // The negated test refuses 0, negative numbers and NaN; allFinite adds infinity.
  if (!(scale > 0) || !allFinite(scale)) return Acad::eInvalidInput;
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

Acad::ErrorStatus AcDbEntity::setLineWeight(int weight, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  if (!validLineWeight(weight)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_lineWeight = weight;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setTransparency(Adesk::UInt32 value, bool) {
  if (!writeAllowed()) return Acad::eNotOpenForWrite;
  // An alpha value has 02 as its top byte and the alpha in the lowest, with zeros between:
  // 0x0200007F passes, 0x0200017F does not.
  if (!validTransparency(value)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_transparency = value;
  return Acad::eOk;
}

// Replaces layer, linetype and colour whatever they were, unlike completeDefaults, which only
// fills gaps. With no database or no write access it returns without a sign to the caller.
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) db = targetDb(this);
  if (!db || !writeAllowed()) return;
  assertWriteEnabled();
  m_layer = db->clayer();
  m_linetype = db->celtype();
  m_color = AcCmEntityColor();
  subSetDatabaseDefaults(db);
}

// Keeps a layer or linetype that belongs to db and replaces a null one or one from another
// drawing, so that the entity holds no reference across drawings.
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
  // Sixteen hex digits of a 64-bit handle and the terminator.
  ACHAR handle[17] = L"0";
  objectId().handle().getIntoAsciiBuffer(handle, 17);
  ACHAR* layerName = layer();
  acutPrintf(L"\n  Handle = %ls  Class = %ls  Layer = %ls", handle, isA()->name(), layerName ? layerName : L"");
  acutDelString(layerName);
}

// The order and widths here must match dwgInFields. The remembered in-plane points are not
// written, so a fresh object read from this data computes them anew.
Acad::ErrorStatus AcDbEntity::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  f->writeHardPointerId(m_layer);
  f->writeHardPointerId(m_linetype);
  f->writeDouble(m_linetypeScale);
  f->writeUInt32(m_color.color());
  f->writeBool(m_visible);
  f->writeInt16(Adesk::Int16(m_lineWeight));
  f->writeUInt32(m_transparency);
  f->writeHardPointerId(m_plotStyle);
  f->writeInt16(m_trueColorIndex);
  // The count goes first because the reader has no other mark for the end of the list; it is 0
  // without a Rare block.
  f->writeUInt32(Adesk::UInt32(m_rare ? m_rare->keptItems.size() : 0));
  for (const auto& [code, value] : m_rare ? m_rare->keptItems : noKeptItems()) {
    f->writeInt16(Adesk::Int16(code));
    f->writeString(value.c_str());
  }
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
  Adesk::Int16 weight = -1, code = 0;
  f->readInt16(&weight);
  m_lineWeight = weight;
  f->readUInt32(&m_transparency);
  f->readHardPointerId(&m_plotStyle);
  f->readInt16(&m_trueColorIndex);
  Adesk::UInt32 kept = 0;
  f->readUInt32(&kept);
  // Without this, reading into an object that already has kept items would append to them.
  if (m_rare) m_rare->keptItems.clear();
  // The status is tested on each pass so that a count larger than the data ends at the first
  // failed read.
  for (Adesk::UInt32 i = 0; i < kept && f->filerStatus() == Acad::eOk; ++i) {
    std::wstring value;
    f->readInt16(&code);
    f->readString(value);
    rare().keptItems.emplace_back(code, std::move(value));
  }
  return f->filerStatus();
}

Acad::ErrorStatus AcDbEntity::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  f->writeString(100, L"AcDbEntity");
  // An attribute or vertex stands in the space of the entity that owns it.
  const auto* complex = peek<AcDbEntity>(ownerId());
  // A vertex's owner is itself an entity, so its block is one step further up; for other entities
  // the owner is the block.
  const AcDbObjectId block = complex ? complex->ownerId() : ownerId();
  if (database() && block != database()->modelSpaceId() && isPaperSpaceBlock(block)) f->writeInt16(67, 1);
  auto* layerRec = peek<AcDbSymbolTableRecord>(m_layer);
  f->writeString(8, layerRec ? layerRec->nameText().c_str() : L"0");
  auto* ltRec = peek<AcDbSymbolTableRecord>(m_linetype);
  // ByLayer is the DXF default and is left out, in whatever case the record spells it.
  if (ltRec && !iequals(ltRec->nameText(), L"ByLayer")) f->writeString(6, ltRec->nameText().c_str());
  if (m_color.isByColor()) {
    // -1 means the file gave a true colour without group 62, and none is added on saving.
    if (m_trueColorIndex >= 0) f->writeInt16(62, m_trueColorIndex);
  } else if (!m_color.isByLayer()) {
    f->writeInt16(62, m_color.colorIndex());
  }
  // Left out at -1, the value dxfInFields sets before it reads, so the omission reads back as the
  // same weight. Transparency 0 below works the same way.
  if (m_lineWeight != -1) f->writeInt16(370, Adesk::Int16(m_lineWeight));
  if (m_linetypeScale != 1.0) f->writeDouble(48, m_linetypeScale);
  if (!m_visible) f->writeInt16(60, 1);
  if (m_color.isByColor())
    f->writeInt32(420, Adesk::Int32((m_color.red() << 16) | (m_color.green() << 8) | m_color.blue()));
  // Kept items go out in two passes: 430, the colour's name, directly after the colour, and the
  // others at the end of the section.
  const auto& keptItems = m_rare ? m_rare->keptItems : noKeptItems();
  for (const auto& [code, value] : keptItems)
    if (code == 430) f->writeRawItem(code, value);
  if (m_transparency != 0) f->writeInt32(440, Adesk::Int32(m_transparency));
  // Only a plot style object of this drawing that is there: others would dangle.
  if (m_plotStyle.isValid() && !m_plotStyle.isErased() && m_plotStyle.database() == database() &&
      m_plotStyle.stub()->object)
    f->writeObjectId(390, m_plotStyle);
  for (const auto& [code, value] : keptItems)
    if (code != 430) f->writeRawItem(code, value);
  return f->filerStatus();
}

// Allocates the block on first use. Code that only looks should test m_rare instead, or plain
// entities would each gain an empty block.
AcDbEntity::Rare& AcDbEntity::rare() {
  if (!m_rare) m_rare = std::make_unique<Rare>();
  return *m_rare;
}

// Equal to the last bit: the comparisons of points and vectors allow a tolerance.
template <class T>
static bool bitEqual(const T& a, const T& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Converts a filed point and tries the way back. If that does not return the filed numbers to the
// last bit, the normal, world point and filed point are remembered for filedFromWorld. With the
// default normal both ways return the point unchanged, so nothing is stored.
AcGePoint3d AcDbEntity::worldFromFiled(const AcGeVector3d& normal, const AcGePoint3d& filed) {
  const AcGePoint3d world = worldFromPlane(normal, filed);
  if (!bitEqual(planeFromWorld(normal, world), filed)) rare().filedInPlane.push_back({normal, world, filed});
  return world;
}

// Looks for a remembered point with the same world position and normal, and computes only when
// there is none. A coordinate filed as 0.1 that would come back as 0.10000000000000002 is thus
// written as 0.1 again, and repeated saves do not drift. Moving the entity needs no clean-up: the
// old entry simply stops matching.
AcGePoint3d AcDbEntity::filedFromWorld(const AcGeVector3d& normal, const AcGePoint3d& world) const {
  if (m_rare)
    for (const FiledPoint& p : m_rare->filedInPlane)
      if (bitEqual(p.world, world) && bitEqual(p.normal, normal)) return p.filed;
  return planeFromWorld(normal, world);
}

Acad::ErrorStatus AcDbEntity::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk || !f->atSubclassData(L"AcDbEntity")) return f->filerStatus();
  AcDbDatabase* db = f->database();
  bool indexGiven = false;
  // Drops kept items and points of an earlier read. Derived classes add their points after this
  // base read, so theirs survive.
  m_rare.reset();
  // A group a file leaves out has its DXF default.
  m_lineWeight = -1;
  m_transparency = 0;
  m_plotStyle.setNull();
  // Both normal ends of the read pass through here. A file without group 62 sets the index to -1,
  // which tells dxfOutFields to write none beside a true colour.
  auto done = [&] {
    m_trueColorIndex = indexGiven ? m_trueColorIndex : Adesk::Int16(-1);
    return f->filerStatus();
  };
  resbuf rb;
  while (f->readResBuf(&rb) == Acad::eOk) {
    if (keptAsRead(rb.restype)) {
      // The item is put back and read again in raw form, so that writeRawItem can later repeat its
      // value as filed.
      f->pushBackItem();
      int code = 0;
      std::wstring value;
      f->readRawItem(code, value);
      rare().keptItems.emplace_back(code, std::move(value));
      continue;
    }
    switch (rb.restype) {
      // The next marker opens the derived class's section; it is put back for that class's
      // atSubclassData to find.
      case 100: f->pushBackItem(); return done();
      case 8:
        if (db) {
          m_layer = recordNamedInFile(db, db->layerTableId(), text(rb.resval.rstring));
          // An entity cannot do without a layer, so a name no record can be made for fails the
          // read. A linetype in the same position is only left null, and saving then omits group
          // 6.
          if (m_layer.isNull()) return Acad::eInvalidInput;
        }
        break;
      case 6:
        if (db) m_linetype = recordNamedInFile(db, db->linetypeTableId(), text(rb.resval.rstring));
        break;
      case 62:
        indexGiven = true;
        m_trueColorIndex = rb.resval.rint;
        // A true colour wins whichever group comes first: 62 after 420 only records the index, and
        // 420 after 62 replaces the colour.
        if (!m_color.isByColor()) m_color.setColorIndex(rb.resval.rint);
        break;
      case 370:
        if (validLineWeight(rb.resval.rint)) m_lineWeight = rb.resval.rint;
        else f->noteDropped(L"lineweight " + std::to_wstring(rb.resval.rint) + L" left out (ByLayer)");
        break;
      case 440:
        if (validTransparency(Adesk::UInt32(rb.resval.rlong))) m_transparency = Adesk::UInt32(rb.resval.rlong);
        else f->noteDropped(L"transparency " + std::to_wstring(rb.resval.rlong) + L" left out (ByLayer)");
        break;
      // Taken without a look at the object it leads to; dxfOutFields checks it before writing.
      case 390: m_plotStyle = AcDbObjectId(reinterpret_cast<AcDbStub*>(rb.resval.rlname[0])); break;
      case 420:
        // Each cast keeps the low eight bits, so 16711935 (0xFF00FF) gives red 255, green 0, blue
        // 255. dxfOutFields packs them the same way.
        m_color.setRGB(Adesk::UInt8(rb.resval.rlong >> 16), Adesk::UInt8(rb.resval.rlong >> 8),
                       Adesk::UInt8(rb.resval.rlong));
        break;
      case 48: m_linetypeScale = rb.resval.rreal; break;
      case 60: m_visible = rb.resval.rint == 0; break;
      default: break;
    }
  }
  return done();
}
