/*
 * Drives feature lines through their COM automation interfaces and checks what comes back. The
 * fixture draws a lightweight polyline, passes its id to AddFromPolyline and reads the new line's
 * coordinates as one flat array. The tests cover creation and naming, replacing the points one at
 * a time, and the number of change notifications a sequence of calls causes. Points are addressed
 * by position rather than by index, so a call on an existing point must give its coordinates.
 */
#include "change_counter.h"
#include "civil_test_fixture.h"

#include "civil/civil_automation.h"
#include "civil/civil_fixtures.h"
#include "civil/feature_line_entity.h"

#include "acad/dbpolyline.h"

#include <cmath>
#include <functional>

using namespace vantor::civil;

namespace {

class FeatureLinesTest : public CivilTest {
 protected:
  // (0,0) -half circle-> (2,0) -> (4,0), elevation 5, on layer "FL".
  AcDbObjectId polyline(bool closed = false) {
    auto* p = new AcDbPolyline();
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. Positive
    // means counterclockwise: from (0,0) to (2,0) the arc dips through (1,-1).
    p->addVertexAt(0, AcGePoint2d(0, 0), 1.0);
    p->addVertexAt(1, AcGePoint2d(2, 0));
    p->addVertexAt(2, AcGePoint2d(4, 0));
    p->setElevation(5);
    p->setClosed(closed);
    // One test may draw several polylines, so the flag keeps the layer from being added twice. The
    // fixture is new for each test, and the flag with it.
    if (!layerMade) addLayer(L"FL");
    layerMade = true;
    p->setLayer(L"FL");
    return addToModelSpace(p);
  }
  CComPtr<IAeccFeatureLine> addFromPolyline(AcDbObjectId source) {
    CComPtr<IAeccFeatureLines> lines;
    // Writing to p directly skips AddRef, so this relies on newFeatureLines handing over a
    // reference that the smart pointer may release.
    lines.p = newFeatureLines(site);
    CComPtr<IAeccFeatureLine> line;
    EXPECT_EQ(lines->AddFromPolyline(source.asOldId(), CComVariant(), &line), S_OK);
    return line;
  }
  static std::vector<double> points(IAeccFeatureLine* line) {
    CComVariant v;
    EXPECT_EQ(line->GetPoints(1, &v), S_OK);
    return doublesOf(v);
  }
  bool layerMade = false;
};

TEST_F(FeatureLinesTest, MadeFromAPolylineWithPointsBulgesAndAFreeName) {
  CComPtr<IAeccFeatureLine> first = addFromPolyline(polyline());
  CComPtr<IAeccFeatureLine> closed = addFromPolyline(polyline(true));
  EXPECT_EQ(points(first), (std::vector<double>{0, 0, 5, 2, 0, 5, 4, 0, 5}));
  // Three vertices and the repeated start make four points of three numbers, hence 12.
  EXPECT_EQ(points(closed).size(), 12u);  // the start repeated at the end

  struct Bulge {
    double x, y;
    HRESULT result;
    double bulge;
  };
  // A bulge belongs to the segment that starts at its point. (3,0) lies on the last segment but is
  // no vertex, so asking there is refused.
  const Bulge bulges[] = {{0, 0, S_OK, 1.0}, {2, 0, S_OK, 0.0}, {4, 0, S_OK, 0.0}, {3, 0, E_INVALIDARG, 0}};
  for (const Bulge& b : bulges) {
    DoublesVariant at{b.x, b.y, 0};
    // No row expects -9, so a call that succeeds without writing a bulge is caught.
    double bulge = -9;
    EXPECT_EQ(first->GetBulgeAtPoint(at.v, &bulge), b.result) << b.x;
    if (b.result == S_OK) { EXPECT_EQ(bulge, b.bulge) << b.x; }
  }

  CComBSTR name, style, layer;
  first->get_Name(&name);
  first->get_Style(&style);
  first->get_Layer(&layer);
  EXPECT_TRUE(name == L"Feature Line 1");
  EXPECT_TRUE(style == L"Standard");
  EXPECT_TRUE(layer == L"FL");
  // The getter overwrites the pointer it is given, so the old string must be freed first or it
  // leaks.
  name.Empty();
  closed->get_Name(&name);
  EXPECT_TRUE(name == L"Feature Line 2");

  // Names are unique among all feature lines; layers must exist.
  EXPECT_EQ(closed->put_Name(CComBSTR(L"Feature Line 1")), E_INVALIDARG);
  EXPECT_EQ(closed->put_Name(CComBSTR(L"")), E_INVALIDARG);
  EXPECT_EQ(closed->put_Name(CComBSTR(L"Island")), S_OK);
  // A line may be given the name it already has; the uniqueness check does not count the line
  // itself.
  EXPECT_EQ(first->put_Name(CComBSTR(L"Feature Line 1")), S_OK);
  EXPECT_EQ(first->put_Layer(CComBSTR(L"No such layer")), E_INVALIDARG);
  EXPECT_EQ(first->put_Layer(CComBSTR(L"0")), S_OK);

  CComPtr<IAeccFeatureLines> lines;
  lines.p = newFeatureLines(site);
  long count = 0;
  lines->get_Count(&count);
  EXPECT_EQ(count, 2);
  CComPtr<IAeccFeatureLine> found;
  EXPECT_EQ(lines->Item(CComVariant(L"Island"), &found), S_OK);
  // The pointer must be null before its address is passed again, and the last check of the test
  // needs it still null after the refused calls.
  found.Release();
  AcDbObjectId otherSite;
  ASSERT_EQ(addSite(db.get(), L"Site 2", otherSite), Acad::eOk);
  CComPtr<IAeccFeatureLines> elsewhere;
  elsewhere.p = newFeatureLines(otherSite);
  elsewhere->get_Count(&count);
  EXPECT_EQ(count, 0);

  // Only a lightweight polyline of this drawing will do.
  EXPECT_EQ(lines->AddFromPolyline(otherSite.asOldId(), CComVariant(), &found), E_INVALIDARG);
  EXPECT_EQ(lines->AddFromPolyline(alignment.asOldId(), CComVariant(), &found), E_INVALIDARG);
  EXPECT_EQ(lines->AddFromPolyline(0, CComVariant(), &found), E_INVALIDARG);
  EXPECT_FALSE(found);
}

TEST_F(FeatureLinesTest, RewrittenPointByPointAsTheOutlineWritersDo) {
  CComPtr<IAeccFeatureLine> line = addFromPolyline(polyline());
  // The coordinates are copied first because the deletes below change the line they came from. The
  // last delete leaves the line without points, which must be allowed for the rewrite to work.
  const std::vector<double> old = points(line);
  for (size_t i = 0; i + 2 < old.size(); i += 3) {
    DoublesVariant at{old[i], old[i + 1], 0};
    ASSERT_EQ(line->DeleteFeaturePoint(at.v), S_OK);
  }
  struct OutlinePoint {
    double x, y, bulge;
  };
  const OutlinePoint outline[] = {{0, 0, 0}, {10, 0, 0.5}, {10, 10, 0}, {0, 10, -0.25}};
  for (const OutlinePoint& p : outline) {
    DoublesVariant at{p.x, p.y, 0};
    ASSERT_EQ(line->InsertFeaturePoint(at.v, 1), S_OK);
    // Small bulges are skipped since a new point already has bulge 0. A bulge is accepted on the
    // latest point although no segment leaves it yet.
    if (std::fabs(p.bulge) > 1e-6) { ASSERT_EQ(line->SetBulgeAtPoint(at.v, p.bulge), S_OK); }
  }
  // Points come back in the order inserted, with z from the argument: 0, not the source polyline's
  // 5.
  EXPECT_EQ(points(line), (std::vector<double>{0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0}));
  for (const OutlinePoint& p : outline) {
    DoublesVariant at{p.x, p.y, 0};
    double bulge = 0;
    ASSERT_EQ(line->GetBulgeAtPoint(at.v, &bulge), S_OK);
    EXPECT_EQ(bulge, p.bulge);
  }
  DoublesVariant at{5, 5, 0};
  EXPECT_EQ(line->InsertFeaturePoint(at.v, 2), E_INVALIDARG);
  EXPECT_EQ(line->DeleteFeaturePoint(at.v), E_INVALIDARG);
  CComVariant notAPoint(3.0);
  EXPECT_EQ(line->InsertFeaturePoint(notAPoint, 1), E_INVALIDARG);
}

TEST_F(FeatureLinesTest, ChangesThroughAutomationNotifyReactorsOncePerChange) {
  CComPtr<IAeccFeatureLine> line = addFromPolyline(polyline());
  LONG_PTR raw = 0;
  line->get_ObjectID(&raw);
  const AcDbObjectId id = AcDbObjectId().setFromOldId(raw);
  watch(id);

  // The half circle has radius 1 about (1,0), so (1,-1) is its lowest point; (7,7) is nowhere on
  // the line.
  DoublesVariant on{1, -1, 0};
  DoublesVariant off{7, 7, 0};
  struct Step {
    const char* what;
    std::function<HRESULT()> call;
    HRESULT result;
    int notifications;
  };
  // The counts are running totals, so a step that changes nothing repeats the number before it.
  // Order matters: the bulge is set on the point the first step inserts, and the final read finds
  // four points, 12 numbers.
  const Step steps[] = {
      {"insert on the arc", [&] { return line->InsertFeaturePoint(on.v, 1); }, S_OK, 1},
      {"set a bulge", [&] { return line->SetBulgeAtPoint(on.v, 0.1); }, S_OK, 2},
      {"refused delete", [&] { return line->DeleteFeaturePoint(off.v); }, E_INVALIDARG, 2},
      {"rename", [&] { return line->put_Name(CComBSTR(L"Edge")); }, S_OK, 3},
      {"same name again", [&] { return line->put_Name(CComBSTR(L"Edge")); }, S_OK, 3},
      {"points read", [&] { return points(line).size() == 12 ? S_OK : E_FAIL; }, S_OK, 3},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(s.call(), s.result) << s.what;
    EXPECT_EQ(ChangeCounter::count(), s.notifications) << s.what;
  }
}

}  // namespace
