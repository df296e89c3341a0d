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

// The picture of an entity kept as filed that its writer drew into a block of
// its own (group 2), which readers draw in its place: a dimension's
// (DIMENSION, ARC_DIMENSION, LARGE_RADIAL_DIMENSION) shifted by the world
// vector of its block's insertion point (group 12, in the dimension's
// plane) where one is filed, a table's (ACAD_TABLE) by its insertion point
// (group 10). No block for other entities and for a block the drawing does
// not hold.
struct FiledPicture {
  AcDbObjectId block;
  AcGeVector3d shift;
  bool shiftFiled = false;
};
FiledPicture filedPicture(const AcDbEntity* entity);

}  // namespace vantor::db
