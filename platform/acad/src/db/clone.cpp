// Copies of entities within a drawing and between drawings (side drawings inserted
// as blocks, written out as new drawings). Objects are copied through the in-memory
// filer; the references they file are mapped into the target drawing: symbol table
// records by name (a record of the same name there is used, else a copy is made),
// blocks with their entities, copied objects to their copies. References to other
// objects of another drawing are dropped. Handles in extended data follow the copies.

#include <memory>
#include <unordered_map>

#include "../ent/sub_entities.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbidmap.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "internal.h"

using namespace vantor::db;

namespace {

class Cloner;

// The live entities of a block that it owns itself: the vertices of an entity kept as
// filed are copied with their entity.
std::vector<AcDbObjectId> liveEntities(AcDbObjectId blockId) {
  // The ids are gathered into a list of their own before anything is copied; it stays empty when
  // no block is found.
  std::vector<AcDbObjectId> out;
  if (auto* block = peek<AcDbBlockTableRecord>(blockId))
    for (AcDbObjectId id : block->entityIds())
      if (id.isValid() && !id.isErased() && id.stub()->object->ownerId() == blockId) out.push_back(id);
  return out;
}

// Sends the ids an object files to Cloner::translate. That may itself copy a layer or a whole
// block into the target, so filing one entity can start further copies, each with its own filer.
class CloneFiler : public AcDbDwgMemoryFiler {
 public:
  CloneFiler(Cloner& cloner, AcDbDatabase* target) : AcDbDwgMemoryFiler(AcDb::kCopyFiler, target), m_cloner(cloner) {}
  AcDbObjectId translateFiledId(AcDbObjectId id) override;

 private:
  Cloner& m_cloner;
};

// One Cloner serves one copy operation: m_map grows with what is copied, so later references to
// the same object reach the same copy. Callers copy all their entities first and call
// translateXDataHandles after that, since a handle may name an entity that is copied later.
class Cloner {
 public:
  Cloner(AcDbDatabase& source, AcDbDatabase& target, AcDbIdMapping* idMap = nullptr)
      : m_src(source), m_dst(target), m_idMap(idMap) {}

  // A copy of the entity appended to the block (open for write); its vertices or
  // attributes are copied with it.
  Acad::ErrorStatus cloneEntity(AcDbObjectId sourceId, AcDbBlockTableRecord* into, bool primary) {
    AcDbEntity* source = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(source, sourceId, AcDb::kForRead);
    if (es != Acad::eOk) return es;
    AcDbEntity* copy = AcDbEntity::cast(copyOf(source));
    // copyOf gives null when the class cannot create an object or the data does not file in.
    if (!copy) {
      source->close();
      return Acad::eNotApplicable;
    }
    AcDbObjectId copyId;
    es = into->appendAcDbEntity(copyId, copy);
    // Until the append succeeds the copy belongs to no drawing and is deleted here; afterwards the
    // drawing owns it and it is only closed.
    if (es != Acad::eOk) {
      delete copy;
      source->close();
      return es;
    }
    // Noted before the vertices or attributes are copied, so that a reference they file to their
    // entity is mapped to the copy.
    remember(sourceId, copyId, primary);
    for (AcDbObjectId subId : subEntities(source)) {
      AcDbObject* sub = nullptr;
      // A part that cannot be opened is left out; the entity's copy goes on without it.
      if (acdbOpenObject(sub, subId, AcDb::kForRead) != Acad::eOk) continue;
      AcDbObject* subCopy = copyOf(sub);
      sub->close();
      AcDbObjectId subCopyId;
      if (subCopy && appendSubEntity(copy, subCopy, subCopyId) == Acad::eOk) {
        remember(subId, subCopyId, false);
        subCopy->close();
      } else if (appendKept(copy, AcDbEntity::cast(subCopy), into, subCopyId)) {
        remember(subId, subCopyId, false);
        subCopy->close();
      } else {
        // Neither way of appending took the part, so it still belongs to nobody. A null from
        // copyOf is harmless to delete.
        delete subCopy;
      }
    }
    source->close();
    copy->close();
    return Acad::eOk;
  }

  // The copy of a vertex or SEQEND of an entity kept as filed follows the copy of that
  // entity in its block, owned by it, as the original does.
  static bool appendKept(AcDbEntity* copy, AcDbEntity* subCopy, AcDbBlockTableRecord* into, AcDbObjectId& subCopyId) {
    // The append comes last because it changes the block: it must run only when there is a part
    // and its entity is a proxy.
    if (!subCopy || !AcDbProxyEntity::cast(copy) || into->appendAcDbEntity(subCopyId, subCopy) != Acad::eOk)
      return false;
    // With the entity as owner, liveEntities passes over this part when the block is itself copied
    // later, so it is not copied twice.
    subCopy->setOwnerInternal(copy->objectId());
    return true;
  }

  // Handles in the copies' extended data (group 1005) that name copied objects are
  // made to name the copies, as links between the entities of a template must hold.
  void translateXDataHandles() {
    for (const auto& [from, to] : m_map) {
      if (!to.isValid()) continue;
      AcDbObject* copy = to.stub()->object;
      if (!copy->extrasIfAny()) continue;
      for (auto& app : copy->extras().xdata)
        for (AcDbTypedValue& v : app.items) {
          if (v.code != 1005) continue;
          // The handle is text copied as it was, so it is looked up in the source drawing. If "2A"
          // names an entity whose copy has handle 1F3, the text becomes "1F3"; a handle of
          // something not copied stays unchanged.
          const AcDbObjectId original = m_src.impl().idOf(AcDbHandle(v.text.c_str()).value());
          if (auto it = m_map.find(original.stub()); original.isValid() && it != m_map.end()) {
            ACHAR buf[20];
            it->second.handle().getIntoAsciiBuffer(buf, 20);
            v.text = buf;
          }
        }
    }
  }

  // The order of the tests matters. The map comes first, so links among copied objects lead to the
  // copies even within one drawing; there, other references keep their target. Between drawings
  // only blocks and symbol table records are brought over on demand.
  AcDbObjectId translate(AcDbObjectId id) {
    if (!id.isValid() || !id.stub()->object) return {};
    if (auto it = m_map.find(id.stub()); it != m_map.end()) return it->second;
    if (&m_src == &m_dst) return id;
    if (id.database() != &m_src) return {};
    AcDbObject* obj = id.stub()->object;
    // A block record is a symbol table record too, so it is tested first; cloneRecord knows no
    // table for blocks and would drop the reference.
    if (auto* block = AcDbBlockTableRecord::cast(obj)) return cloneBlock(block);
    if (auto* rec = AcDbSymbolTableRecord::cast(obj)) return cloneRecord(rec);
    return {};
  }

 private:
  // A new object of the same class with the same data, references mapped; not in a drawing.
  AcDbObject* copyOf(const AcDbObject* source) {
    auto* copy = AcDbObject::cast(source->isA()->create());
    if (!copy) return nullptr;
    CloneFiler filer(*this, &m_dst);
    source->dwgOutFields(&filer);
    // The same buffer is written by the source and then read by the copy, so reading has to start
    // again at its beginning.
    filer.rewind();
    if (copy->dwgInFields(&filer) != Acad::eOk || filer.filerStatus() != Acad::eOk) {
      delete copy;
      return nullptr;
    }
    // Only after filing in does the copy hold its extended data and so the application names.
    registerApps(copy);
    return copy;
  }

  // Applications named by the copy's extended data are registered in the target.
  void registerApps(const AcDbObject* copy) {
    const auto* extras = copy->extrasIfAny();
    auto* apps = peek<AcDbSymbolTable>(m_dst.regAppTableId());
    if (!extras || !apps) return;
    for (const auto& app : extras->xdata)
      if (apps->findRecord(app.app).isNull()) {
        auto* rec = new AcDbRegAppTableRecord();
        // A name that is refused is passed over; the copy keeps its data and the other
        // applications are still registered.
        if (rec->setName(app.app.c_str()) != Acad::eOk) {
          delete rec;
          continue;
        }
        apps->appendRecordInternal(m_dst.impl().addObject(rec, apps->objectId()));
        rec->close();
      }
  }

  // Records and blocks are put into m_map directly, so the caller's id mapping lists only entities
  // and their parts.
  void remember(AcDbObjectId from, AcDbObjectId to, bool primary) {
    m_map[from.stub()] = to;
    if (m_idMap) m_idMap->assign(AcDbIdPair(from, to, true, primary));
  }

  // Kinds of record without a line here give a null id, and cloneRecord then drops the reference.
  AcDbObjectId tableFor(const AcDbSymbolTableRecord* rec) const {
    if (AcDbLayerTableRecord::cast(rec)) return m_dst.layerTableId();
    if (AcDbLinetypeTableRecord::cast(rec)) return m_dst.linetypeTableId();
    if (AcDbTextStyleTableRecord::cast(rec)) return m_dst.textStyleTableId();
    if (AcDbRegAppTableRecord::cast(rec)) return m_dst.regAppTableId();
    if (AcDbDimStyleTableRecord::cast(rec)) return m_dst.dimStyleTableId();
    return {};
  }

  AcDbObjectId cloneRecord(const AcDbSymbolTableRecord* rec) {
    auto* table = peek<AcDbSymbolTable>(tableFor(rec));
    if (!table) return {};
    AcDbObjectId found = table->findRecord(rec->nameText());
    if (found.isNull()) {
      // This can recurse: a layer that files its linetype has that linetype found or copied in the
      // target first.
      AcDbObject* copy = copyOf(rec);
      if (!copy) return {};
      found = m_dst.impl().addObject(copy, table->objectId());
      table->appendRecordInternal(found);
      copy->close();
    }
    // Noted for a record found by name as well as for a copy, so the next reference needs no
    // search.
    m_map[rec->objectId().stub()] = found;
    return found;
  }

  AcDbObjectId cloneBlock(const AcDbBlockTableRecord* block) {
    auto* table = peek<AcDbSymbolTable>(m_dst.blockTableId());
    // Model and paper space are not copied by reference; a reference to such a block becomes null.
    if (!table || block->isLayout()) return {};
    std::wstring name = block->nameText();
    if (!block->isAnonymous()) {
      // A named block that the target already has is used as it stands, and the source's entities
      // are not looked at.
      if (AcDbObjectId found = table->findRecord(name); !found.isNull()) {
        m_map[block->objectId().stub()] = found;
        return found;
      }
    } else {
      // An equal anonymous name in two drawings does not mean equal content, so a free one is
      // sought: with *U0 and *U1 taken, the copy becomes *U2.
      for (int n = 0;; ++n)
        if (name = L"*U" + std::to_wstring(n); table->findRecord(name).isNull()) break;
    }
    auto* copy = new AcDbBlockTableRecord();
    copy->setName(name.c_str());
    copy->setOrigin(block->origin());
    copy->description = block->description;
    auto& impl = m_dst.impl();
    copy->blockBeginHandle = impl.newHandle();
    copy->blockEndHandle = impl.newHandle();
    const AcDbObjectId id = impl.addObject(copy, table->objectId());
    table->appendRecordInternal(id);
    // Must precede the copying of the entities: one that refers back to this block then finds the
    // new id instead of starting another copy without end.
    m_map[block->objectId().stub()] = id;
    for (AcDbObjectId e : liveEntities(block->objectId())) cloneEntity(e, copy, false);
    copy->close();
    return id;
  }

  AcDbDatabase& m_src;
  AcDbDatabase& m_dst;
  AcDbIdMapping* m_idMap;
  // From an object of the source to the id that stands for it in the target, be it a copy or a
  // record found there by name.
  std::unordered_map<AcDbStub*, AcDbObjectId> m_map;
};

// Defined here because Cloner has to be complete before its translate can be called.
AcDbObjectId CloneFiler::translateFiledId(AcDbObjectId id) { return m_cloner.translate(id); }

bool isEntityOf(const AcDbDatabase* db, AcDbObjectId id) {
  return id.isValid() && id.database() == db && !id.isErased() && AcDbEntity::cast(id.stub()->object);
}

// A new default drawing whose model space gets copies of the entities.
Acad::ErrorStatus writeOut(AcDbDatabase& source, AcDbDatabase*& output, const std::vector<AcDbObjectId>& ids,
                           const AcGePoint3d& base) {
  output = nullptr;
  // All ids are checked before the drawing is built, so one bad id costs nothing and output stays
  // null.
  for (AcDbObjectId id : ids)
    if (!isEntityOf(&source, id)) return Acad::eInvalidInput;
  // Held by a unique_ptr, so each early return deletes the half-filled drawing; only release() at
  // the end hands it to the caller.
  auto out = std::make_unique<AcDbDatabase>(true, true);
  AcDbBlockTableRecord* space = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(space, out->modelSpaceId(), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  Cloner cloner(source, *out);
  for (AcDbObjectId id : ids)
    if ((es = cloner.cloneEntity(id, space, true)) != Acad::eOk) break;
  cloner.translateXDataHandles();
  // Closed before the result is looked at, as the drawing may be deleted on the next line.
  space->close();
  if (es != Acad::eOk) return es;
  out->setInsbase(base);
  output = out.release();
  return Acad::eOk;
}

}  // namespace

AcGePoint3d AcDbDatabase::insbase() const {
  AcGePoint3d p;
  // Codes 10, 20 and 30 go to coordinates 0, 1 and 2 (20 / 10 - 1 = 1, the y). Without the
  // variable the point stays at the origin.
  if (const DbHeaderVar* v = m_impl->headerVar(L"$INSBASE"))
    for (const auto& [code, value] : v->items)
      if (code == 10 || code == 20 || code == 30) parseDoubleW(value, p[unsigned(code / 10 - 1)]);
  return p;
}

Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) {
  m_impl->setHeaderVar(L"$INSBASE", {{10, formatDoubleW(p.x)}, {20, formatDoubleW(p.y)}, {30, formatDoubleW(p.z)}});
  return Acad::eOk;
}

// Reads DXF whatever the name of the file; the other arguments have no effect.
Acad::ErrorStatus AcDbDatabase::readDwgFile(const ACHAR* fileName, int, bool, const wchar_t*) {
  return dxfIn(fileName);
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* source, bool) {
  // The id stays null until the last step, so a caller sees one only after full success.
  blockId.setNull();
  if (!source || !blockName) return Acad::eInvalidInput;
  if (source == this) return Acad::eSelfReference;
  if (!source->modelSpaceId().isValid()) return Acad::eNoDatabase;
  if (AcDbSymbolUtilities::servicesPtr()->validateSymbolName(blockName, false) != Acad::eOk)
    return Acad::eInvalidSymbolTableName;
  AcDbBlockTable* table = nullptr;
  Acad::ErrorStatus es = getBlockTable(table, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  if (table->has(blockName)) {
    table->close();
    return Acad::eDuplicateRecordName;
  }
  auto* block = new AcDbBlockTableRecord();
  block->setName(blockName);
  // The base point of the source drawing becomes the block's origin, the point that an insertion
  // places.
  block->setOrigin(source->insbase());
  AcDbObjectId id;
  es = table->add(id, block);
  table->close();
  // A block the table did not take still belongs to this function.
  if (es != Acad::eOk) {
    delete block;
    return es;
  }
  Cloner cloner(*source, *this);
  for (AcDbObjectId e : liveEntities(source->modelSpaceId()))
    if ((es = cloner.cloneEntity(e, block, true)) != Acad::eOk) break;
  cloner.translateXDataHandles();
  block->close();
  if (es != Acad::eOk) return es;
  blockId = id;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, const AcDbObjectIdArray& entityIds,
                                       const AcGePoint3d& basePoint) {
  return writeOut(*this, output, std::vector<AcDbObjectId>(entityIds.begin(), entityIds.end()), basePoint);
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output, AcDbObjectId blockId) {
  output = nullptr;
  auto* block = peek<AcDbBlockTableRecord>(blockId);
  if (!block || blockId.database() != this) return Acad::eInvalidInput;
  // The block's origin becomes the base point of the new drawing.
  return writeOut(*this, output, liveEntities(blockId), block->origin());
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& output) {
  return writeOut(*this, output, liveEntities(modelSpaceId()), insbase());
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner,
                                                 AcDbIdMapping& idMap, bool) {
  for (AcDbObjectId id : objectIds)
    if (!isEntityOf(this, id)) return Acad::eInvalidInput;
  if (!peek<AcDbBlockTableRecord>(owner) || owner.database() != this) return Acad::eInvalidOwnerObject;
  AcDbBlockTableRecord* block = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(block, owner, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  idMap.setDestDb(this);
  idMap.setOrigDbInternal(this);
  // Source and target are the same drawing, so the copies keep their layers and styles, and only
  // references to objects already copied are redirected.
  Cloner cloner(*this, *this, &idMap);
  for (AcDbObjectId id : objectIds)
    if ((es = cloner.cloneEntity(id, block, true)) != Acad::eOk) break;
  cloner.translateXDataHandles();
  block->close();
  return es;
}

// --- id mapping ---

Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // Keeps one pair for each key: a second assignment replaces the first.
  for (auto& p : m_pairs)
    if (p.key() == pair.key()) {
      p = pair;
      return Acad::eOk;
    }
  m_pairs.push_back(pair);
  return Acad::eOk;
}

// The caller sets the key in pair and gets the whole pair back; when the key is unknown, pair is
// left as it was.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  for (const auto& p : m_pairs)
    if (p.key() == pair.key()) {
      pair = p;
      return true;
    }
  return false;
}

Acad::ErrorStatus AcDbIdMapping::destDb(AcDbDatabase*& db) const {
  db = m_dest;
  return m_dest ? Acad::eOk : Acad::eNullObjectPointer;
}
Acad::ErrorStatus AcDbIdMapping::setDestDb(AcDbDatabase* db) {
  m_dest = db;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbIdMapping::origDb(AcDbDatabase*& db) const {
  db = m_orig;
  return m_orig ? Acad::eOk : Acad::eNullObjectPointer;
}
