/*
 * Checks hatches against areas, line counts and points worked out by hand. Loops reach a hatch in
 * three ways: as vertices with bulges, as the id of a polyline in the drawing, and as edges read
 * from a DXF file; getArea and getLoopAt then show what was made of them. Predefined patterns come
 * from a pattern file found through the support path, which is state shared by the whole process:
 * the fixture holds a TestSupportPath for each test, and two tests go on to set the path
 * themselves. One test also sets the working database and has to clear it before its own database
 * is destroyed.
 */
#include "encoded_text.h"
#include "entity_drawing_fixture.h"

#include "acad/arx.h"
#include "acad/dbhatch.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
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
  // The rectangle gives 10 * 4 = 40. The bulges of 1 at indexes 1 and 3 turn the two sides of
  // length 4 into half circles of radius 2, each 2 pi, about 52.566 in all.
  EXPECT_NEAR(area, 40 + 4 * kPi, 1e-9);
  Adesk::Int32 type = 0;
  AcGePoint2dArray v;
  AcGeDoubleArray b;
  ASSERT_EQ(hatch.getLoopAt(0, type, v, b), Acad::eOk);
  EXPECT_EQ(v.length(), 4);  // the closing vertex is the first one
  // A round hole: two half circles.
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kDefault, points({{4, 2}, {6, 2}}), doubles({1, 1})), Acad::eOk);
  ASSERT_EQ(hatch.getArea(area), Acad::eOk);
  // Both loops run counter-clockwise, so adding signed areas would give 40 + 5 pi. The inner loop
  // has to count as a hole because it lies inside the other, although its type is merely kDefault.
  EXPECT_NEAR(area, 40 + 4 * kPi - kPi, 1e-9);
  ASSERT_EQ(hatch.evaluateHatch(false), Acad::eOk);
  // A solid fill has no pattern lines, even after it has been evaluated.
  EXPECT_EQ(hatch.numHatchLines(), 0);
}

TEST_F(HatchTest, PredefinedPatternsComeFromThePatternFile) {
  AcDbHatch hatch;
  // An unknown name is refused, while the next line shows that a name in lower case is found.
  EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"NOSUCH"), Acad::eInvalidInput);
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"ansi31"), Acad::eOk);
  ASSERT_EQ(hatch.setPatternAngle(-kPi / 12), Acad::eOk);
  ASSERT_EQ(hatch.setPatternScale(8.0), Acad::eOk);
  ASSERT_EQ(hatch.numPatternDefinitions(), 1);
  double angle, bx, by, ox, oy;
  AcGeDoubleArray dashes;
  ASSERT_EQ(hatch.getPatternDefinitionAt(0, angle, bx, by, ox, oy, dashes), Acad::eOk);
  // The definition is returned with the angle and scale of the hatch already applied: 45 degrees
  // less 15 gives 30.
  EXPECT_NEAR(angle, kPi / 4 - kPi / 12, 1e-12);
  // The offset from one line to the next turns with the pattern, so its length is compared and not
  // its parts.
  EXPECT_NEAR(std::hypot(ox, oy), 1.0, 1e-12);  // 0.125 scaled by 8

  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), AcGeDoubleArray()),
            Acad::eOk);
  ASSERT_EQ(hatch.evaluateHatch(), Acad::eOk);
  // Lines 1 apart across a 10 by 10 square at 30 degrees: the square's extent across them over 1.
  const double across = 10 * (std::cos(kPi / 6) + std::sin(kPi / 6));
  // The extent is 10 * (0.866 + 0.5), about 13.66, so 13 or 14 lines fit depending on where the
  // first one falls; the tolerance of 1 allows both. The square is convex, so each line crosses it
  // in a single piece.
  EXPECT_NEAR(hatch.numHatchLines(), across, 1.0);
  for (int i = 0; i < hatch.numHatchLines(); ++i) {
    AcGePoint2d s, e;
    hatch.getHatchLineDataAt(i, s, e);
    // Both ends have to lie in the square: the lines are clipped to the loop, not just chosen by
    // it.
    for (const AcGePoint2d& p : {s, e}) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_LE(p.x, 10 + 1e-9);
      EXPECT_GE(p.y, -1e-9);
      EXPECT_LE(p.y, 10 + 1e-9);
    }
  }
  // With an empty path even a standard name has to fail, although a pattern was read earlier in
  // this test.
  vantor::host::setSupportPath({});
  EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"NET"), Acad::eInvalidInput);
}

// A pattern file saved with a byte-order mark gives its patterns, the first
// one too (the mark stands before its header).
TEST_F(HatchTest, APatternFileIsReadInTheEncodingOfItsMark) {
  const std::filesystem::path dir = vantor::test::outputDir();
  for (const vantor::test::EncodedText& encoded :
       vantor::test::markedEncodings("*FIRST, first\r\n45, 0,0, 0,.125\r\n*SECOND\r\n0, 0,0, 0,1\r\n")) {
    SCOPED_TRACE(encoded.encoding);
    // The file is rewritten for each encoding, and the temporary stream closes it before the
    // pattern is looked up.
    std::ofstream(dir / "Acad.pat", std::ios::binary | std::ios::trunc) << encoded.bytes;
    vantor::host::setSupportPath({dir});
    AcDbHatch hatch;
    EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"FIRST"), Acad::eOk);
    EXPECT_EQ(hatch.setPattern(AcDbHatch::kPreDefined, L"SECOND"), Acad::eOk);
    // Setting SECOND replaces the line of FIRST; two definitions here would mean that the patterns
    // add up.
    EXPECT_EQ(hatch.numPatternDefinitions(), 1);
  }
}

TEST_F(HatchTest, LoopOfAClosedPolylineInTheDrawing) {
  auto db = std::make_unique<AcDbDatabase>();
  acdbHostApplicationServices()->setWorkingDatabase(db.get());
  auto* pl = new AcDbPolyline();
  pl->addVertexAt(0, {0, 0}, 0, -1, -1);
  // The bulge of 1 makes the right side, from (10, 0) to (10, 10), a half circle of radius 5 that
  // swells outwards. The widths of -1 leave the segments without a width of their own.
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
  // Appended, the polyline belongs to the database and is closed, not deleted. Closing it also
  // lets appendLoop reach it through its id.
  pl->close();

  auto* hatch = new AcDbHatch();
  AcDbObjectIdArray ids;
  ids.append(plId);
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, ids), Acad::eOk);
  double area = 0;
  ASSERT_EQ(hatch->getArea(area), Acad::eOk);
  // The square gives 100 and the half circle 25 pi / 2, so about 139.27. The hatch is not yet in
  // the drawing at this point.
  EXPECT_NEAR(area, 100 + 12.5 * kPi, 1e-9);
  ASSERT_EQ(ms->appendAcDbEntity(hatch), Acad::eOk);
  hatch->close();
  ms->close();
  // The working database is a plain pointer, so it is cleared before the unique_ptr deletes the
  // database.
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
}

TEST_F(HatchTest, TransformMovesLoopsAndTurnsThePattern) {
  AcDbHatch hatch;
  ASSERT_EQ(hatch.setPattern(AcDbHatch::kUserDefined, L""), Acad::eOk);
  ASSERT_EQ(hatch.setPatternSpace(0.5), Acad::eOk);
  ASSERT_EQ(hatch.appendLoop(AcDbHatch::kExternal, points({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), AcGeDoubleArray()),
            Acad::eOk);
  // The matrix on the right acts first: scaled by 2, then turned by 90 degrees. The corner (2, 0)
  // goes to (4, 0) and on to (0, 4), the spacing from 0.5 to 1 and the area from 4 to 16.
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

// Boundaries given as edges, read from a file: a whole circle, a clockwise half circle
// closed by a line, a whole ellipse. Each encloses its area; moved (turned, mirrored,
// to national-grid coordinates) its edges move with the vertices drawn from them, as a
// save and reopen shows.
TEST_F(HatchTest, EdgeBoundariesEncloseTheirAreaAndMoveWithTheHatch) {
  const std::string edges[] = {
      "92\n1\n93\n1\n72\n2\n10\n10\n20\n10\n40\n5\n50\n0\n51\n360\n73\n1\n",
      "92\n1\n93\n2\n72\n2\n10\n30\n20\n0\n40\n2\n50\n0\n51\n180\n73\n0\n"
      "72\n1\n10\n28\n20\n0\n11\n32\n21\n0\n",
      "92\n1\n93\n1\n72\n3\n10\n50\n20\n0\n11\n6\n21\n0\n40\n0.5\n50\n0\n51\n360\n73\n1\n",
  };
  // In the order of the loops above: radius 5 gives 25 pi, half a circle of radius 2 gives 2 pi,
  // and the ellipse with half axes 6 and 6 * 0.5 = 3 gives 18 pi.
  const double areas[] = {25 * kPi, 2 * kPi, 18 * kPi};
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (const std::string& loop : edges)
    text += "0\nHATCH\n100\nAcDbEntity\n8\n0\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n" +
            loop + "97\n0\n75\n0\n76\n1\n98\n0\n";
  text += "0\nENDSEC\n0\nEOF\n";
  const auto file = vantor::test::outputDir() / "hatch_edges.dxf";
  std::ofstream(file) << text;
  // Returns the hatches still open for writing, in the order of model space; the caller has to
  // close each one. Entities of another class fail to open as a hatch and are passed over.
  const auto hatches = [](AcDbDatabase& db) {
    std::vector<AcDbHatch*> out;
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    for (AcDbObjectId id : ms->entityIds()) {
      AcDbHatch* h = nullptr;
      if (acdbOpenObject(h, id, AcDb::kForWrite) == Acad::eOk) out.push_back(h);
    }
    ms->close();
    return out;
  };
  AcDbDatabase db(false);
  ASSERT_EQ(db.dxfIn(file.wstring().c_str()), Acad::eOk) << db.lastDxfError();
  AcGeMatrix3d mirror;
  // A new matrix is the identity, so this one change mirrors x. In the product below the mirror
  // acts first, then the turn, then the shift.
  mirror(0, 0) = -1.0;
  const AcGeMatrix3d move = AcGeMatrix3d::translation({32500000.0, 5600000.0, 0.0}) *
                            AcGeMatrix3d::rotation(0.3, AcGeVector3d::kZAxis) * mirror;
  std::vector<std::vector<AcGePoint2d>> moved;
  auto opened = hatches(db);
  ASSERT_EQ(opened.size(), 3u);
  for (size_t k = 0; k < opened.size(); ++k) {
    double area = 0;
    ASSERT_EQ(opened[k]->getArea(area), Acad::eOk);
    // The tolerance is relative, 0.2 percent of the area: about 0.157 for the circle's 78.54.
    EXPECT_NEAR(area, areas[k], areas[k] * 2e-3) << k;
    ASSERT_EQ(opened[k]->transformBy(move), Acad::eOk);
    Adesk::Int32 type;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    ASSERT_EQ(opened[k]->getLoopAt(0, type, v, b), Acad::eOk);
    // This name hides the helper points() inside the loop. The reference holds until the next
    // emplace_back, which comes in the next round.
    auto& points = moved.emplace_back();
    for (int i = 0; i < v.length(); ++i) points.push_back(v[i]);
    opened[k]->close();
  }
  const auto saved = vantor::test::outputDir() / "hatch_edges_saved.dxf";
  ASSERT_EQ(db.dxfOut(saved.wstring().c_str()), Acad::eOk);
  AcDbDatabase again(false);
  ASSERT_EQ(again.dxfIn(saved.wstring().c_str()), Acad::eOk) << again.lastDxfError();
  auto reopened = hatches(again);
  ASSERT_EQ(reopened.size(), 3u);
  for (size_t k = 0; k < reopened.size(); ++k) {
    Adesk::Int32 type;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    ASSERT_EQ(reopened[k]->getLoopAt(0, type, v, b), Acad::eOk);
    // The sizes have to agree before the vertices are compared by index. Near 32500000
    // neighbouring doubles are about 4e-9 apart, so 1e-6 leaves room for rounding but not for a
    // file written with too few digits.
    ASSERT_EQ(size_t(v.length()), moved[k].size()) << k;
    for (int i = 0; i < v.length(); ++i) EXPECT_LT(v[i].distanceTo(moved[k][size_t(i)]), 1e-6) << k << " " << i;
    reopened[k]->close();
  }
}

}  // namespace
