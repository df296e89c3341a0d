// Triangular island of type 4 between two axes: three corner circles of
// radius r placed by offsets of A and B in the quadrant the picks chose,
// joined by their common tangents, the third side straight or a concave arc.

#include <climits>
#include <cmath>
#include <cwchar>
#include <numbers>

#include "island_builds.h"
#include "island_curves.h"
#include "island_points.h"
#include "island_reactors.h"
#include "island_record.h"
#include "picked_crossing.h"
#include "islands_msg.h"
#include "plane_constructions.h"

namespace ic = island_curves;

namespace {

// The point (0, 0, -1) stands for a pick that was not made.
bool PointIsSet(const AcGePoint3d& p) { return p.distanceTo(AcGePoint3d(0.0, 0.0, -1.0)) >= 1e-6; }

struct Sizes {
    double m = 0.0, m1 = 0.0, m2 = 0.0, n = 0.0, n1 = 0.0, n2 = 0.0, r = 0.0;
};

// The page's sizes; reason names those not read.
bool ReadSizes(const CPropertyPage4& page, Sizes& s, CString& reason)
{
    // All seven fields are read before the test, so the reason can name every bad one.
    const bool m = ReadPositive(page.lengthM, s.m), n = ReadPositive(page.lengthN, s.n);
    const bool r = ReadPositive(page.radiusRounding, s.r);
    const bool m1 = ReadNotNegative(page.offsetM1, s.m1), m2 = ReadNotNegative(page.offsetM2, s.m2);
    const bool n1 = ReadNotNegative(page.offsetN1, s.n1), n2 = ReadNotNegative(page.offsetN2, s.n2);
    if (m && n && r && m1 && m2 && n1 && n2)
        return true;
    reason = FieldReason({{L"M", m}, {L"m1", m1}, {L"m2", m2}, {L"N", n}, {L"n1", n1}, {L"n2", n2}, {L"r", r}});
    return false;
}

double Bulge(const AcGePoint3d& centre, const AcGePoint3d& from, const AcGePoint3d& to, bool ccw)
{
    return ic::BulgeAbout(centre, from, to, ccw);
}

}  // namespace

// The page is changed even when a later step fails: its curves are cut and the crossing is stored.
// K1 comes first because K2 and K3 are measured from it.
int ComputeIsland4(CPropertyPage4& page, int create, IslandBuildOutput& out)
{
    if (!page.curveA || !page.curveB)
        return 1;
    Sizes z;
    if (!ReadSizes(page, z, out.reason))
        return 1;
    AcGePoint3d P0;
    if (!PickedCrossing(page.curveA, page.handleA, page.curveB, page.handleB, P0))
        return 1;
    page.crossingPoint = P0;
    // The sign is 1 when A runs from the pick towards the crossing, as with stations 40 and 100.
    // Without a pick the stored sign stays. It is taken before the cut, which may drop the pick's
    // part of the curve.
    if (PointIsSet(page.pickPointA))
        page.chainageFlowAX =
            ic::Station(page.curveA.get(), P0) > ic::Station(page.curveA.get(), page.pickPointA) ? 1 : -1;
    if (PointIsSet(page.pickPointB))
        page.chainageFlowBX =
            ic::Station(page.curveB.get(), P0) > ic::Station(page.curveB.get(), page.pickPointB) ? 1 : -1;
    double s = ic::Station(page.curveA.get(), P0);
    ic::CutToWindow(page.curveA, s - 300.0, s + 300.0);
    s = ic::Station(page.curveB.get(), P0);
    ic::CutToWindow(page.curveB, s - 300.0, s + 300.0);
    // A rebuild keeps the stored orientation. Picks at (1, 0) on A and (0, 1) on B, seen from the
    // crossing, give 1, a counter-clockwise turn.
    if (create == 1) {
        const AcGeVector3d a = page.pickPointA - P0, b = page.pickPointB - P0;
        page.triangularIslandOrientation = a.x * b.y - a.y * b.x > 0.0 ? 1 : -1;
    }
    // Taken after the cuts, since CutToWindow replaces the polyline and frees the one before.
    AcDbPolyline* A = page.curveA.get();
    AcDbPolyline* B = page.curveB.get();
    const int ori = page.triangularIslandOrientation;
    const int cfa = page.chainageFlowAX;
    const int cfb = page.chainageFlowBX;
    const bool ccw = ori == 1;
    const double r = z.r;

    AcGePoint3d c1, c2, c3;
    {
        // With n1 = 1 and r = 0.5 the centre lies 1.5 from A, leaving 1 clear. Drawing A the other
        // way flips cfa and the mirrored quadrant flips ori, so the product keeps to the island's
        // side; B has the island on its other hand, hence the minus.
        const ic::Polyline oa = ic::Offset(A, ori * cfa * (z.n1 + r));
        const ic::Polyline ob = ic::Offset(B, -cfb * ori * (z.m1 + r));
        if (!oa || !ob)
            return -1;
        if (!ic::NearestTo(ic::Intersect(oa.get(), ob.get()), P0, c1)) {
            out.reason = StepReason(45124, L"K1 (n1, m1, r)");
            return 1;
        }
    }
    {
        const ic::Polyline oa = ic::Offset(A, ori * cfa * (z.n2 + r));
        if (!oa)
            return -1;
        // The picked arm lies at lower stations when cfa is 1 and at higher ones when it is -1, so
        // the side asked for follows cfa.
        const AcGePoint3dArray points = ic::IntersectCircle(c1, z.n, oa.get());
        if (points.isEmpty())
            return 2;
        ExtremePointAlongCurve(points, oa.get(), c2, cfa == 1 ? -1 : 1);
        c2 = ic::Flat(c2);
    }
    {
        const ic::Polyline ob = ic::Offset(B, -cfb * ori * (z.m2 + r));
        if (!ob)
            return -1;
        const AcGePoint3dArray points = ic::IntersectCircle(c1, z.m, ob.get());
        if (points.isEmpty())
            return 3;
        ExtremePointAlongCurve(points, ob.get(), c3, cfb == 1 ? -1 : 1);
        c3 = ic::Flat(c3);
    }

    AcGePoint3d t1, t2;
    if (!OuterTangentPoints(c1, r, c2, r, t1, t2, ori))
        return 4;
    AcGePoint3dArray& v = out.outline;
    // The order is t1, t2, a1, a2, b1, b2. The corner arcs leave indices 1, 3 and 5, whose bulges
    // are set once the arc's end is known.
    ic::Append(v, t1, 0.0);
    ic::Append(v, t2, 0.0);

    AcGePoint3d a1, a2;
    double beta = 0.0;
    if (page.radiusTriangularIslandSide == GetIslandMsg(45115)) {
        if (!OuterTangentPoints(c2, r, c3, r, a1, a2, ori))
            return 5;
    } else {
        const double rv = FieldNumber(page.radiusTriangularIslandSide, kSideRadiusLimits);
        if (!std::isfinite(rv))
            return 7;
        // The side arc touches both corner circles from outside, so its centre is rv + r from
        // theirs. With rho = 5 and centres 6 apart, h is 3 and d is 4.
        const double rho = rv + r;
        const double h = c2.distanceTo(c3) / 2.0;
        if (rho * rho - h * h < 0.0)
            return 7;
        const double d = std::sqrt(rho * rho - h * h);
        AcGeVector3d u = ic::Turned((c3 - c2).normal(), ori == 1 ? -std::numbers::pi / 2.0 : std::numbers::pi / 2.0);
        const AcGePoint3d cs = c2 + (c3 - c2) / 2.0 + d * u;
        // An arc reaching this near to K1 would cut into the corner circle there.
        if (cs.distanceTo(c1) < rho)
            return 7;
        a1 = ic::ClosestOnCircle(c2, r, cs);
        a2 = ic::ClosestOnCircle(c3, r, cs);
        // Its centre is outside the island, so it runs against the sense of the corner arcs.
        beta = Bulge(cs, a1, a2, ori == -1);
    }
    ic::SetBulge(v, 1, Bulge(c2, t2, a1, ccw));
    ic::Append(v, a1, beta);
    ic::Append(v, a2, 0.0);

    AcGePoint3d b1, b2;
    if (!OuterTangentPoints(c3, r, c1, r, b1, b2, ori))
        return 8;
    ic::SetBulge(v, 3, Bulge(c3, a2, b1, ccw));
    ic::Append(v, b1, 0.0);
    ic::Append(v, b2, 0.0);
    ic::SetBulge(v, 5, Bulge(c1, b2, v[0], ccw));
    ic::Close(v);

    for (const AcGePoint3d& c : {c1, c2, c3}) {
        out.charPoints.append(c);
        out.construction.push_back({ic::MakeCircle(c, r), false, false});
    }
    return 0;
}

namespace {

// Code 7 has no entry because its message, 45119, is passed separately.
CString Island4Reason(int result, const CPropertyPage4& page)
{
    switch (result) {
    case 1:
        return CurveReason({{L"A", page.curveA != nullptr}, {L"B", page.curveB != nullptr}}, L"A, B");
    case 2:
        return StepReason(45124, L"K2 (N, n2, r)");
    case 3:
        return StepReason(45124, L"K3 (M, m2, r)");
    case 4:
        return StepReason(45126, L"K1, K2");
    case 5:
        return StepReason(45126, L"K2, K3");
    case 8:
        return StepReason(45126, L"K3, K1");
    default:
        return CString();
    }
}

}  // namespace

int BuildIsland4(CPropertyPage4& page, int create, const AcDbHandle& oldHandle)
{
    IslandBuildOutput output;
    int result = ComputeIsland4(page, create, output);
    if (result == 0)
        result = WriteIslandBuild(page, output, create, oldHandle, 2, [&page](AcDbObjectId main) {
            page.WriteIslandXdata(main);
            for (const AcDbHandle& curve : {page.handleA, page.handleB})
                if (!curve.isNull())
                    AttachIslandNotifierByHandle4(curve);
        });
    // INT_MAX as the limit keeps the result codes from being looked up as message numbers.
    if (result != 0)
        ReportIslandBuildFailure(output, result, create, INT_MAX, result == 7 ? 45119 : 0, Island4Reason(result, page),
                                 oldHandle);
    return result;
}
