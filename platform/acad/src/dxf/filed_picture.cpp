#include "acad/filed_kinds.h"

#include <string>

#include "../db/internal.h"
#include "acad/dbproxy.h"
#include "acad/dbsymtb.h"
#include "acad/gemat3d.h"

namespace vantor::db {

FiledPicture filedPicture(const AcDbEntity* entity) {
  FiledPicture picture;
  const auto* filed = AcDbProxyEntity::cast(entity);
  AcDbDatabase* db = filed ? filed->database() : nullptr;
  const std::wstring_view kind = filed ? filed->originalDxfName() : L"";
  const bool dimension = kind.find(L"DIMENSION") != std::wstring_view::npos;
  if (!db || (!dimension && kind != L"ACAD_TABLE")) return picture;
  const int placed = dimension ? 12 : 10;
  std::wstring name;
  AcGeVector3d at, normal(0, 0, 1);
  const auto& items = filed->rawItems;
  // A point's coordinates follow its x as code + 10 and + 20.
  const auto point = [&](size_t i, AcGeVector3d& p) {
    for (unsigned k = 0; k < 3 && i + k < items.size() && items[i + k].first == items[i].first + 10 * int(k); ++k)
      parseDoubleW(items[i + k].second, p[k]);
  };
  for (size_t i = 0; i < items.size() && items[i].first < 1000; ++i) {
    const int code = items[i].first;
    if (code == 2 && name.empty()) name = items[i].second;
    if (code == placed && !picture.shiftFiled) {
      point(i, at);
      picture.shiftFiled = true;
    } else if (code == 210) {
      point(i, normal);
    }
  }
  if (name.empty()) return picture;
  if (auto* table = peek<AcDbBlockTable>(db->blockTableId())) picture.block = table->findRecord(name);
  // A layout's block is no picture: drawing it would draw the drawing into itself.
  if (const auto* record = peek<AcDbBlockTableRecord>(picture.block); record && record->isLayout())
    picture.block = AcDbObjectId();
  if (normal.isZeroLength()) normal = AcGeVector3d(0, 0, 1);
  // A table's insertion point is a world point, as its moves take it.
  picture.shift = dimension ? AcGeMatrix3d::planeToWorld(normal.normal()) * at : at;
  return picture;
}

}  // namespace vantor::db
