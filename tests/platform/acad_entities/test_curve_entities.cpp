/*
 * Checks the queries and edits of lines, arcs, circles and polylines against positions worked out
 * by hand: distances and parameters, offsets, intersections, snap points, transforms, splits and
 * extents. Several tests share the polyline of hook(), whose parameter grows by 1 per segment and
 * whose bulges of 1 and -1 make half circles of radius 5. Calls that create curves put raw
 * pointers in an array, and own() takes these over so that they are freed. The extents test
 * compares with densely sampled points instead of fixed numbers.
 */
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "shifted_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The tolerance bounds the distance between the points, not each coordinate, and a failure prints
// both points.
void expectPoint(const AcGePoint3d& actual, const AcGePoint3d& expected, double tol = 1e-9)
{
    EXPECT_NEAR(actual.distanceTo(expected), 0.0, tol)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") want (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// A bulge list shorter than the points is filled up with zeros, so {} gives straight segments
// throughout.
std::unique_ptr<AcDbPolyline> polyline(const std::vector<AcGePoint2d>& pts, const std::vector<double>& bulges,
                                       bool closed = false)
{
    auto pl = std::make_unique<AcDbPolyline>(static_cast<unsigned>(pts.size()));
    for (unsigned i = 0; i < pts.size(); ++i)
        pl->addVertexAt(i, pts[i], i < bulges.size() ? bulges[i] : 0.0, -1, -1);
    pl->setClosed(closed);
    return pl;
}

// (0,0)-(10,0) straight, then half circles counter-clockwise to (10,10) and clockwise to (0,10).
std::unique_ptr<AcDbPolyline> hook() { return polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, -1, 0}); }

// Takes ownership of the curves but leaves the pointers in arr. Call removeAll before arr is used
// again, or a second own() would free the same curves twice.
std::vector<std::unique_ptr<AcDbCurve>> own(AcDbVoidPtrArray& arr)
{
    std::vector<std::unique_ptr<AcDbCurve>> out;
    for (void* p : arr)
        out.emplace_back(static_cast<AcDbCurve*>(p));
    return out;
}

TEST(CurveEntities, PolylineDistancesParamsAndDerivatives)
{
    auto pl = hook();
    double end = 0, dist = 0, param = 0;
    ASSERT_EQ(pl->getEndParam(end), Acad::eOk);
    EXPECT_EQ(end, 3.0);
    AcGePoint3d p;
    ASSERT_EQ(pl->getEndPoint(p), Acad::eOk);
    ASSERT_EQ(pl->getDistAtPoint(p, dist), Acad::eOk);
    // A straight piece of 10 and two half circles of radius 5, each 5 * pi long.
    EXPECT_NEAR(dist, 10 + 10 * kPi, 1e-9);
    // 2.5 * pi past the corner is half of the first half circle, so the point is its outermost
    // one, (15, 5), at parameter 1.5.
    ASSERT_EQ(pl->getPointAtDist(10 + 2.5 * kPi, p), Acad::eOk);
    expectPoint(p, {15, 5, 0});
    ASSERT_EQ(pl->getParamAtPoint(p, param), Acad::eOk);
    EXPECT_NEAR(param, 1.5, 1e-12);
    AcGeVector3d d;
    ASSERT_EQ(pl->getFirstDeriv(1.5, d), Acad::eOk);
    // The derivative is taken by parameter, so its length is the length of the segment: 5 * pi on
    // the half circle, and 10 on the straight piece below.
    EXPECT_TRUE(d.isEqualTo({0, 5 * kPi, 0}, AcGeTol()));
    ASSERT_EQ(pl->getFirstDeriv(AcGePoint3d(5, 0, 0), d), Acad::eOk);
    EXPECT_TRUE(d.isEqualTo({10, 0, 0}));
    // Off the curve, and past its ends.
    EXPECT_EQ(pl->getDistAtPoint({5, 0.01, 0}, dist), Acad::eInvalidInput);
    EXPECT_EQ(pl->getPointAtDist(100, p), Acad::eInvalidInput);
    EXPECT_EQ(pl->getPointAtParam(-1, p), Acad::eInvalidInput);
    ASSERT_EQ(pl->getClosestPointTo({-5, 1, 0}, p), Acad::eOk);
    expectPoint(p, {0, 0, 0});
    // Without extension the nearest point is the start (0, 0). With it the first segment runs on
    // backwards and the foot of the perpendicular, (-5, 0), counts.
    ASSERT_EQ(pl->getClosestPointTo({-5, 1, 0}, p, true), Acad::eOk);
    expectPoint(p, {-5, 0, 0});
}

// The point the polyline itself returns as nearest is on it wherever the drawing lies, and
// every query answers there as near the origin.
TEST(CurveEntities, QueriesAtAPointItReturnedHoldAtSurveyCoordinates)
{
    for (const AcGeVector3d shift : {AcGeVector3d(0, 0, 0), AcGeVector3d(3445000, 5539000, 0),
                                     AcGeVector3d(32500100, 5600200, 0)}) {
        SCOPED_TRACE(shift.x);
        auto pl = polyline({{shift.x, shift.y}, {shift.x + 10, shift.y}, {shift.x + 10, shift.y + 10}},
                           {0, 1});
        AcGePoint3d on;
        ASSERT_EQ(pl->getClosestPointTo(AcGePoint3d(17.3, 2.9, 0) + shift, on), Acad::eOk);
        double dist = 0, param = 0;
        ASSERT_EQ(pl->getDistAtPoint(on, dist), Acad::eOk);
        ASSERT_EQ(pl->getParamAtPoint(on, param), Acad::eOk);
        // The direction of the picked point from the arc's centre (10, 5), about -0.28. The arc
        // starts at -pi/2, so 1.291 of its pi has been run through, which gives a distance of
        // about 16.453 and a parameter of about 1.411.
        const double angle = std::atan2(2.9 - 5, 17.3 - 10);
        EXPECT_NEAR(dist, 10 + 5 * (angle + kPi / 2), 1e-6);
        EXPECT_NEAR(param, 1 + (angle + kPi / 2) / kPi, 1e-6);
        AcGeVector3d d;
        EXPECT_EQ(pl->getFirstDeriv(on, d), Acad::eOk);
        // At this place a step of 0.001 in y leaves the arc by about 0.0003. That must still be
        // refused, so the tolerance may not grow freely with the size of the coordinates.
        EXPECT_EQ(pl->getDistAtPoint(on + AcGeVector3d(0, 0.001, 0), dist), Acad::eInvalidInput);
    }
}

TEST(CurveEntities, ElevationAndNormalPlaceThePolylineInSpace)
{
    auto pl = polyline({{0, 0}, {1, 0}}, {});
    pl->setElevation(2.0);
    AcGePoint3d p;
    ASSERT_EQ(pl->getPointAtDist(0.5, p), Acad::eOk);
    expectPoint(p, {0.5, 0, 2});
    // Seen from below the plane's x axis points the other way.
    pl->setNormal({0, 0, -1});
    // With normal (0, 0, -1) the plane's x axis is (-1, 0, 0), and the elevation of 2 is measured
    // along the normal, hence z = -2.
    ASSERT_EQ(pl->getPointAtDist(0.5, p), Acad::eOk);
    expectPoint(p, {-0.5, 0, -2});

    // The angles are measured in the same turned plane: angle 0 points to (-1, 0, 0), and pi/2
    // still to (0, 1, 0).
    AcDbArc arc(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, -1), 1.0, 0.0, kPi / 2);
    ASSERT_EQ(arc.getStartPoint(p), Acad::eOk);
    expectPoint(p, {-1, 0, 0});
    ASSERT_EQ(arc.getEndPoint(p), Acad::eOk);
    expectPoint(p, {0, 1, 0});
}

struct OffsetCase {
    const char* name;
    std::vector<AcGePoint2d> pts;
    std::vector<double> bulges;
    bool closed;
    double distance;
    size_t curves;
    std::vector<AcGePoint2d> first;  // vertices of the first offset curve
};

// The side convention that the road and island builders rely on: positive lies right of the
// direction of travel; a simple polyline keeps its vertex count.
TEST(CurveEntities, PolylineOffsets)
{
    // The corner's offset legs lie on y = -1 and x = 11 and are lengthened to meet at (11, -1).
    // The bow tie runs counter-clockwise, so -1.5 shrinks it; its waist is 2 wide and loses 1.5
    // from each side, which leaves two separate pieces.
    const OffsetCase cases[] = {
        {"right of an eastward line", {{0, 0}, {10, 0}}, {}, false, 2.0, 1, {{0, -2}, {10, -2}}},
        {"left of an eastward line", {{0, 0}, {10, 0}}, {}, false, -2.0, 1, {{0, 2}, {10, 2}}},
        {"corner joined by extension", {{0, 0}, {10, 0}, {10, 10}}, {}, false, 1.0, 1, {{0, -1}, {11, -1}, {11, 10}}},
        {"clockwise square grows to the left", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {}, true, -1.0, 1,
         {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}},
        {"bow tie falls apart", {{0, 0}, {10, 4}, {20, 0}, {20, 10}, {10, 6}, {0, 10}}, {}, true, -1.5, 2, {}},
    };
    for (const OffsetCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto pl = polyline(k.pts, k.bulges, k.closed);
        AcDbVoidPtrArray arr;
        ASSERT_EQ(pl->getOffsetCurves(k.distance, arr), Acad::eOk);
        auto curves = own(arr);
        ASSERT_EQ(curves.size(), k.curves);
        // An empty vertex list means that the number of curves is all this case checks.
        if (k.first.empty())
            continue;
        AcDbPolyline* out = AcDbPolyline::cast(curves[0].get());
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(out->numVerts(), k.first.size());
        EXPECT_EQ(out->isClosed(), k.closed);
        for (unsigned i = 0; i < out->numVerts(); ++i) {
            AcGePoint2d v;
            out->getPointAt(i, v);
            EXPECT_TRUE(v.isEqualTo(k.first[i])) << i << ": " << v.x << "," << v.y;
        }
    }
    // Arcs stay concentric; a line, arc and circle give their own kinds.
    AcDbVoidPtrArray arr;
    AcDbArc arc(AcGePoint3d(1, 1, 0), 5.0, 0.0, kPi);
    ASSERT_EQ(arc.getOffsetCurves(1.0, arr), Acad::eOk);
    auto arcs = own(arr);
    ASSERT_EQ(arcs.size(), 1u);
    AcDbArc* bigger = AcDbArc::cast(arcs[0].get());
    ASSERT_NE(bigger, nullptr);
    EXPECT_NEAR(bigger->radius(), 6.0, 1e-12);
    expectPoint(bigger->center(), {1, 1, 0});
    // arcs owns the old pointer by now. Emptying the array also gives the isEmpty check below its
    // meaning.
    arr.removeAll();
    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2.0);
    // A circle of radius 2 offset by -2 would have radius 0, so the call must fail and add
    // nothing.
    EXPECT_EQ(circle.getOffsetCurves(-2.0, arr), Acad::eInvalidInput);
    EXPECT_TRUE(arr.isEmpty());
}

// The operands are borrowed from locals of the test, which have to outlive the table.
struct IntersectCase {
    const char* name;
    AcDbEntity* a;
    AcDbEntity* b;
    AcDb::Intersect mode;
    std::vector<AcGePoint3d> expected;
};

TEST(CurveEntities, IntersectWithAppendsInOrderAlongThisCurve)
{
    auto zig = polyline({{0, 0}, {2, 2}, {4, 0}, {6, 2}}, {});
    auto flat = polyline({{-1, 1}, {7, 1}}, {});
    auto square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}, true);
    AcDbLine shortLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4, 0, 0));
    AcDbLine crossing(AcGePoint3d(5, -1, 0), AcGePoint3d(5, 1, 0));
    AcDbCircle corner(AcGePoint3d(10, 10, 0), AcGeVector3d(0, 0, 1), 2.0);
    AcDbArc quarter(AcGePoint3d(0, 0, 0), 5.0, 0.0, kPi / 2);
    AcDbLine chord(AcGePoint3d(-10, 3, 0), AcGePoint3d(10, 3, 0));
    // The order follows the first operand. Along the square from (0, 0), (10, 8) comes before (8,
    // 10); on the circle, counted counter-clockwise from angle 0, (8, 10) lies at 180 degrees and
    // (10, 8) at 270. The short line ends at x = 4, so it meets x = 5 when it is the one extended,
    // and not when just the argument is. The chord at y = 3 cuts the full circle at x = 4 and x =
    // -4, but the quarter arc at 4 alone.
    const IntersectCase cases[] = {
        {"polyline x polyline", zig.get(), flat.get(), AcDb::kOnBothOperands, {{1, 1, 0}, {3, 1, 0}, {5, 1, 0}}},
        {"polyline x line", flat.get(), &crossing, AcDb::kOnBothOperands, {{5, 1, 0}}},
        {"closed polyline x circle", square.get(), &corner, AcDb::kOnBothOperands, {{10, 8, 0}, {8, 10, 0}}},
        {"circle x closed polyline", &corner, square.get(), AcDb::kOnBothOperands, {{8, 10, 0}, {10, 8, 0}}},
        {"line short of a line", &shortLine, &crossing, AcDb::kOnBothOperands, {}},
        {"extend this", &shortLine, &crossing, AcDb::kExtendThis, {{5, 0, 0}}},
        {"extend argument", &shortLine, &crossing, AcDb::kExtendArg, {}},
        {"extend both", &crossing, &shortLine, AcDb::kExtendBoth, {{5, 0, 0}}},
        {"arc x line", &quarter, &chord, AcDb::kOnBothOperands, {{4, 3, 0}}},
        {"arc extended", &quarter, &chord, AcDb::kExtendThis, {{4, 3, 0}, {-4, 3, 0}}},
    };
    for (const IntersectCase& k : cases) {
        SCOPED_TRACE(k.name);
        AcGePoint3dArray pts;
        pts.append(AcGePoint3d(99, 99, 99));  // kept: points are appended
        ASSERT_EQ(k.a->intersectWith(k.b, k.mode, pts), Acad::eOk);
        // One more than expected, for the point put in beforehand.
        ASSERT_EQ(pts.length(), static_cast<int>(k.expected.size()) + 1);
        expectPoint(pts[0], {99, 99, 99});
        for (size_t i = 0; i < k.expected.size(); ++i)
            expectPoint(pts[static_cast<int>(i) + 1], k.expected[i]);
    }
}

TEST(CurveEntities, SnapPoints)
{
    auto pl = hook();
    AcGePoint3dArray pts;
    AcDbIntArray ids;
    const AcGeMatrix3d view;
    ASSERT_EQ(pl->getOsnapPoints(AcDb::kOsModeNear, 0, {5, -3, 0}, {5, -3, 0}, view, pts, ids), Acad::eOk);
    ASSERT_EQ(pts.length(), 1);
    expectPoint(pts[0], {5, 0, 0});
    pts.removeAll();
    ASSERT_EQ(pl->getOsnapPoints(AcDb::kOsModeTan, 0, {20, 5, 0}, {20, 5, 0}, view, pts, ids), Acad::eOk);
    // From (20, 5) the first circle, 10 away with radius 5, is touched 60 degrees to either side,
    // at (12.5, 5 + 4.33) and (12.5, 5 - 4.33). The second circle is touched at (5, 5) too; its
    // other tangent point lies on the half that the polyline does not cover.
    ASSERT_EQ(pts.length(), 3);
    expectPoint(pts[0], {12.5, 5 + std::sqrt(18.75), 0});
    pts.removeAll();
    ASSERT_EQ(pl->getOsnapPoints(AcDb::kOsModeCen, 0, {}, {}, view, pts, ids), Acad::eOk);
    // Each arc gives its centre and the straight segment gives none; the second arc's centre is
    // (5, 10).
    ASSERT_EQ(pts.length(), 2);
    expectPoint(pts[1], {5, 10, 0});
}

TEST(CurveEntities, TransformByMovesTurnsMirrorsAndScales)
{
    const AcGeMatrix3d turn = AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, AcGePoint3d(1, 0, 0));
    const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0)));

    AcDbLine line(AcGePoint3d(1, 0, 0), AcGePoint3d(3, 0, 0));
    ASSERT_EQ(line.transformBy(turn), Acad::eOk);
    expectPoint(line.startPoint(), {1, 0, 0});
    // The turn is about the line's own start, which therefore stays put, while the end 2 to its
    // right goes 2 up.
    expectPoint(line.endPoint(), {1, 2, 0});

    // A mirrored counter-clockwise arc stays counter-clockwise: its ends swap.
    AcDbArc arc(AcGePoint3d(2, 0, 0), 1.0, 0.0, kPi / 2);
    ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
    expectPoint(arc.center(), {-2, 0, 0});
    // The old start at angle 0 mirrors to pi and the old end at pi/2 stays at pi/2. To keep
    // running counter-clockwise the arc must now start at the latter.
    EXPECT_NEAR(arc.startAngle(), kPi / 2, 1e-12);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-12);
    ASSERT_EQ(arc.transformBy(AcGeMatrix3d::scaling(2.0, AcGePoint3d(-2, 0, 0))), Acad::eOk);
    EXPECT_NEAR(arc.radius(), 2.0, 1e-12);

    AcDbCircle circle(AcGePoint3d(1, 1, 0), AcGeVector3d(0, 0, 1), 1.0);
    AcGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    // Stretching x alone would make an ellipse, which a circle cannot hold. The centre checked
    // after the next move, (1, 1, 0) + (1, 2, 3), also shows that the refused call did not shift
    // it.
    EXPECT_NE(circle.transformBy(stretch), Acad::eOk);
    ASSERT_EQ(circle.transformBy(AcGeMatrix3d::translation({1, 2, 3})), Acad::eOk);
    expectPoint(circle.center(), {2, 3, 3});

    auto pl = hook();
    ASSERT_EQ(pl->transformBy(mirror), Acad::eOk);
    double bulge = 0;
    pl->getBulgeAt(1, bulge);
    // Mirroring reverses the sense of turning, so the bulge changes sign while the vertex order
    // stays. Lengths are unchanged, and the same distance as before leads to the mirrored point
    // (-15, 5).
    EXPECT_DOUBLE_EQ(bulge, -1.0);
    AcGePoint3d p;
    ASSERT_EQ(pl->getPointAtDist(10 + 2.5 * kPi, p), Acad::eOk);
    expectPoint(p, {-15, 5, 0});
}

TEST(CurveEntities, SplitExtendAreaAndReverse)
{
    auto pl = hook();
    AcGeDoubleArray params;
    params.append(1.5);
    AcDbVoidPtrArray arr;
    ASSERT_EQ(pl->getSplitCurves(params, arr), Acad::eOk);
    auto pieces = own(arr);
    ASSERT_EQ(pieces.size(), 2u);
    AcDbPolyline* first = AcDbPolyline::cast(pieces[0].get());
    ASSERT_NE(first, nullptr);
    // The cut in the middle of the first half circle adds a vertex: the first piece has (0, 0),
    // (10, 0) and (15, 5).
    EXPECT_EQ(first->numVerts(), 3u);

    AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1.0);
    EXPECT_TRUE(circle.isClosed());
    AcGePoint3dArray at;
    at.append(AcGePoint3d(1, 0, 0));
    at.append(AcGePoint3d(-1, 0, 0));
    arr.removeAll();
    ASSERT_EQ(circle.getSplitCurves(at, arr), Acad::eOk);
    auto halves = own(arr);
    // A closed curve has no ends of its own, so two cuts give two pieces, where an open curve
    // would give three.
    ASSERT_EQ(halves.size(), 2u);
    EXPECT_NE(AcDbArc::cast(halves[0].get()), nullptr);

    AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
    // false picks the end of the line rather than its start. The target has to lie on the line's
    // own course, which is why (12, 1, 0) is refused below.
    ASSERT_EQ(line.extend(false, AcGePoint3d(12, 0, 0)), Acad::eOk);
    expectPoint(line.endPoint(), {12, 0, 0});
    EXPECT_EQ(line.extend(false, AcGePoint3d(12, 1, 0)), Acad::eInvalidInput);

    double area = 0;
    ASSERT_EQ(polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, 0, 0}, true)->getArea(area), Acad::eOk);
    // The square of 100 plus a half disc of radius 5, which bulges outwards because the outline
    // runs counter-clockwise.
    EXPECT_NEAR(area, 100 + 12.5 * kPi, 1e-9);

    auto rev = polyline({{0, 0}, {10, 0}, {10, 10}}, {0.5, 0, 0});
    ASSERT_EQ(rev->reverseCurve(), Acad::eOk);
    AcGePoint2d v;
    double b = 0;
    rev->getPointAt(0, v);
    EXPECT_TRUE(v.isEqualTo({10, 10}));
    // The arc between (0, 0) and (10, 0) was the first segment and is now the last, so its bulge
    // moves from index 0 to index 1, and it changes sign because the arc is run the other way.
    rev->getBulgeAt(1, b);
    EXPECT_DOUBLE_EQ(b, -0.5);
}

}  // namespace

namespace {

// A polyline's extents are the box of its vertices and arcs, no larger:
// the box of many points along each arc, within what the sampling misses.
TEST(CurveEntities, ExtentsHoldEachArcOfAPolylineTightly)
{
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> points;
        std::vector<double> bulges;
        bool closed;
    };
    // A bulge is the tangent of a quarter of the arc's angle, so a quarter circle takes tan(pi/8)
    // and three quarters take tan(3 * pi/8). The latter runs from (10, 0) to (0, -10) about the
    // origin, and its box reaches from -10 to 10 both ways, far outside the box of its two
    // vertices. The flat arc dips 0.05 * 3 = 0.15 below its ends, to y = 0.05.
    const std::vector<Case> cases = {
        {"straight", {{0, 0}, {10, 3}, {4, 8}}, {}, false},
        {"quarter arc counter-clockwise", {{10, 0}, {0, 10}}, {std::tan(kPi / 8)}, false},
        {"quarter arc clockwise", {{10, 0}, {0, 10}}, {-std::tan(kPi / 8)}, false},
        {"half circles both ways", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 1, -1, 0}, false},
        {"three quarters of a circle", {{10, 0}, {0, -10}}, {std::tan(3 * kPi / 8)}, false},
        {"flat arc across an axis", {{-3, 0.2}, {3, 0.2}}, {0.05}, false},
        {"closed with its closing arc", {{0, 0}, {20, 0}, {20, 5}}, {0, 0, 0.7}, true},
        {"a vertex alone", {{4, 4}}, {}, false},
    };
    vantor::test::ExpectTableSameWhenShifted<Case>(
        cases, [](const Case& c) { return std::string(c.name); },
        [](const Case& c, const AcGeVector3d& shift) {
            // The shift goes into the vertices themselves, so the extents are computed at the
            // shifted coordinates.
            std::vector<AcGePoint2d> moved;
            for (const AcGePoint2d& p : c.points)
                moved.emplace_back(p.x + shift.x, p.y + shift.y);
            const auto pl = polyline(moved, c.bulges, c.closed);
            AcDbExtents extents;
            EXPECT_EQ(pl->getGeomExtents(extents), Acad::eOk);
            AcDbExtents sampled;
            double end = 0.0;
            pl->getEndParam(end);
            constexpr int kSteps = 4096;
            // Takes 4096 steps per unit of parameter, so 12288 for three segments, plus the end
            // itself. min keeps the parameter from passing the end, and max keeps the loop running
            // for the lone vertex, whose end parameter is 0.
            for (int i = 0; i <= kSteps * std::max(1, int(std::ceil(end))); ++i) {
                AcGePoint3d p;
                if (pl->getPointAtParam(std::min(end, double(i) / kSteps), p) == Acad::eOk)
                    sampled.addPoint(p);
            }
            // Samples 1/4096 of a segment apart miss at most r(1 - cos(pi/4096)) of an arc.
            const double slack = 1e-5;
            const AcGePoint3d low = extents.minPoint(), high = extents.maxPoint();
            // First the box must hold every sample. The allowance covers rounding and grows with
            // the coordinate: at x = 10 it is 1.1e-8.
            EXPECT_LE(low.x, sampled.minPoint().x + 1e-9 * std::fabs(low.x) + 1e-9);
            EXPECT_LE(low.y, sampled.minPoint().y + 1e-9 * std::fabs(low.y) + 1e-9);
            EXPECT_GE(high.x, sampled.maxPoint().x - 1e-9 * std::fabs(high.x) - 1e-9);
            EXPECT_GE(high.y, sampled.maxPoint().y - 1e-9 * std::fabs(high.y) - 1e-9);
            // Then the box must be tight: a side further than slack from the outermost sample is
            // too large, as with a box taken round whole circles instead of the arcs.
            EXPECT_NEAR(low.x, sampled.minPoint().x, slack);
            EXPECT_NEAR(low.y, sampled.minPoint().y, slack);
            EXPECT_NEAR(high.x, sampled.maxPoint().x, slack);
            EXPECT_NEAR(high.y, sampled.maxPoint().y, slack);
            vantor::test::ShiftedResult result;
            // The corners are returned as computed, with the shift still in them.
            result.add(low);
            result.add(high);
            return result;
        });
}

} // namespace
