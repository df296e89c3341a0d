/*
 * Checks what entities take over on entering a drawing and how their setters and getters treat
 * ordinary, boundary and refused values. Tests that need layers, styles or model space run on the
 * fixture's database; the others use entities that belong to no database. A refused setter is
 * usually followed by a read, to show that the old value stayed.
 */
#include <numbers>

#include "db_fixture.h"

namespace {

TEST_F(DbTest, SetLayerByNameFailsForMissingLayerAndLeavesEntityUnchanged) {
  addLayer(L"ROAD", 3);
  // The line is in no database yet, so its layer name is looked up in the working database that
  // SetUp installed.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  EXPECT_EQ(line->setLayer(L"MISSING"), Acad::eKeyNotFound);
  EXPECT_EQ(line->setLayer(L"road"), Acad::eOk);
  AcDbObjectId id = addToModelSpace(line);
  AcDbEntity* ent = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(ent->setLayer(L"NOPE"), Acad::eKeyNotFound);
  // Returns a string the caller must free. It reads ROAD although the layer was set as road,
  // because the name comes from the layer record.
  ACHAR* name = ent->layer();
  EXPECT_STREQ(name, L"ROAD");
  acutDelString(name);
  ent->close();
}

TEST_F(DbTest, AppendGivesDefaultsAndKeepsWhatWasSet) {
  auto* plain = new AcDbLine();
  auto* coloured = new AcDbLine();
  coloured->setColorIndex(253);
  AcDbObjectId a = addToModelSpace(plain), b = addToModelSpace(coloured);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, a, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->layerId(), db->layerZero());
  // 256 is the index for ByLayer, the colour of an entity that was given none; the second line
  // keeps its 253.
  EXPECT_EQ(e->colorIndex(), 256);
  EXPECT_EQ(e->linetypeId(), db->byLayerLinetype());
  EXPECT_EQ(e->ownerId(), db->modelSpaceId());
  e->close();
  ASSERT_EQ(acdbOpenAcDbEntity(e, b, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(e->colorIndex(), 253);
  e->close();
  auto* text = new AcDbText(AcGePoint3d(1, 2, 0), L"T");
  AcDbObjectId t = addToModelSpace(text);
  AcDbText* tx = nullptr;
  ASSERT_EQ(acdbOpenObject(tx, t, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(tx->textStyle(), db->textstyle());
  tx->close();
}

TEST(Colours, IndexAndRgb) {
  struct Case {
    int index;
    Adesk::UInt32 rgb;
  };
  // Odd indices are the colour before them mixed halfway with white: 20 has green 0x3F (63), and
  // (63 + 255) / 2 = 159 gives the 0x9F of 21.
  for (const Case& c : {Case{1, 0xFF0000}, Case{3, 0x00FF00}, Case{5, 0x0000FF}, Case{7, 0xFFFFFF},
                        Case{8, 0x808080}, Case{10, 0xFF0000}, Case{11, 0xFF7F7F}, Case{12, 0xA50000},
                        Case{20, 0xFF3F00}, Case{21, 0xFF9F7F}, Case{250, 0x333333}, Case{255, 0xFFFFFF}})
    EXPECT_EQ(AcCmEntityColor::lookUpRGB(Adesk::UInt8(c.index)), c.rgb) << c.index;
  AcCmColor c;
  EXPECT_TRUE(c.isByLayer());
  EXPECT_EQ(c.colorIndex(), 256);
  c.setColorIndex(0);
  EXPECT_TRUE(c.isByBlock());
  c.setColorIndex(4);
  EXPECT_EQ(c.red(), 0);
  EXPECT_EQ(c.green(), 255);
  EXPECT_EQ(c.blue(), 255);
  AcDbLine line;
  // 256 is the highest index accepted here, so 257 is refused and the line stays ByLayer.
  EXPECT_EQ(line.setColorIndex(257), Acad::eInvalidInput);
  EXPECT_EQ(line.colorIndex(), 256);
}

TEST(Polyline, VerticesBulgesAndWidths) {
  // The 4 only reserves room; the polyline still starts without vertices.
  AcDbPolyline pl(4);
  EXPECT_EQ(pl.numVerts(), 0u);
  ASSERT_EQ(pl.addVertexAt(0, AcGePoint2d(0, 0)), Acad::eOk);
  ASSERT_EQ(pl.addVertexAt(1, AcGePoint2d(10, 0), 0.5), Acad::eOk);
  // Moves (10, 0) from index 1 to 2 together with its bulge, which is why 0.5 is read at 2 below.
  ASSERT_EQ(pl.addVertexAt(1, AcGePoint2d(5, 5)), Acad::eOk);  // inserted in between
  // With three vertices, index 3 would append; 5 would leave a gap and is refused.
  EXPECT_EQ(pl.addVertexAt(5, AcGePoint2d(1, 1)), Acad::eInvalidIndex);
  AcGePoint2d p;
  ASSERT_EQ(pl.getPointAt(1, p), Acad::eOk);
  EXPECT_EQ(p, AcGePoint2d(5, 5));
  double b = 0;
  ASSERT_EQ(pl.getBulgeAt(2, b), Acad::eOk);
  EXPECT_EQ(b, 0.5);
  EXPECT_EQ(pl.getBulgeAt(3, b), Acad::eInvalidIndex);
  EXPECT_FALSE(pl.hasWidth());
  EXPECT_TRUE(pl.hasBulges());

  // Starting at -1 shows that the zero read next was written by the call.
  double s = -1, e = -1;
  ASSERT_EQ(pl.getWidthsAt(0, s, e), Acad::eOk);
  EXPECT_EQ(s, 0.0);
  ASSERT_EQ(pl.setWidthsAt(0, 1.0, 2.0), Acad::eOk);
  // A negative end width is stored as 0, while the start width of 3 is kept.
  ASSERT_EQ(pl.addVertexAt(3, AcGePoint2d(20, 0), 0, 3.0, -1), Acad::eOk);
  ASSERT_EQ(pl.getWidthsAt(3, s, e), Acad::eOk);
  EXPECT_EQ(s, 3.0);
  EXPECT_EQ(e, 0.0);
  double w;
  // Vertex 0 runs from 1 to 2 and vertex 3 from 3 to 0, so there is no common width until
  // setConstantWidth overwrites them.
  EXPECT_EQ(pl.getConstantWidth(w), Acad::eInvalidInput);
  ASSERT_EQ(pl.setConstantWidth(0.1), Acad::eOk);
  EXPECT_EQ(pl.getConstantWidth(w), Acad::eOk);
  EXPECT_EQ(w, 0.1);

  pl.setElevation(2.5);
  AcGePoint3d p3;
  // The 3D overload adds the elevation as z to the stored 2D point.
  ASSERT_EQ(pl.getPointAt(1, p3), Acad::eOk);
  EXPECT_EQ(p3, AcGePoint3d(5, 5, 2.5));
  EXPECT_FALSE(pl.isClosed());
  pl.setClosed(true);
  EXPECT_TRUE(pl.isClosed());
}

// The rewrite pattern of the plug-ins: remove vertex 0 n times, insert n new points, remove the last.
TEST(Polyline, RemovingTheLastVertexIsRefused) {
  AcDbPolyline pl;
  for (int i = 0; i < 3; ++i) pl.addVertexAt(unsigned(i), AcGePoint2d(i, 0));
  // The third removal is refused, so the vertex that began at index 2, (2, 0), is left.
  for (int i = 0; i < 3; ++i) pl.removeVertexAt(0);
  ASSERT_EQ(pl.numVerts(), 1u);
  AcGePoint2d kept;
  pl.getPointAt(0, kept);
  EXPECT_EQ(kept, AcGePoint2d(2, 0));
  EXPECT_EQ(pl.removeVertexAt(0), Acad::eInvalidIndex);
  // Inserting at 0 and 1 pushes the kept vertex to index 2, where it can be removed now that
  // others remain.
  for (int i = 0; i < 2; ++i) pl.addVertexAt(unsigned(i), AcGePoint2d(10 + i, 1));
  EXPECT_EQ(pl.removeVertexAt(2), Acad::eOk);
  EXPECT_EQ(pl.numVerts(), 2u);
}

TEST(Arc, AnglesAreKeptInOneTurn) {
  const double pi = std::numbers::pi;
  // Angles are brought into one turn: -pi/2 + 2 pi = 1.5 pi, and 5 pi - 4 pi = pi. The end then
  // lies below the start, so the total is pi - 1.5 pi + 2 pi = 1.5 pi.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 2.0, -pi / 2, 5 * pi);
  EXPECT_DOUBLE_EQ(arc.startAngle(), 1.5 * pi);
  EXPECT_DOUBLE_EQ(arc.endAngle(), pi);
  EXPECT_DOUBLE_EQ(arc.totalAngle(), 1.5 * pi);
  EXPECT_EQ(arc.setRadius(0), Acad::eInvalidInput);
  EXPECT_EQ(arc.radius(), 2.0);
}

TEST(Text, Properties) {
  AcDbText t(AcGePoint3d(1, 2, 3), L"Km 0+100", AcDbObjectId(), 2.5, 0.25);
  EXPECT_TRUE(t.isDefaultAlignment());
  // Either mode other than the default makes the text use its alignment point, so
  // isDefaultAlignment turns false.
  t.setHorizontalMode(AcDb::kTextCenter);
  t.setVerticalMode(AcDb::kTextVertMid);
  t.setAlignmentPoint(AcGePoint3d(4, 5, 0));
  EXPECT_FALSE(t.isDefaultAlignment());
  EXPECT_EQ(t.setHeight(-1), Acad::eInvalidInput);
  EXPECT_EQ(t.height(), 2.5);
  ACHAR* s = t.textString();
  EXPECT_STREQ(s, L"Km 0+100");
  acutDelString(s);
  EXPECT_EQ(t.rotation(), 0.25);
}

TEST_F(DbTest, CurveServicesOfTheBaseAreNotApplicable) {
  AcDbPoint point(AcGePoint3d(1, 1, 0));
  AcGePoint3dArray pts;
  AcDbLine other;
  EXPECT_EQ(point.intersectWith(&other, AcDb::kOnBothOperands, pts), Acad::eNotApplicable);
  // Overrides nothing, so the calls below reach the base curve's own versions, which report
  // eNotApplicable.
  struct Bare : AcDbCurve {};
  Bare c;
  double d = 0;
  AcDbVoidPtrArray out;
  EXPECT_EQ(c.getDistAtParam(0, d), Acad::eNotApplicable);
  EXPECT_EQ(c.getOffsetCurves(1.0, out), Acad::eNotApplicable);
}

}  // namespace
