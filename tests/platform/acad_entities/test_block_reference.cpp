/*
 * Checks how a block reference places its block and carries its attributes. The first test files a
 * reference in model space, adds an attribute made from the block's definition, then reopens the
 * reference and reads the attribute back. The second runs a table of rotations, scales and normals
 * on references that are never added to the drawing. Both start from the block of addMarkBlock,
 * whose base point off the origin shows whether the transform subtracts it.
 */
#include "acad/arx.h"
#include "acad/dbblockref.h"
#include "acad/dbline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The block "MARK" of base point (1, 0, 0), added to db and left open for write.
AcDbBlockTableRecord* addMarkBlock(AcDbDatabase& db, AcDbObjectId& id) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForWrite), Acad::eOk);
  auto* def = new AcDbBlockTableRecord();
  EXPECT_EQ(def->setName(L"MARK"), Acad::eOk);
  EXPECT_EQ(def->setOrigin({1, 0, 0}), Acad::eOk);
  EXPECT_EQ(bt->add(id, def), Acad::eOk);
  // The table is closed here but the record is not: the caller fills it and must close it.
  bt->close();
  return def;
}

TEST(BlockReference, TransformAndAttributesInTheDrawing) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  AcDbObjectId defId;
  AcDbBlockTableRecord* def = addMarkBlock(*db, defId);
  ASSERT_EQ(def->appendAcDbEntity(new AcDbLine({1, 0, 0}, {2, 0, 0})), Acad::eOk);
  auto* tagDef = new AcDbAttributeDefinition({1, 1, 0}, L"?", L"NAME", L"Name");
  ASSERT_EQ(def->appendAcDbEntity(tagDef), Acad::eOk);
  tagDef->close();
  def->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);

  auto* ref = new AcDbBlockReference({10, 10, 0}, defId);
  ASSERT_EQ(ref->setRotation(kPi / 2), Acad::eOk);
  ASSERT_EQ(ref->setScaleFactors(AcGeScale3d(2.0)), Acad::eOk);
  AcDbObjectId refId;
  ASSERT_EQ(ms->appendAcDbEntity(refId, ref), Acad::eOk);
  // Taken after rotation and scale are set, since it has to hold both. It subtracts the base
  // point, scales, turns, then moves: (2, 0, 0) becomes (1, 0, 0), (2, 0, 0), (0, 2, 0) and at
  // last (10, 12, 0).
  const AcGeMatrix3d m = ref->blockTransform();
  EXPECT_TRUE((m * AcGePoint3d(1, 0, 0)).isEqualTo({10, 10, 0}));
  EXPECT_TRUE((m * AcGePoint3d(2, 0, 0)).isEqualTo({10, 12, 0}));

  auto* attr = new AcDbAttribute();
  ASSERT_EQ(attr->setAttributeFromBlock(tagDef, m), Acad::eOk);
  ASSERT_EQ(attr->setTextString(L"K-12"), Acad::eOk);
  AcDbObjectId attrId;
  ASSERT_EQ(ref->appendAttribute(attrId, attr), Acad::eOk);
  attr->close();
  ref->close();
  ms->close();

  AcDbBlockReference* open = nullptr;
  ASSERT_EQ(acdbOpenObject(open, refId, AcDb::kForRead), Acad::eOk);
  std::unique_ptr<AcDbObjectIterator> it(open->attributeIterator());
  int n = 0;
  for (it->start(); !it->done(); it->step(), ++n) {
    AcDbAttribute* a = nullptr;
    ASSERT_EQ(open->openAttribute(a, it->objectId(), AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(std::wstring(a->tagConst()), L"NAME");
    EXPECT_EQ(std::wstring(a->textStringConst()), L"K-12");
    // The definition's (1, 1, 0) is (0, 1, 0) from the base point, (0, 2, 0) scaled and (-2, 0, 0)
    // turned, which from (10, 10, 0) gives (8, 10, 0).
    EXPECT_TRUE(a->position().isEqualTo({8, 10, 0}));
    EXPECT_EQ(a->ownerId(), refId);
    a->close();
  }
  // Without this count an empty iterator would skip the checks in the loop and pass.
  EXPECT_EQ(n, 1);
  open->close();
  // Cleared while db is still alive, so that the host keeps no pointer to a freed database.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

// Where a reference puts a point of its block (base point (1, 0, 0)) at
// national-grid coordinates: turned and scaled, mirrored, and in the plane of
// its normal, seen from below or a hair off level.
TEST(BlockReference, PlacesItsBlockTurnedScaledMirroredAndInItsPlane) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  AcDbObjectId defId;
  // The block stays empty, as the transform needs no more of it than its base point.
  addMarkBlock(*db, defId)->close();
  struct Case {
    const char* what;
    double rotation;
    AcGeScale3d scale;
    AcGeVector3d normal;
    AcGeVector3d placed;  // of the block's point (2, 1, 0.5), from the position
  };
  // Less the base point, the tested point is (1, 1, 0.5). Seen from below, the plane's x axis is
  // (-1, 0, 0) and its y axis stays (0, 1, 0), which gives (-1, 1, -0.5).
  const Case cases[] = {
      {"turned and scaled", kPi / 2, AcGeScale3d(2.0), AcGeVector3d::kZAxis, {-2, 2, 1}},
      {"mirrored", 0, AcGeScale3d(-1, 1, 1), AcGeVector3d::kZAxis, {-1, 1, 0.5}},
      {"seen from below", 0, AcGeScale3d(1.0), -AcGeVector3d::kZAxis, {-1, 1, -0.5}},
      {"a hair off level", 0, AcGeScale3d(1.0), AcGeVector3d(0, 1e-9, 1), {1, 1, 0.5}},
  };
  // Large coordinates make the last case strict: a tilt of 1e-9 applied to the position too would
  // shift z by 5600000 * 1e-9 = 0.0056, far beyond the tolerance of 1e-6.
  const AcGePoint3d at(32500000, 5600000, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AcDbBlockReference ref(at, defId);
    ASSERT_EQ(ref.setRotation(c.rotation), Acad::eOk);
    ASSERT_EQ(ref.setScaleFactors(c.scale), Acad::eOk);
    ASSERT_EQ(ref.setNormal(c.normal), Acad::eOk);
    const AcGePoint3d p = ref.blockTransform() * AcGePoint3d(2, 1, 0.5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], at[k] + c.placed[k], 1e-6) << k;
  }
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

}  // namespace
