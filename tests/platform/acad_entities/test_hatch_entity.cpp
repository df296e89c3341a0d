#include "entity_drawing_fixture.h"

#include "acad/arx.h"
#include "acad/dbhatch.h"
#include "acad/dbpolyline.h"
#include "acad/hostsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr double kPi = 3.14159265358979323846;

class HatchTest : public ::testing::Test {
 protected:
  TestSupportPath supportPath;
};

AcGePoint2dArray points(std::initializer_list<AcGePoint2d> pts) {
  AcGePoint2dArray a;
  for (const AcGePoint2d& p : pts) a.append(p);
  return a;
}

AcGeDoubleArray doubles(std::initializer_list<double> v) {
  AcGeDoubleArray a;
  for (double d : v) a.append(d);
  return a;
}

// The loop shapes that the island and slope builders pass: a repeated closing vertex, arcs.
TEST_F(HatchTest, SolidHatchAreaOfLoopsWithArcs) {
  AcDbHatch hatch;
  ASSERT_EQ(hatch.setNormal({0, 0, 1}), Acad::eOk);
  ASSERT_EQ(hatch.setElevation(0.0), Acad::eOk);
  ASSERT_EQ(hatch.setAssociative(false), Acad::eOk);
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"SOLID"), Acad::eOk);
  ASSERT_EQ(hatch.setHatchStyle(AcDbHatch::kNormal), Acad::eOk);
  EXPECT_TRUE(hatch.isSolidFill());
  // A stadium: straight sides, half circles of radius 2 at both ends.
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, points({{0, 0}, {10, 0}, {10, 4}, {0, 4}, {0, 0}}),
                             doubles({0, 1, 0, 1, 0})),
            Acad::eOk);
  double area = 0;
  ASSERT_EQ(hatch.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 40 + 4 * kPi, 1e-9);
  Adesk::Int32 type = 0;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  ASSERT_EQ(hatch.getLoopAt(0, type, v, b), Acad::eOk);
  EXPECT_EQ(v.length(), 4);  // the closing vertex is the first one
  // A round hole: two half circles.
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, points({{4, 2}, {6, 2}}), doubles({1, 1})), Acad::eOk);
  ASSERT_EQ(hatch.getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 40 + 4 * kPi - kPi, 1e-9);
  ASSERT_EQ(hatch.evaluateHatch(false), Acad::eOk);
  EXPECT_EQ(hatch.numHatchLines(), 0);
}

TEST_F(HatchTest, PredefinedPatternsComeFromThePatternFile) {
  AcDbHatch hatch;
  EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"NOSUCH"), Acad::eInvalidInput);
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"ansi31"), Acad::eOk);
  ASSERT_EQ(hatch.setPatternAngle(-kPi / 12), Acad::eOk);
  ASSERT_EQ(hatch.setPatternScale(8.0), Acad::eOk);
  ASSERT_EQ(hatch.numPatternDefinitions(), 1);
  double angle, bx, by, ox, oy;
  AcGeDoubleArray dashes;
  ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, bx, by, ox, oy, dashes), Acad::eOk);
  EXPECT_NEAR(angle, kPi / 4 - kPi / 12, 1e-12);
  EXPECT_NEAR(std::hypot(ox, oy), 1.0, 1e-12);  // 0.125 scaled by 8

  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), AcGeDoubleArray()),
            Acad::eOk);
  ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
  // Lines 1 apart across a 10 by 10 square at 30 degrees: the square's extent across them over 1.
  const double across = 10 * (std::cos(kPi / 6) + std::sin(kPi / 6));
  EXPECT_NEAR(hatch.numHatchLines(), across, 1.0);
  for (int i = 0; i < hatch.numHatchLines(); ++i) {
    AcGePoint2d s, e;
    hatch.getHatchLineDataAt(i, s, e);
    for (const AcGePoint2d& p : {s, e}) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_LE(p.x, 10 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      EXPECT_LE(p.y, 10 + 1e-9);
    }
  }
  vantor::host::setSupportPath({});
  EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"NET"), Acad::eInvalidInput);
}

TEST_F(HatchTest, LoopOfAClosedPolylineInTheDrawing) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  auto* pl = new AcDbPolyline();
  pl->addVertexAt(0, {0, 0}, 0, -1, -1);
  pl->addVertexAt(1, {10, 0}, 1, -1, -1);
  pl->addVertexAt(2, {10, 10}, 0, -1, -1);
  pl->addVertexAt(3, {0, 10}, 0, -1, -1);
  pl->setClosed(true);
  AcDbBlockTable* bt = nullptr;
  ASSERT_EQ(db->getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(bt->getAt(ACDB_MODEL_SPACE, ms, AcDb::kForWrite), Acad::eOk);
  bt->close();
  AcDbObjectId plId;
  ASSERT_EQ(ms->appendAcDbEntity(plId, pl), Acad::eOk);
  pl->close();

  auto* hatch = new AcDbHatch();
  AcDbObjectIdArray ids;
  ids.append(plId);
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, ids), Acad::eOk);
  double area = 0;
  ASSERT_EQ(hatch->getArea(area), Acad::eOk);
  EXPECT_NEAR(area, 100 + 12.5 * kPi, 1e-9);
  ASSERT_EQ(ms->appendAcDbEntity(hatch), Acad::eOk);
  hatch->close();
  ms->close();
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST_F(HatchTest, TransformMovesLoopsAndTurnsThePattern) {
  AcDbHatch hatch;
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kUserDefined, L""), Acad::eOk);
  ASSERT_EQ(hatch.setPatternSpace(0.5), Acad::eOk);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, points({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), AcGeDoubleArray()),
            Acad::eOk);
  ASSERT_EQ(hatch.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) *
                              AcGeMatrix3d::scaling(2.0)),
            Acad::eOk);
  EXPECT_NEAR(hatch.patternAngle(), kPi / 2, 1e-12);
  EXPECT_NEAR(hatch.patternSpace(), 1.0, 1e-12);
  double area = 0;
  hatch.getArea(area);
  EXPECT_NEAR(area, 16.0, 1e-9);
  Adesk::Int32 type;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  hatch.getLoopAt(0, type, v, b);
  EXPECT_TRUE(v[1].isEqualTo({0, 4}));
}

}  // namespace
