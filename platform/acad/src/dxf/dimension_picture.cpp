/*
 * Finds the block that shows a dimension kept as filed, and where it is drawn. One pass over the
 * raw groups collects the block's name, the point in 12 and the normal in 210; the name is then
 * looked up and the point turned from the entity's plane into the world.
 */
#include "acad/filed_kinds.h"

#include <string>

#include "../db/internal.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/gemat3d.h"

namespace vantor::db {

DimensionPicture dimensionPicture(const AcDbEntity* entity) {
  DimensionPicture picture;
  const auto* filed = AcDbProxyEntity::cast(entity);
  AcDbDatabase* db = filed ? filed->database() : nullptr;
  if (!db || std::wstring_view(filed->originalDxfName()).find(L"DIMENSION") == std::wstring_view::npos)
    return picture;
  std::wstring name;
  AcGeVector3d at, normal(0, 0, 1);
  const auto& items = filed->rawItems;
  // A point's coordinates follow its x as code + 10 and + 20.
  const auto point = [&](size_t i, AcGeVector3d& p) {
    for (unsigned k = 0; k < 3 && i + k < items.size() && items[i + k].first == items[i].first + 10 * int(k); ++k)
      parseDoubleW(items[i + k].second, p[k]);
  };
  // Codes from 1000 on are extended data, whose values must not be taken for the dimension's own.
  for (size_t i = 0; i < items.size() && items[i].first < 1000; ++i) {
    const int code = items[i].first;
    if (code == 2 && name.empty()) name = items[i].second;
    if (code == 12) {
      point(i, at);
      picture.shiftFiled = true;
    } else if (code == 210) {
      point(i, normal);
    }
  }
  if (name.empty()) return picture;
  if (auto* table = peek<AcDbBlockTable>(db->blockTableId())) picture.block = table->findRecord(name);
  // A zero vector has no direction to normalise. With the default Z normal, plane and world
  // coincide and the shift equals the filed point.
  if (normal.isZeroLength()) normal = AcGeVector3d(0, 0, 1);
  picture.shift = AcGeMatrix3d::planeToWorld(normal.normal()) * at;
  return picture;
}

}  // namespace vantor::db
