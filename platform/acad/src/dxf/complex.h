#pragma once
// Complex entities in DXF: an old-style polyline is followed by its VERTEX entities,
// a block reference by its ATTRIB entities, each list closed by a SEQEND.
#include <string>
#include <string_view>
#include <vector>

#include "text_codec.h"

class AcRxClass;
class AcDbObject;

namespace vantor::dxf {

// The group-100 values of a record as filed, compared as their decoded texts.
struct SubclassMarkers {
  const TextCodec& codec;
  const std::vector<std::string_view>& raw;
  bool has(const wchar_t* name) const;
  bool empty() const { return raw.empty(); }
};

// The class of a POLYLINE or VERTEX by its subclass markers and flags (DXF shares
// one name between the 2D and 3D kinds); null for the kinds this platform keeps as proxies.
// markers: the group-100 items; flags: the group-70 value; polyline:
// the polyline whose vertices are being read (null: none).
AcRxClass* polylineClass(const SubclassMarkers& markers, int flags);
AcRxClass* vertexClass(const SubclassMarkers& markers, int flags, const AcDbObject* polyline);

}  // namespace vantor::dxf
