#pragma once
// Complex entities in DXF: an old-style polyline is followed by its VERTEX entities,
// a block reference by its ATTRIB entities, each list closed by a SEQEND.
#include <string>
#include <vector>

class AcRxClass;
class AcDbObject;

namespace vantor::dxf {

// The class of a POLYLINE or VERTEX by its subclass markers and flags (DXF shares
// one name between the 2D and 3D kinds); null for the kinds this platform keeps as proxies.
// markers: the texts of the group-100 items; flags: the group-70 value; polyline:
// the polyline whose vertices are being read (null: none).
AcRxClass* polylineClass(const std::vector<std::wstring>& markers, int flags);
AcRxClass* vertexClass(const std::vector<std::wstring>& markers, int flags, const AcDbObject* polyline);

}  // namespace vantor::dxf
