/*
 * Files objects and entities whose data are kept as pairs of group code and text. DWG filing puts
 * the DXF name, a count and the pairs behind the base class's fields; DXF filing writes the pairs
 * without the name. An entity read from DXF also takes its layer, linetype and colour from the
 * pairs, because that path passes over AcDbEntity's own reading.
 */
#include "acad/dbproxy.h"

#include "../ent/filing.h"
#include "acad/dbdatabase.h"

#include <cwchar>

ACRX_DXF_DEFINE_MEMBERS(AcDbProxyObject, AcDbObject, 0, 0, 0, ACAD_PROXY_OBJECT, ObjectDBX)
ACRX_DXF_DEFINE_MEMBERS(AcDbProxyEntity, AcDbEntity, 0, 0, 0, ACAD_PROXY_ENTITY, ObjectDBX)

namespace {
using Items = std::vector<std::pair<int, std::wstring>>;

// rawIn reads in this same order, so a change to one needs the same change in the other.
void rawOut(AcDbDwgFiler* f, const std::wstring& name, const Items& items) {
  f->writeString(name.c_str());
  f->writeUInt32(Adesk::UInt32(items.size()));
  for (const auto& [code, value] : items) {
    f->writeInt32(code);
    f->writeString(value.c_str());
  }
}

Acad::ErrorStatus rawIn(AcDbDwgFiler* f, std::wstring& name, Items& items) {
  f->readString(name);
  Adesk::UInt32 n = 0;
  f->readUInt32(&n);
  // The count sizes the list, so a failed read must stop here before n is used.
  if (f->filerStatus() != Acad::eOk) return f->filerStatus();
  items.assign(n, {});
  for (auto& [code, value] : items) {
    Adesk::Int32 c = 0;
    f->readInt32(&c);
    code = c;
    f->readString(value);
  }
  return f->filerStatus();
}

// The layer, linetype and colour that the common groups of an entity kept as
// filed name (R12's unmarked ones too): listings, selections and pictures ask
// the entity for them. Filing in, nothing hears of the change.
void takeFiledTraits(AcDbProxyEntity& proxy, AcDbDatabase* db) {
  if (!db) return;
  // Starts true so that groups before any marker count. Later each 100 decides anew: an 8 behind
  // AcDbEntity is taken, one behind another subclass marker is not.
  bool common = true;
  for (const auto& [code, value] : proxy.rawItems) {
    if (code == 100) {
      common = value == L"AcDbEntity";
      continue;
    }
    if (!common) continue;
    if (code == 8) {
      // A name without a valid record leaves the entity's layer unchanged; linetypes are treated
      // likewise.
      if (const AcDbObjectId id = vantor::db::recordNamedInFile(db, db->layerTableId(), value); id.isValid())
        proxy.setLayer(id);
    } else if (code == 6) {
      if (const AcDbObjectId id = vantor::db::recordNamedInFile(db, db->linetypeTableId(), value); id.isValid())
        proxy.setLinetype(id);
    } else if (code == 62) {
      wchar_t* end = nullptr;
      const long index = std::wcstol(value.c_str(), &end, 10);
      // If end has not moved, the text held no number. 256 is still accepted; -1 and 257 leave the
      // colour alone.
      if (end != value.c_str() && index >= 0 && index <= 256) proxy.setColorIndex(Adesk::UInt16(index));
    }
  }
}

// Any status but eOk ends the loop, so filerStatus() has to tell the caller whether reading
// failed.
Acad::ErrorStatus rawDxfIn(AcDbDxfFiler* f, Items& items) {
  items.clear();
  int code;
  std::wstring value;
  while (f->readRawItem(code, value) == Acad::eOk) items.emplace_back(code, value);
  return f->filerStatus();
}
}  // namespace

Acad::ErrorStatus AcDbProxyObject::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbObject::dwgOutFields(f);
  rawOut(f, m_dxfName, rawItems);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyObject::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbObject::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  return rawIn(f, m_dxfName, rawItems);
}
Acad::ErrorStatus AcDbProxyObject::dxfOutFields(AcDbDxfFiler* f) const {
  AcDbObject::dxfOutFields(f);
  for (const auto& [code, value] : rawItems) f->writeRawItem(code, value);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyObject::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  return rawDxfIn(f, rawItems);
}

// A proxy entity keeps everything after the common object data raw, its entity
// section included, so nothing is rewritten in another form.
Acad::ErrorStatus AcDbProxyEntity::dwgOutFields(AcDbDwgFiler* f) const {
  AcDbEntity::dwgOutFields(f);
  rawOut(f, m_dxfName, rawItems);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyEntity::dwgInFields(AcDbDwgFiler* f) {
  if (AcDbEntity::dwgInFields(f) != Acad::eOk) return f->filerStatus();
  return rawIn(f, m_dxfName, rawItems);
}
Acad::ErrorStatus AcDbProxyEntity::dxfOutFields(AcDbDxfFiler* f) const {
  // Calls AcDbObject, not AcDbEntity: the entity's groups are in rawItems already and would
  // otherwise be written twice.
  AcDbObject::dxfOutFields(f);
  for (const auto& [code, value] : rawItems) f->writeRawItem(code, value);
  return f->filerStatus();
}
Acad::ErrorStatus AcDbProxyEntity::dxfInFields(AcDbDxfFiler* f) {
  if (AcDbObject::dxfInFields(f) != Acad::eOk) return f->filerStatus();
  if (rawDxfIn(f, rawItems) != Acad::eOk) return f->filerStatus();
  // Runs once all pairs are in. The traits are copies for those who ask the entity; rawItems stays
  // what gets written to DXF.
  takeFiledTraits(*this, f->database());
  return Acad::eOk;
}
