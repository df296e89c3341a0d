// Triangular island of type 3 for right turners: placed by a drop island or
// by the left turners' lane edge AL and the road edge B, the right turners'
// arc joined to the side road's lane edge AR, three rounded corners, the
// edge line along B and the right edge of the right turners' lane.

#include <climits>
#include <cmath>
#include <cwchar>
#include <numbers>

#include "curve_operations.h"
#include "island_builds.h"
#include "island_curves.h"
#include "island_points.h"
#include "island_reactors.h"
#include "picked_crossing.h"
#include "plane_constructions.h"

namespace ic = island_curves;

namespace {

// Radius of all three rounded corners. It also goes into the offset that carries two of the corner
// centres, so the two uses must stay in step.
constexpr double kCorner = 0.5;

// The point (0, 0, -1) stands for "not set". A point at height 0 is at least 1 away from it, so
// even the origin counts as set.
bool PointIsSet(const AcGePoint3d& p) { return p.distanceTo(AcGePoint3d(0.0, 0.0, -1.0)) >= 1e-6; }

// Positive when b points to the left of a, negative when it points to the right, zero when they
// are parallel.
double CrossZ(const AcGeVector3d& a, const AcGeVector3d& b) { return a.x * b.y - a.y * b.x; }

struct Sizes {
    double brl = 0.0, brr = 0.0, br = 0.0, rra = 0.0, ab = 0.0, l = 0.0;
};

// The page's sizes and reference mode; reason names those not read.
bool ReadSizes(const CPropertyPage3& page, Sizes& s, CString& reason)
{
    // Every field is read before the test, so one bad entry does not stop the others from being
    // read and the reason can flag each of them.
    const bool brl = ReadPositive(page.roadWidthEntryLeftOut, s.brl);
    const bool brr = ReadPositive(page.roadWidthEntryRightOut, s.brr);
    const bool br = ReadPositive(page.roadWidthExit, s.br);
    const bool rra = ReadPositive(page.radiusRA, s.rra);
    const bool ab = ReadNotNegative(page.offset, s.ab);
    const bool l = ReadNotNegative(page.lengthOfTransition, s.l);
    const bool reference = page.typeOfReference == 0 || page.typeOfReference == 1;
    if (brl && brr && br && rra && ab && l && reference)
        return true;
    reason = FieldReason({{L"Brl", brl}, {L"Brr", brr}, {L"Br", br}, {L"Rra", rra}, {L"Ab", ab}, {L"L", l},
                          {L"Bezug", reference}});
    return false;
}

// The height is set to 0 whatever the polyline's elevation, so that constructions stay in the
// plane.
AcGePoint3d VertexOf(const AcDbPolyline* p, unsigned i)
{
    AcGePoint2d v;
    p->getPointAt(i, v);
    return AcGePoint3d(v.x, v.y, 0.0);
}

// The bulge belongs to the segment that starts at vertex i; 0 means a straight segment.
double BulgeOf(const AcDbPolyline* p, unsigned i)
{
    double b = 0.0;
    p->getBulgeAt(i, b);
    return b;
}

double Clockwise(const AcGePoint3d& centre, const AcGePoint3d& from, const AcGePoint3d& to)
{
    return ic::BulgeAbout(centre, from, to, false);
}

// Cuts the curve to 300 m about its point nearest point.
void CutAbout(ic::Polyline& curve, const AcGePoint3d& point)
{
    // Stations measured before this cut may no longer hold afterwards, because the start of the
    // curve can move. Callers keep points across the cut, not stations.
    const double s = ic::Station(curve.get(), point);
    ic::CutToWindow(curve, s - 300.0, s + 300.0);
}

// Joins the right edge RE to AR by an arc tangent to both, searched back
// from T2 along RE in steps of 1 m.
void ConnectToSideRoad(ic::Polyline& AR, AcDbPolyline* RE, const AcGePoint3d& C, const AcGePoint3d& T1,
                       const AcGePoint3d& T2, double rra)
{
    // RE arrives as the single arc from T1 to T2. On success it becomes T1, P, E with two arcs; if
    // no arc fits it stays as it was, though AR may have been reversed.
    const AcGeVector3d d = ic::Derivative(RE, T2);
    const AcGePoint3d PA = ic::Closest(AR.get(), T2);
    AcGeVector3d tA = ic::Derivative(AR.get(), PA);
    // AR is made to run the same way as RE at T2. With d = (1, 0) and tA = (-1, 0) the angle to
    // -tA is 0, so AR is reversed.
    if (d.angleTo(-tA) < d.angleTo(tA))
        ReversePolyline(AR.get());
    // The station has to be read after the possible reversal, which changes the distances from the
    // start; the point PA itself stays valid.
    const double sA = ic::Station(AR.get(), PA);
    const unsigned n = AR->numVerts();
    // Finds the start vertex of the segment holding PA. With vertices at 0, 40 and 90 and sA = 50,
    // vertex 2 is the first beyond it, so i = 1. If none lies beyond, i stays at the last vertex,
    // S stays empty and RE is not changed.
    unsigned i = n - 1;
    for (unsigned k = 0; k < n; ++k) {
        double station = 0.0;
        AR->getDistAtParam(static_cast<double>(k), station);
        if (station > sA) {
            i = k == 0 ? 0 : k - 1;
            break;
        }
    }
    AcGePoint3dArray S;
    for (unsigned k = i; k + 1 < n; ++k) {
        const AcGePoint3d p0 = VertexOf(AR.get(), k), p1 = VertexOf(AR.get(), k + 1);
        const double bulge = BulgeOf(AR.get(), k);
        if (bulge == 0.0) {
            S.append(p0);
            S.append(p1);
        } else {
            // Arcs are reduced to points because the search below tests pairs of neighbouring
            // points as straight pieces.
            ArcToPoints(p0, p1, bulge, 0.01, S);
        }
        double end = 0.0;
        AR->getDistAtParam(static_cast<double>(k + 1), end);
        if (end > sA + 300.0)
            break;
    }
    // Starts at T2, so the first hit keeps as much of the arc about C as the step allows. An arc
    // length of 12.4 gives tries at 12.4, 11.4 and so on down to 0.4; T1 itself is not tried.
    for (double s = ic::Station(RE, T2); s > 0.0; s -= 1.0) {
        const AcGePoint3d P = ic::PointAt(RE, s);
        const AcGeVector3d t = ic::Derivative(RE, P);
        for (int k = 0; k + 1 < S.length(); ++k) {
            AcGePoint3d c, E;
            double rho = 0.0;
            // Joining arcs tighter than half the turning radius are refused: with rra = 12 a
            // radius of 5.9 is skipped and 6 is accepted.
            if (TangentCircleAtPoint(P, t, S[k], S[k + 1], 1, c, rho, E) != 2 || rho < 0.5 * rra)
                continue;
            // The first arc is shortened to end at P, then the joining arc is added from P to E. P
            // and t were read from RE before these edits, so the search must end here.
            RE->setBulgeAt(0, Clockwise(C, T1, P));
            RE->setPointAt(1, AcGePoint2d(P.x, P.y));
            RE->setBulgeAt(1, Clockwise(c, P, E));
            RE->addVertexAt(2, AcGePoint2d(E.x, E.y), 0.0, -1.0, -1.0);
            return;
        }
    }
}

}  // namespace

// Orients and cuts the curves, finds the turning arc, then the corners, the outline and the edge
// lines, in that order because each step uses the previous ones. Returns 0 on success, -1 when an
// offset fails, otherwise a step number that Island3Reason turns into text. Changes to the page's
// curves, crossing point and direction remain even if a later step fails.
int ComputeIsland3(CPropertyPage3& page, IslandBuildOutput& out)
{
    if (!page.curveAL || !page.curveB)
        return 1;
    Sizes z;
    if (!ReadSizes(page, z, out.reason))
        return 1;
    // AL taken from a reference island is no picked curve of its own.
    AcGePoint3d P0;
    if (!PickedCrossing(page.curveAL, page.handleT.isNull() ? page.handleAL : AcDbHandle(), page.curveB, page.handleB,
                        P0))
        return 1;
    page.crossingPoint = P0;
    // AL must pass the reference point before the crossing. With P0 at station 120 and the
    // reference at 180, AL is reversed. The choice is kept in directionAL, which is replayed when
    // no reference point is set.
    if (PointIsSet(page.referencePoint)) {
        if (ic::Station(page.curveAL.get(), page.referencePoint) > ic::Station(page.curveAL.get(), P0)) {
            ReversePolyline(page.curveAL.get());
            page.directionAL = -1;
        } else {
            page.directionAL = 1;
        }
    } else if (page.directionAL == -1) {
        ReversePolyline(page.curveAL.get());
    }
    CutAbout(page.curveAL, P0);
    CutAbout(page.curveB, P0);
    // The plain pointers are taken only after the cuts, because CutAbout receives the owning
    // pointer by reference and may replace the curve.
    AcDbPolyline* AL = page.curveAL.get();
    AcDbPolyline* B = page.curveB.get();
    // B has to cross AL from left to right, since the signs of the later offsets depend on it.
    // With AL along (0, 1) and B along (-1, 0) the product is 1, so B is reversed.
    if (CrossZ(ic::Derivative(AL, P0), ic::Derivative(B, P0)) > 0.0)
        ReversePolyline(B);
    if (page.curveBR) {
        AcGePoint3d Q;
        // BR may cross AL more than once; the crossing nearest P0 is the one that belongs to this
        // junction.
        if (!ic::NearestTo(ic::Intersect(AL, page.curveBR.get()), P0, Q)) {
            out.reason = StepReason(45121, L"AL, BR");
            return 1;
        }
        CutAbout(page.curveBR, Q);
        if (CrossZ(ic::Derivative(AL, Q), ic::Derivative(page.curveBR.get(), Q)) > 0.0)
            ReversePolyline(page.curveBR.get());
    }
    if (page.curveAR) {
        AcGePoint3d Q;
        if (!ic::NearestTo(ic::Intersect(B, page.curveAR.get(), true), P0, Q)) {
            out.reason = StepReason(45121, L"B, AR");
            return 1;
        }
        CutAbout(page.curveAR, Q);
    }
    if (!page.curveBR) {
        // Without a picked BR the edge is derived from B, already oriented, so it needs no
        // direction test of its own.
        page.curveBR = ic::Offset(B, z.brr);
        if (!page.curveBR)
            return -1;
    }
    AcDbPolyline* BR = page.curveBR.get();
    ic::Polyline Lb = ic::Offset(AL, -z.brl);
    if (!Lb)
        return -1;

    // The right turners' arc: centre C, from T1 on BR to T2.
    AcGePoint3d C, T1, T2;
    std::unique_ptr<AcDbEntity> Kq;
    {
        // An arc of radius rra touches BR only if its centre lies rra away from it, so C is sought
        // on this offset.
        const ic::Polyline Ob = ic::Offset(BR, z.rra);
        if (!Ob)
            return -1;
        AcGePoint3dArray points;
        if (page.typeOfReference == 0) {
            if (AL->numVerts() < 2)
                return 3;
            // Q is read after AL was turned and cut, so those steps decide which vertex has index
            // 1.
            const AcGePoint3d Q = VertexOf(AL, 1);
            Kq = ic::MakeCircle(Q, z.br);
            // The arc must touch the circle of radius br about Q from outside. With rra = 12 and
            // br = 4, C lies 16 from Q, and T2 lies between them, 4 from Q and 12 from C.
            points = ic::IntersectCircle(Q, z.rra + z.br, Ob.get());
            if (points.isEmpty())
                return 3;
            ExtremePointAlongCurve(points, Ob.get(), C, -1);
            C = ic::Flat(C);
            T2 = ic::ClosestOnCircle(Q, z.br, C);
        } else {
            // Here C must also lie rra beyond Lb, so the arc touches both BR and Lb, and T2 is the
            // foot of C on Lb.
            const ic::Polyline Oa = ic::Offset(AL, -z.brl - z.rra);
            if (!Oa)
                return -1;
            points = ic::Intersect(Oa.get(), Ob.get());
            if (points.isEmpty())
                return 3;
            ExtremePointAlongCurve(points, Ob.get(), C, -1);
            C = ic::Flat(C);
            T2 = ic::Closest(Lb.get(), C);
        }
        T1 = ic::Closest(BR, C);
    }
    ic::Polyline RE = ic::Segment(T1, T2, Clockwise(C, T1, T2));
    if (page.curveAR)
        ConnectToSideRoad(page.curveAR, RE.get(), C, T1, T2, z.rra);

    // Corners: K1 where Cm meets Lb, K2 along Cm's tangent there, K3 along Lb.
    const double rm = z.rra + z.br;
    // Centres of the corner circles, not points of the outline; the island's sides run kCorner
    // outside the lines joining them.
    AcGePoint3d P1, P2, P3;
    {
        const AcGePoint3dArray points = ic::IntersectCircle(C, rm, Lb.get());
        if (points.isEmpty())
            return 4;
        ExtremePointAlongCurve(points, Lb.get(), P1, 1);
        P1 = ic::Flat(P1);
    }
    // The radius turned by a right angle is the tangent of Cm: C - P1 = (-16, 0) gives (0, 1).
    // Unit length is needed for the 1000.0 factor below to give the intended reach.
    AcGeVector3d n = ic::Turned(C - P1, -std::numbers::pi / 2.0);
    n.normalize();
    const AcGeVector3d tL = ic::Derivative(Lb.get(), P1);
    {
        // Centres on this offset put the corner circles in touch with the island side at ab. With
        // ab = 0.25 they lie 0.75 from B.
        const ic::Polyline Om = ic::Offset(B, z.ab + kCorner);
        if (!Om)
            return -1;
        const ic::Polyline towardsK2 = ic::Segment(P1, P1 + 1000.0 * n);
        if (!ic::NearestTo(ic::Intersect(towardsK2.get(), Om.get()), P1, P2))
            return 5;
        const ic::Polyline towardsK3 = ic::Segment(P1, P1 + 1000.0 * tL);
        if (!ic::NearestTo(ic::Intersect(towardsK3.get(), Om.get()), P1, P3))
            return 6;
    }
    ic::Polyline E0;
    {
        const ic::Polyline Oab = ic::Offset(B, z.ab);
        if (!Oab)
            return -1;
        // The feet of the two centres are where the corner roundings meet the side along B; the
        // piece between them starts at K2 and ends at K3.
        const AcGePoint3d Pa = ic::Closest(Oab.get(), P2), Pb = ic::Closest(Oab.get(), P3);
        AcDbPolyline* piece = nullptr;
        if (!ClipCurveToWindow(ic::Station(Oab.get(), Pa), ic::Station(Oab.get(), Pb), Oab.get(), piece))
            return 8;
        E0.reset(piece);
    }

    // Each outline point carries in z the bulge of the segment to the next point. For a straight
    // side the order is K2's foot, K3's foot, t1, t2, u1, u2.
    AcGePoint3dArray& V = out.outline;
    for (unsigned i = 0; i < E0->numVerts(); ++i)
        ic::Append(V, VertexOf(E0.get(), i), BulgeOf(E0.get(), i));
    AcGePoint3d t1, t2, u1, u2;
    if (!OuterTangentPoints(P3, kCorner, P1, kCorner, t1, t2, -1))
        return 9;
    // The last vertex of the side still has its old bulge. It is replaced now that t1, the end of
    // the rounding about P3, is known; the other two corners follow the same pattern.
    ic::SetBulge(V, V.length() - 1, Clockwise(P3, V[V.length() - 1], t1));
    ic::Append(V, t1, 0.0);
    ic::Append(V, t2, 0.0);
    if (!OuterTangentPoints(P1, kCorner, P2, kCorner, u1, u2, -1))
        return 10;
    ic::SetBulge(V, V.length() - 1, Clockwise(P1, t2, u1));
    ic::Append(V, u1, 0.0);
    ic::Append(V, u2, 0.0);
    ic::SetBulge(V, V.length() - 1, Clockwise(P2, u2, V[0]));
    ic::Close(V);

    // The edge line along B, from the right turners' lane to the island.
    AcGePoint3d X, Z;
    {
        const AcGePoint3dArray points = ic::IntersectCircle(C, rm, B);
        if (points.isEmpty())
            return 11;
        ExtremePointAlongCurve(points, B, X, 1);
        X = ic::Flat(X);
    }
    const AcGePoint3d Y = ic::Closest(B, V[2]);
    AcDbPolyline* edge = nullptr;
    if (!ClipCurveToWindow(ic::Station(B, X), ic::Station(B, Y), B, edge))
        return 12;
    ic::Polyline EL(edge);
    EL->setConstantWidth(0.1);
    {
        // A temporary closed polyline rebuilt from the outline, needed only to intersect it with
        // Cm; z is passed as the bulge.
        auto closed = std::make_unique<AcDbPolyline>();
        for (const AcGePoint3d& v : V)
            closed->addVertexAt(closed->numVerts(), AcGePoint2d(v.x, v.y), v.z, -1.0, -1.0);
        closed->setClosed(true);
        const AcGePoint3dArray points = ic::IntersectCircle(C, rm, closed.get());
        if (points.isEmpty())
            return 13;
        ExtremePointAlongCurve(points, closed.get(), Z, 1);
        Z = ic::Flat(Z);
    }
    // Put in front, so the edge line runs from Z on the island along Cm to X and then along B. The
    // width is given here because the constant width was set before this vertex existed.
    EL->addVertexAt(0, AcGePoint2d(Z.x, Z.y), ic::BulgeAbout(C, Z, X, true), 0.1, 0.1);

    if (page.withRightEdgeRO == 0) {
        // The lane edge starts on B, l before X, and runs straight to the arc. Inserting U shifts
        // the old start to index 1, where it is moved to the tangent point. The bulge is then
        // recalculated up to vertex 2, which is T2 or the start of the joining arc.
        const AcGePoint3d U = ic::PointAt(B, ic::Station(B, X) - z.l);
        AcGePoint3d tp;
        if (!TangentPointFromPoint(U, C, z.rra, tp, -1))
            return 14;
        RE->addVertexAt(0, AcGePoint2d(U.x, U.y), 0.0, -1.0, -1.0);
        RE->setPointAt(1, AcGePoint2d(tp.x, tp.y));
        RE->setBulgeAt(1, Clockwise(C, tp, VertexOf(RE.get(), 2)));
    }
    // Lb is no longer needed for calculation, so its outer vertices can go; the test leaves at
    // least two.
    if (Lb->numVerts() > 3) {
        Lb->removeVertexAt(Lb->numVerts() - 1);
        Lb->removeVertexAt(0);
    }

    // Must come after the last change to RE and before it is moved away. These points are output
    // even when the edge itself is not drawn.
    for (unsigned i = 0; i < RE->numVerts(); ++i)
        out.charPoints.append(VertexOf(RE.get(), i));
    for (const AcGePoint3d& p : {P2, P3, P1, C})
        out.charPoints.append(p);
    out.construction.push_back({std::move(Lb), false, false});
    if (Kq)
        out.construction.push_back({std::move(Kq), false, false});
    out.construction.push_back({ic::MakeCircle(C, rm), false, false});
    for (const AcGePoint3d& p : {P2, P3, P1})
        out.construction.push_back({ic::MakeCircle(p, kCorner), false, false});
    out.trailing.push_back({std::move(EL), true, false});
    if (page.drawRightEdgeRO)
        out.trailing.push_back({std::move(RE), true, false});
    return 0;
}

namespace {

// Result 1 also covers unread sizes and a missing crossing with BR or AR; those cases put their
// text in out.reason. Results without a case, such as -1, give an empty text.
CString Island3Reason(int result, const CPropertyPage3& page)
{
    switch (result) {
    case 1:
        return CurveReason({{L"AL", page.curveAL != nullptr}, {L"B", page.curveB != nullptr}}, L"AL, B");
    case 3:
        return StepReason(45122, page.typeOfReference == 0 ? L"BR, T (Br)" : L"BR, AL (Brl)");
    case 4:
        return StepReason(45123, L"AL (Brl)");
    case 5:
        return StepReason(45124, L"K2 (Ab)");
    case 6:
        return StepReason(45124, L"K3 (Ab)");
    case 8:
        return StepReason(45125, L"Inselseite (Ab)");
    case 9:
        return StepReason(45126, L"K3, K1");
    case 10:
        return StepReason(45126, L"K1, K2");
    case 11:
        return StepReason(45123, L"B");
    case 12:
        return StepReason(45125, L"Randlinie");
    case 13:
        return StepReason(45123, L"Insel");
    case 14:
        return StepReason(45127);
    default:
        return CString();
    }
}

}  // namespace

// Writes to the drawing only after a complete calculation. A failure of either stage ends in the
// same report, and its code is returned.
int BuildIsland3(CPropertyPage3& page, int create, const AcDbHandle& oldHandle)
{
    IslandBuildOutput output;
    int result = ComputeIsland3(page, output);
    if (result == 0)
        result = WriteIslandBuild(page, output, create, oldHandle, 8, [&page](AcDbObjectId main) {
            page.WriteIslandXdata(main);
            // In mode 0 a notifier goes on the handleT object in place of AL and B; BR and AR get
            // theirs in both modes. Null handles are skipped.
            if (page.typeOfReference == 0) {
                if (!page.handleT.isNull())
                    AttachIslandNotifierByHandle3(page.handleT);
            } else {
                for (const AcDbHandle& curve : {page.handleAL, page.handleB})
                    if (!curve.isNull())
                        AttachIslandNotifierByHandle3(curve);
            }
            for (const AcDbHandle& curve : {page.handleBR, page.handleAR})
                if (!curve.isNull())
                    AttachIslandNotifierByHandle3(curve);
        });
    if (result != 0)
        ReportIslandBuildFailure(output, result, create, INT_MAX, 0, Island3Reason(result, page), oldHandle);
    return result;
}
