// The polyline library near the origin and at national-grid coordinates:
// offsets, loci, crossings and points at a distance from a centre agree.

#include "geolib_fixture.h"
#include "shifted_runs.h"

#include <functional>
#include <string>

namespace {

using vantor::test::ShiftedResult;

// The bulge stays as it is, because it depends on the arc's angle and not on its position.
std::unique_ptr<AcDbPolyline> PolyAt(const std::vector<V>& vertices, const AcGeVector3d& s, bool closed = false) {
  std::vector<V> moved;
  for (const V& v : vertices) moved.push_back({v.x + s.x, v.y + s.y, v.bulge});
  return Poly(moved, closed);
}

AcGePoint3d At(double x, double y, const AcGeVector3d& s) { return AcGePoint3d(x, y, 0) + s; }

// A road-like edge: a straight, a left curve, a straight; and a closed plot.
const std::vector<V> kEdge = {{0, 0}, {40, 0, 0.25}, {70.6, 19.4}, {95, 51}};
// The -0.3 bends the right side into the plot: half the chord times the bulge is 12.5 * 0.3 =
// 3.75, so the arc reaches x = 26.25.
const std::vector<V> kPlot = {{0, 0}, {30, 0, -0.3}, {30, 25}, {0, 25}};

struct Case {
  std::string name;
  // Takes the shift and builds all its input from it, so the same operation can be repeated at
  // another place. Any coordinate left unshifted in a case would make the results differ.
  std::function<ShiftedResult(const AcGeVector3d&)> run;
};

TEST(ShiftedGeolib, EveryOperationAgreesAtSurveyCoordinates) {
  std::vector<Case> cases;
  for (double d : {-3.5, 2.0, 12.0}) {
    // The distance is captured by value, since the function runs after this loop has ended.
    cases.push_back({"simple parallel " + std::to_string(d), [d](const AcGeVector3d& s) {
                       auto source = PolyAt(kEdge, s);
                       AcDbPolyline* out = nullptr;
                       ShiftedResult r;
                       r.code = TR_SimpleParallel(source.get(), d, &out);
                       std::unique_ptr<AcDbPolyline> owned(out);
                       // Without a polyline only the code is recorded, so a failure is still part
                       // of the comparison.
                       if (owned) r.add(*owned);
                       return r;
                     }});
    cases.push_back({"closed parallel " + std::to_string(d), [d](const AcGeVector3d& s) {
                       auto source = PolyAt(kPlot, s, true);
                       AcDbPolyline* out = nullptr;
                       ShiftedResult r;
                       // The closed plot gets a quarter of the distance in the case name: -0.875,
                       // 0.5 and 3.
                       r.code = TR_SimpleParallel(source.get(), d / 4, &out);
                       std::unique_ptr<AcDbPolyline> owned(out);
                       if (owned) r.add(*owned);
                       return r;
                     }});
  }
  for (int side : {1, -1}) {
    cases.push_back({"locus side " + std::to_string(side), [side](const AcGeVector3d& s) {
                       auto source = PolyAt(kEdge, s);
                       std::unique_ptr<AcDbPolyline> out(TR_CreateParallelPoly(source.get(), 1.5, 6.0, side, 1));
                       ShiftedResult r;
                       // This function returns the polyline itself, so the code is made up from
                       // whether there is one.
                       r.code = out ? 0 : 1;
                       if (out) r.add(*out);
                       return r;
                     }});
    // The offset crossing the roundings take their tangent points from.
    cases.push_back({"point at a distance, side " + std::to_string(side), [side](const AcGeVector3d& s) {
                       auto source = PolyAt(kEdge, s);
                       ShiftedResult r;
                       AcGePoint3d out;
                       r.code = TR_GetPntOnPolyS(source.get(), At(52, 9, s), side, 4.0, 7.0, out);
                       r.add(out);
                       // Two results share one code, the second in the tens: 1 from the first call
                       // and 2 from this one give 21.
                       r.code += 10 * TR_GetPntOnPoly(source.get(), At(52, 9, s), At(60, 0, s), 4.0, 7.0, out);
                       r.add(out);
                       return r;
                     }});
  }
  cases.push_back({"crossing of edge and plot", [](const AcGeVector3d& s) {
                     auto edge = PolyAt(kEdge, s);
                     // An open polyline of its own, not kPlot.
                     auto plot = PolyAt({{20, -10}, {60, 30, 0.2}, {90, 20}}, s);
                     ShiftedResult r;
                     AcGePoint3d out;
                     r.code = TR_Presecisce(edge.get(), plot.get(), At(80, 30, s), out);
                     r.add(out);
                     AcGePoint3d extended;
                     // The two do not touch as drawn. The first, extended with slope 0.3, reaches
                     // the second near (30.7, 9.2), which is within the second's own length.
                     auto a = PolyAt({{0, 0}, {10, 3}}, s), b = PolyAt({{30, -5}, {31, 14}}, s);
                     const int met = TR_PresecisceExtend(a.get(), b.get(), At(25, 5, s), extended);
                     r.code += 10 * met;
                     // Added only on success, as the point has no meaning otherwise; the code
                     // still records the failure.
                     if (met == 0) r.add(extended);
                     return r;
                   }});
  cases.push_back({"circle on a curve through a point", [](const AcGeVector3d& s) {
                     auto edge = PolyAt(kEdge, s);
                     AcDbCircle* circle = nullptr;
                     ShiftedResult r;
                     r.code = TR_KrogNaTanToc(edge.get(), At(30, 5, s), 1, At(30, 5, s), 8.0, &circle);
                     std::unique_ptr<AcDbCircle> owned(circle);
                     if (owned) r.add(*owned);
                     int side = 0;
                     r.code += 10 * TR_GetSideOfPoint(At(60, 30, s), edge.get(), &side);
                     // A side is a plain number that no shift may change, so it goes with the
                     // counts and not with the coordinates.
                     r.counts.push_back(side);
                     return r;
                   }});
  for (const Case& c : cases) vantor::test::ExpectSameWhenShifted(c.name, c.run);
}

}  // namespace
