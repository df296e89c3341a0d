#pragma once
// Complex entities in DXF: an old-style polyline is followed by its VERTEX entities,
// a block reference by its ATTRIB entities, each list closed by a SEQEND.
#include <string>
#include <vector>

#include "acad/dbobject.h"

class AcRxClass;

namespace vantor::dxf {

// True for the entities that file a sub-entity list (a polyline always, a block
// reference when it has attributes).
bool isComplex(const AcDbObject* obj);
// True for the classes that can own sub-entities (polylines, block references).
bool takesSubEntities(const AcDbObject* obj);
// The live sub-entities of a complex entity, in order.
std::vector<AcDbObjectId> subEntities(const AcDbObject* obj);

enum class Adoption { kTaken, kNotComplex, kMismatch };
// Appends sub (not in a drawing) as the next vertex or attribute of owner, which is
// open for write; sub then stays open for the caller to close.
Acad::ErrorStatus appendSubEntity(AcDbObject* owner, AcDbObject* sub, AcDbObjectId& subId);
// Makes sub (read from a file) the next vertex or attribute of owner.
Adoption adoptSubEntity(AcDbObject* owner, AcDbObject* sub);

// The class of a POLYLINE or VERTEX by its subclass markers and flags (DXF shares
// one name between the 2D and 3D kinds); null for the kinds this platform keeps as proxies.
// markers: the texts of the group-100 items; flags: the group-70 value.
AcRxClass* polylineClass(const std::vector<std::wstring>& markers, int flags);
AcRxClass* vertexClass(const std::vector<std::wstring>& markers, int flags);

}  // namespace vantor::dxf
