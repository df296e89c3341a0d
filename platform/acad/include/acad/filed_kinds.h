#pragma once
// The host's own kinds among the entities the platform keeps as filed.
#include <string_view>

#include "acad/dbid.h"
#include "acad/gevec3d.h"

class AcDbEntity;

namespace vantor::db {

// True for the DXF name of one of the host's own kinds (3DFACE, ELLIPSE,
// SPLINE, ...), filed without a class entry: no application's class brings an
// entity kept as filed under it alive.
bool isHostKind(std::wstring_view dxfName);

// The picture of a dimension kept as filed (DIMENSION, ARC_DIMENSION,
// LARGE_RADIAL_DIMENSION): the block its writer drew it into (group 2), which
// readers draw in its place, shifted by the world vector of its insertion
// point (group 12, in the dimension's plane) where one is filed. No block for
// other entities and for a block the drawing does not hold.
struct DimensionPicture {
  AcDbObjectId block;
  AcGeVector3d shift;
  bool shiftFiled = false;
};
DimensionPicture dimensionPicture(const AcDbEntity* entity);

}  // namespace vantor::db
