/*
 * Gives one way to list, append and adopt the objects owned by 2D and 3D polylines, block
 * references and proxy entities. The first three keep their own id lists, while a proxy's
 * sub-entities are found by walking its block. The listing functions come in two kinds, with and
 * without erased objects, and callers must choose the one that fits. linkedColumns stands apart:
 * it follows handles in a text's extended data instead of ownership.
 */
#include "sub_entities.h"

#include "../curves/vertex_list.h"
#include "../db/internal.h"
#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbmtext.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"

namespace vantor::db {
namespace {

template <class V>
std::vector<AcDbObjectId> live(const curves::VertexList<V>& list) {
  std::vector<AcDbObjectId> out;
  for (AcDbObjectId id : list.ids())
    if (id.isValid() && !id.isErased()) out.push_back(id);
  return out;
}

// The cast comes before any change, so an object of the wrong class leaves the owner's list as it
// was.
template <class Owner, class V>
Adoption adopt(Owner* owner, AcDbObject* sub) {
  V* v = V::cast(sub);
  if (!v) return Adoption::kMismatch;
  owner->vertices().adopt(sub->objectId(), v);
  return Adoption::kTaken;
}

}  // namespace

// Relies on subEntities, which skips erased objects: a block reference whose attributes are all
// erased is not complex, whereas a polyline is complex even with no vertices.
bool isComplex(const AcDbObject* obj) {
  if (AcDb2dPolyline::cast(obj) || AcDb3dPolyline::cast(obj)) return true;
  const auto* ref = AcDbBlockReference::cast(obj);
  return ref && !subEntities(ref).empty();
}

bool takesSubEntities(const AcDbObject* obj) { return obj && classTakesSubEntities(obj->isA()); }

// Asks the class alone, so a block reference class counts with or without attributes, and derived
// classes count too.
bool classTakesSubEntities(const AcRxClass* cls) {
  return cls && (cls->isDerivedFrom(AcDb2dPolyline::desc()) || cls->isDerivedFrom(AcDb3dPolyline::desc()) ||
                 cls->isDerivedFrom(AcDbBlockReference::desc()));
}

// Starts just after the proxy in its block and takes entries for as long as the proxy owns them.
// In a block holding P, a, b, Q, where P owns a and b, the result is a and b; Q has another owner
// and ends the walk.
std::vector<AcDbObjectId> keptSubEntities(const AcDbObject* obj) {
  std::vector<AcDbObjectId> out;
  const auto* block = AcDbProxyEntity::cast(obj) ? peek<AcDbBlockTableRecord>(obj->ownerId()) : nullptr;
  if (!block) return out;
  const auto& ids = block->entityIds();
  const size_t at = block->entityPositionInternal(obj->objectId());
  // A position outside the list means there is no place to start from.
  if (at >= ids.size()) return out;
  for (size_t next = at + 1; next < ids.size(); ++next) {
    if (!ids[next].isValid() || ids[next].stub()->object->ownerId() != obj->objectId()) break;
    out.push_back(ids[next]);
  }
  return out;
}

std::vector<AcDbObjectId> allSubEntities(const AcDbObject* obj) {
  if (AcDbProxyEntity::cast(obj)) return keptSubEntities(obj);
  if (auto* p = AcDb2dPolyline::cast(obj)) return p->vertices().ids();
  if (auto* p = AcDb3dPolyline::cast(obj)) return p->vertices().ids();
  if (auto* r = AcDbBlockReference::cast(obj)) return r->attributes().ids();
  return {};
}

std::vector<AcDbObjectId> subEntities(const AcDbObject* obj) {
  if (AcDbProxyEntity::cast(obj)) {
    std::vector<AcDbObjectId> out = keptSubEntities(obj);
    // The walk has to pass over erased entries to reach the live ones behind them, so they are
    // taken out only afterwards.
    std::erase_if(out, [](AcDbObjectId id) { return id.isErased(); });
    return out;
  }
  if (auto* p = AcDb2dPolyline::cast(obj)) return live(p->vertices());
  if (auto* p = AcDb3dPolyline::cast(obj)) return live(p->vertices());
  if (auto* r = AcDbBlockReference::cast(obj)) return live(r->attributes());
  return {};
}

// Reads the ACAD items in order and takes handles (1005) only between the begin and end markers.
// For begin, 2A, 2B, end, 2C it looks up 2A and 2B but not 2C.
std::vector<AcDbObjectId> linkedColumns(const AcDbObject* obj) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = obj ? obj->database() : nullptr;
  if (!db || !AcDbMText::cast(obj) || !obj->extrasIfAny()) return out;
  for (const auto& app : obj->extrasIfAny()->xdata) {
    if (!NoCaseEqual{}(app.app.str(), L"ACAD")) continue;
    // Set anew for each application's data, so a missing end marker cannot carry over into the
    // next.
    bool columns = false;
    for (const AcDbTypedValue& v : app.items) {
      if (v.code == 1000 && v.text == L"ACAD_MTEXT_COLUMNS_BEGIN") columns = true;
      else if (v.code == 1000 && v.text == L"ACAD_MTEXT_COLUMNS_END") columns = false;
      else if (columns && v.code == 1005) {
        AcDbObjectId id;
        // Only another text is a column: a damaged link moves nothing else.
        if (db->getAcDbObjectId(id, false, AcDbHandle(v.text.c_str())) == Acad::eOk && id != obj->objectId() &&
            id.isValid() && AcDbMText::cast(id.stub()->object))
          out.push_back(id);
      }
    }
  }
  return out;
}

// A fitting owner with a sub-entity of the wrong class falls through the remaining tests and gets
// eWrongObjectType, just as an unfit owner does.
Acad::ErrorStatus appendSubEntity(AcDbObject* owner, AcDbObject* sub, AcDbObjectId& subId) {
  if (auto* p = AcDb2dPolyline::cast(owner))
    if (auto* v = AcDb2dVertex::cast(sub)) return p->appendVertex(subId, v);
  if (auto* p = AcDb3dPolyline::cast(owner))
    if (auto* v = AcDb3dPolylineVertex::cast(sub)) return p->appendVertex(subId, v);
  if (auto* r = AcDbBlockReference::cast(owner))
    if (auto* a = AcDbAttribute::cast(sub)) return r->appendAttribute(subId, a);
  return Acad::eWrongObjectType;
}

// Unlike appendSubEntity, tells the two failures apart: kMismatch for a wrong sub-entity and
// kNotComplex for an owner that takes none.
Adoption adoptSubEntity(AcDbObject* owner, AcDbObject* sub) {
  if (auto* p = AcDb2dPolyline::cast(owner)) return adopt<AcDb2dPolyline, AcDb2dVertex>(p, sub);
  if (auto* p = AcDb3dPolyline::cast(owner)) return adopt<AcDb3dPolyline, AcDb3dPolylineVertex>(p, sub);
  if (auto* r = AcDbBlockReference::cast(owner)) {
    // Written out because the adopt template calls vertices(), and a block reference has its list
    // under attributes().
    auto* a = AcDbAttribute::cast(sub);
    if (!a) return Adoption::kMismatch;
    r->attributes().adopt(sub->objectId(), a);
    return Adoption::kTaken;
  }
  return Adoption::kNotComplex;
}

}  // namespace vantor::db
