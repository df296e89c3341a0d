#include "geolib_fixture.h"

#include <acad/hostsession.h>
#include <civ_lib.h>
#include <civil/aecc_alignments.h>
#include <civil/civil_layer.h>
#include <win/atlcom.h>

namespace {

CComVariant PointVariant(double x, double y) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
  double xyz[3] = {x, y, 0.0};
  for (LONG i = 0; i < 3; ++i) SafeArrayPutElement(array, &i, &xyz[i]);
  CComVariant v;
  v.vt = VT_ARRAY | VT_R8;
  v.parray = array;
  return v;
}

// A drawing with the civil layer running; each test checks that the library
// gave back every connection use and automation object it took.
class AlignmentPoly : public ::testing::Test {
protected:
  void SetUp() override {
    vantor::host::resetSession();
    vantor::host::newDrawing();
    vantor::civil::startCivilLayer();
    live_ = vantor::civil::liveAutomationObjects();
  }
  void TearDown() override {
    EXPECT_EQ(kelua_c3d_releaseAeccObject(), 0) << "a connection use was left over";
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), live_) << "references not balanced";
    vantor::civil::stopCivilLayer();
    vantor::host::resetSession();
  }

  // East 100, north 300, east 200: a left arc of 30 at the first corner and a
  // right spiral (40) - arc (80) - spiral (100) at the second.
  AcDbObjectId BendAlignment() {
    IAeccDocument* document = nullptr;
    EXPECT_EQ(kelua_c3d_getAeccObject(&document, nullptr), 1);
    CComPtr<IAeccAlignments> alignments;
    document->get_AlignmentsSiteless(&alignments);
    CComVariant none;
    CComPtr<IAeccAlignment> a;
    EXPECT_EQ(alignments->Add(CComBSTR(L"Bend"), CComBSTR(L"0"), none, none, &a), S_OK);
    CComPtr<IAeccAlignmentEntities> items;
    a->get_Entities(&items);
    auto line = [&](double x1, double y1, double x2, double y2) {
      CComPtr<IAeccAlignmentEntity> e;
      EXPECT_EQ(items->AddFixedLine(PointVariant(x1, y1), PointVariant(x2, y2), &e), S_OK);
      long id = 0;
      e->get_Id(&id);
      return id;
    };
    const long l1 = line(0, 0, 100, 0), l2 = line(100, 0, 100, 300), l3 = line(100, 300, 300, 300);
    CComPtr<IAeccAlignmentEntity> arc, sas;
    EXPECT_EQ(items->AddFreeArc(l1, l2, 1, 30, VARIANT_FALSE, 1, &arc), S_OK);
    EXPECT_EQ(items->AddFreeSpiralArcSpiral(l2, l3, 40, 80, 100, VARIANT_FALSE, 1, &sas), S_OK);
    LONG_PTR id = 0;
    a->get_ObjectID(&id);
    a.Release();
    kelua_c3d_releaseAeccObject();
    AcDbObjectId objectId;
    objectId.setFromOldId(id);
    return objectId;
  }

  long live_ = 0;
};

TEST_F(AlignmentPoly, SpiralsComeOutAsArcChainsAlongTheAlignment) {
  const AcDbObjectId id = BendAlignment();
  AcDbEntity* alignment = nullptr;
  ASSERT_EQ(acdbOpenObject(alignment, id, AcDb::kForRead), Acad::eOk);
  AcDbPolyline* out = nullptr;
  EXPECT_EQ(TR_CreatePoly(alignment, &out), 0);
  std::unique_ptr<AcDbPolyline> poly(out);
  ASSERT_NE(out, nullptr);
  EXPECT_TRUE(out->objectId().isNull());

  auto* curve = AcDbCurve::cast(alignment);
  AcGePoint3d start, end, polyEnd;
  curve->getStartPoint(start);
  curve->getEndPoint(end);
  out->getEndPoint(polyEnd);
  AcGePoint2d first;
  out->getPointAt(0, first);
  EXPECT_NEAR(first.x, start.x, 1e-9);
  EXPECT_NEAR(first.y, start.y, 1e-9);
  EXPECT_NEAR(polyEnd.x, end.x, 1e-6);
  EXPECT_NEAR(polyEnd.y, end.y, 1e-6);
  // Two arcs of the spiral chains per 4 to 5 m: far more vertices than elements.
  EXPECT_GT(out->numVerts(), 30u);

  // The polyline follows the alignment within a few millimetres everywhere
  // (a bulge of the wrong sign or size misses by metres).
  double length = 0.0;
  out->getDistAtPoint(polyEnd, length);
  for (double s = 0.0; s <= length; s += 2.5) {
    AcGePoint3d p, onAlignment;
    ASSERT_EQ(out->getPointAtDist(s, p), Acad::eOk);
    ASSERT_EQ(curve->getClosestPointTo(p, onAlignment), Acad::eOk);
    EXPECT_LT(p.distanceTo(onAlignment), 5e-3) << "at " << s;
  }
  alignment->close();
}

TEST_F(AlignmentPoly, FailsWithoutConnectionOrOutsideADrawing) {
  const AcDbObjectId id = BendAlignment();
  AcDbEntity* alignment = nullptr;
  ASSERT_EQ(acdbOpenObject(alignment, id, AcDb::kForRead), Acad::eOk);
  // A copy outside the drawing has no automation object.
  std::unique_ptr<AcDbEntity> loose(AcDbEntity::cast(alignment->clone()));
  ASSERT_NE(loose, nullptr);
  AcDbPolyline marker;
  AcDbPolyline* out = &marker;
  EXPECT_EQ(TR_CreatePoly(loose.get(), &out), 3);
  EXPECT_EQ(out, nullptr);

  vantor::civil::stopCivilLayer();
  out = &marker;
  EXPECT_EQ(TR_CreatePoly(alignment, &out), 3);
  EXPECT_EQ(out, nullptr);
  alignment->close();
  vantor::civil::startCivilLayer();
}

// A failed take (here: the land module is not loaded) must not give back the
// use another caller holds, nor release the document that caller works with.
TEST_F(AlignmentPoly, FailedTakeLeavesAnotherCallersUse) {
  const AcDbObjectId id = BendAlignment();
  IAeccDocument* held = nullptr;
  ASSERT_EQ(kelua_c3d_getAeccObject(&held, nullptr), 1);
  AcDbEntity* alignment = nullptr;
  ASSERT_EQ(acdbOpenObject(alignment, id, AcDb::kForRead), Acad::eOk);

  vantor::civil::stopCivilLayer();
  AcDbPolyline* out = nullptr;
  EXPECT_EQ(TR_CreatePoly(alignment, &out), 3);
  EXPECT_EQ(out, nullptr);
  alignment->close();
  vantor::civil::startCivilLayer();

  IAeccDocument* still = nullptr;
  ASSERT_EQ(kelua_c3d_aeccObject(&still, nullptr), 1) << "the document was released under the caller";
  EXPECT_EQ(still, held);
  CComPtr<IAeccAlignments> alignments;
  EXPECT_EQ(held->get_AlignmentsSiteless(&alignments), S_OK);
  alignments.Release();
  EXPECT_EQ(kelua_c3d_releaseAeccObject(), 1) << "the caller's use was given back by someone else";
}

}  // namespace
