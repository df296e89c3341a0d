// A template drawing inserted into the working drawing as a block and
// referenced at the origin of model space.
#include "TR_Geolib.h"

#include <acad/acedads.h>
#include <acad/dbblockref.h>

#include <memory>

int TR_InsertDWT(CString file) {
  AcDbDatabase* working = acdbHostApplicationServices()->workingDatabase();
  if (working == nullptr) return 3;
  // The side database goes away on every path.
  auto side = std::make_unique<AcDbDatabase>(false, true);
  ACHAR found[4096] = {0};
  if (acedFindFile(file, found, sizeof found / sizeof found[0]) != RTNORM) return 1;
  if (side->readDwgFile(found, _SH_DENYWR, false, nullptr) != Acad::eOk) return 2;
  AcDbObjectId blockId;
  if (working->insert(blockId, file, side.get(), true) != Acad::eOk) return 3;
  auto reference = std::make_unique<AcDbBlockReference>(AcGePoint3d(0, 0, 0), blockId);
  AcDbObjectId id;
  if (TR_addToModelSpace(id, reference.get()) != Acad::eOk) return 4;
  reference.release()->close();
  return 0;
}
