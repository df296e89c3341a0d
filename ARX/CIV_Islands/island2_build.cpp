// Drop-shaped island of type 2: turning circles meeting in a nose 2 m from
// the road edge, a head rounding of radius Rr, a fixed tail circle and the
// hatched ground area beside the island, in three constructions by the
// crossing angle.

#include <cmath>
#include <cstdio>
#include <numbers>

#include "acad/dbline.h"
#include "curve_operations.h"
#include "island_builds.h"
#include "island_curves.h"
#include "island_drop_parts.h"
#include "island_points.h"
#include "plane_constructions.h"

namespace ic = island_curves;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTail = kDropRounding;

struct Radii {
    double rc = 0.0, rd = 0.0, ra = 0.0, rr = 0.0;
};

struct Line2 {
    AcGePoint3d start, end;
    // The line ends on the head circle rather than on the turning circle.
    bool toHead = false;
};

std::unique_ptr<AcDbEntity> CircleEntity(const AcGePoint3d& centre, double radius)
{
    return ic::MakeCircle(centre, radius);
}

std::unique_ptr<AcDbEntity> LineEntity(const Line2& line)
{
    return std::make_unique<AcDbLine>(ic::Flat(line.start), ic::Flat(line.end));
}

// The outer tangent from the tail circle to a turning circle, or to the head
// circle instead when the turning circle's touching point lies on the side
// sign of the head circle's one.
bool TailLine(const AcGePoint3d& Mt, const AcGePoint3d& M, double radius, const AcGePoint3d& Ms, double rr, int side,
              int sign, Line2& line)
{
    AcGePoint3d a1, a2, b1, b2;
    if (!OuterTangentPoints(Mt, kTail, M, radius, a1, a2, side) || !OuterTangentPoints(Mt, kTail, Ms, rr, b1, b2, side))
        return false;
    const double c = ic::Cross(M, a2, b2);
    const bool toHead = sign > 0 ? c > 0.0 : c < 0.0;
    line = toHead ? Line2{b1, b2, true} : Line2{a1, a2, false};
    return true;
}

bool HeadCircle(const AcGePoint3d& Md, double rd, const AcGePoint3d& Mc, double rc, double rr,
                const AcGePoint3d& ref, AcGePoint3d& Ms)
{
    AcGePoint3d p1, p2;
    const int meet = CircleCircle(Md, Mc, rd - rr, rc - rr, p1, p2);
    if (meet == 1)
        Ms = p1;
    else if (meet == 3)
        Ms = p1.distanceTo(ref) < p2.distanceTo(ref) ? p1 : p2;
    else
        return false;
    return true;
}

// N: where the radial line from Md to T crosses Kd.
bool NosePoint(const AcGePoint3d& Md, double rd, const AcGePoint3d& T, AcGePoint3d& N)
{
    AcGePoint3d p1, p2;
    const int mask = SegmentCircle(Md, rd, Md, T, p1, p2);
    if (mask == 1)
        N = p1;
    else if (mask == 2)
        N = p2;
    else
        return false;
    return true;
}

// Kc through N touching C: 0, -1 (C not offset) or 45044.
int TurningCircleThroughNose(AcDbPolyline* C, const AcGePoint3d& N, double rc, AcGePoint3d& Mc)
{
    const ic::Polyline shifted = ic::Offset(C, -rc);
    if (!shifted)
        return -1;
    const AcGePoint3dArray points = ic::IntersectCircle(N, rc, shifted.get());
    if (points.isEmpty())
        return 45044;
    ExtremePointAlongCurve(points, shifted.get(), Mc, -1);
    Mc = ic::Flat(Mc);
    return 0;
}

void AppendVertex(AcDbPolyline& p, const AcGePoint3d& point, double bulge)
{
    p.addVertexAt(p.numVerts(), AcGePoint2d(point.x, point.y), bulge, -1.0, -1.0);
}

int Square(CPropertyPage2& page, const Radii& r, IslandBuildOutput& out)
{
    AcDbPolyline* A = page.curveA.get();
    AcDbPolyline* B = page.curveB.get();
    AcDbPolyline* C = page.curveC.get();
    AcDbPolyline* D = page.curveD.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);

    const ic::Polyline axis = ic::Copy(*A);
    const double f = ShapeFactor(page.crossingAngle * 200.0 / kPi);
    ic::Polyline shifted = ic::Offset(axis.get(), f);
    if (!shifted)
        return -1;
    AcGePoint3d S, Md, T, N, Mc, Ms, U;
    if (!ic::NearestTo(ic::Intersect(shifted.get(), D), X, S) ||
        !ic::TangentCircleNear(shifted.get(), -r.rd, D, r.rd, S, r.rd, Md))
        return 45043;
    if (!ic::NearestTo(ic::IntersectCircle(Md, r.rd + 2.0, B), X, T))
        return 45052;
    if (!NosePoint(Md, r.rd, T, N))
        return 45044;
    if (const int kc = TurningCircleThroughNose(C, N, r.rc, Mc); kc != 0)
        return kc;
    if (!HeadCircle(Md, r.rd, Mc, r.rc, r.rr, X, Ms)) {
        out.reason = HeadCircleReason(Md, r.rd, Mc, r.rc, r.rr, L"Rr");
        return 45045;
    }
    {
        const ic::Polyline B40 = ic::Offset(B, 40.0);
        if (!B40)
            return -1;
        if (!ic::NearestTo(ic::Intersect(B40.get(), axis.get()), Ms, U)) {
            // The tail of type 2 lies on its own 40 m line, not type 1's.
            out.reason = StepReason(45129);
            return 45046;
        }
    }
    AcGePoint3d V1, V2;
    if (!TangentPointFromPoint(U, Mc, r.rc, V1, -1)) {
        out.reason = TailPointReason(45047, U, {Mc, r.rc, L"Kc", L"Rc"});
        return 45047;
    }
    AcGePoint3d W = ic::ClosestOnCircle(Mc, r.rc, Ms);
    if (ic::Cross(Mc, W, V1) < 0.0)
        V1 = W;
    if (!TangentPointFromPoint(U, Md, r.rd, V2, 1)) {
        out.reason = TailPointReason(45048, U, {Md, r.rd});
        return 45048;
    }
    W = ic::ClosestOnCircle(Md, r.rd, Ms);
    if (ic::Cross(Md, W, V2) > 0.0)
        V2 = W;

    const AcGeVector3d u1 = V1 - U, u2 = V2 - U;
    const double h = AngleBetween(u2, u1, true) / 2.0;
    AcGeVector3d b = ic::Turned(u2, h);
    b.normalize();
    const double t = 1.25 / std::sin(h);
    const AcGeVector3d p = ic::Turned(b, kPi / 2.0);
    const AcGePoint3d Mt = U + t * b + 0.5 * p;
    if (!(t / std::cos(h) <= std::min(u1.length(), u2.length())))
        return 45049;
    Line2 Et;
    if (!TailLine(Mt, Md, r.rd, Ms, r.rr, 1, -1, Et)) {
        out.reason = StepReason(45053, TailLineReason(Mt, {Md, r.rd}, Ms, r.rr));
        return 45053;
    }

    const AcGePoint3d W1 = ic::ClosestOnCircle(Mc, r.rc, Ms);
    const AcGePoint3d T1 = ClosestOnSegment(U, V1, Mt);
    const AcGePoint3d T2 = ClosestOnSegment(Et.start, Et.end, Mt);
    const AcGePoint3d T3 = Et.end;
    const AcGePoint3d T4 = ic::ClosestOnCircle(Md, r.rd, Ms);
    const double tailBulge = ic::BulgeAbout(Mt, T1, T2, true);
    AcGePoint3dArray& o = out.outline;
    ic::Append(o, W1, ic::BulgeAbout(Mc, W1, V1, true));
    ic::Append(o, V1, 0.0);
    ic::Append(o, T1, tailBulge);
    ic::Append(o, T2, 0.0);
    // A tail line tangent to the head circle leaves Kd out, as below 72
    // degrees.
    ic::AppendToHead(o, T3, !Et.toHead, Md, T4, Ms, W1);
    ic::Close(o);
    // No room for the tail beside the axis or the other circles: the arcs
    // would wrap round and the outline cross itself.
    if (!OutlineIsSound(o))
        return 45049;

    out.ground = std::make_unique<AcDbPolyline>();
    AppendVertex(*out.ground, T1, tailBulge);
    AppendVertex(*out.ground, T2, 0.0);
    AppendVertex(*out.ground, T3, ic::BulgeAbout(Et.toHead ? Ms : Md, T3, Et.toHead ? T4 : V2, true));
    if (Et.toHead)
        AppendVertex(*out.ground, T4, ic::BulgeAbout(Md, T4, V2, true));
    AppendVertex(*out.ground, V2, 0.0);
    AppendVertex(*out.ground, U, 0.0);
    out.ground->setClosed(true);

    // The shifted axis is drawn without its end vertices (the 200 m the
    // pick added at each end).
    if (shifted->numVerts() > 3) {
        shifted->removeVertexAt(shifted->numVerts() - 1);
        shifted->removeVertexAt(0);
    }
    out.construction.push_back({std::move(shifted), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd + 2.0), false, false});
    out.construction.push_back({ic::Segment(Md, T), false, false});
    out.construction.push_back({CircleEntity(Mc, r.rc), false, false});
    out.construction.push_back({CircleEntity(Ms, r.rr), false, false});
    out.construction.push_back({LineEntity({U, V1}), false, false});
    out.construction.push_back({LineEntity({U, V2}), false, false});
    out.construction.push_back({CircleEntity(Mt, kTail), false, false});
    out.construction.push_back({LineEntity(Et), false, false});
    for (const AcGePoint3d& q : {Mc, Md, Ms, Mt, U, V2})
        out.charPoints.append(q);
    return 0;
}

int Acute(CPropertyPage2& page, const Radii& r, IslandBuildOutput& out)
{
    AcDbPolyline* B = page.curveB.get();
    AcDbPolyline* C = page.curveC.get();
    AcDbPolyline* D = page.curveD.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);

    BentAxis axis;
    if (!MakeBentAxis(page.curveA.get(), B, X, r.ra, 1, axis))
        return 45050;
    AcDbPolyline* A1 = axis.bent.get();
    const AcGePoint3d& P = axis.centre;
    AcGePoint3d S, Md, T, N, Mc, Ms;
    if (!ic::NearestTo(ic::Intersect(A1, D), P, S) || !ic::TangentCircleNear(A1, -r.rd, D, r.rd, S, r.rd, Md))
        return 45043;
    if (!ic::NearestTo(ic::IntersectCircle(Md, r.rd + 2.0, B), X, T) || !NosePoint(Md, r.rd, T, N))
        return 45044;
    if (const int kc = TurningCircleThroughNose(C, N, r.rc, Mc); kc != 0)
        return kc;
    if (!HeadCircle(Md, r.rd, Mc, r.rc, r.rr, X, Ms)) {
        out.reason = HeadCircleReason(Md, r.rd, Mc, r.rc, r.rr, L"Rr");
        return 45045;
    }

    const double sK = ic::Station(A1, ic::Closest(A1, Ms));
    const AcGePoint3d Z = ic::PointAt(A1, sK - 25.0);
    AcGeVector3d n = ic::Turned(ic::Derivative(A1, Z), kPi / 2.0);
    n.normalize();
    const AcGePoint3d Mt = Z + 1.75 * n;
    Line2 Et1, Et2;
    if (!TailLine(Mt, Mc, r.rc, Ms, r.rr, -1, 1, Et1)) {
        out.reason = StepReason(45047, TailLineReason(Mt, {Mc, r.rc, L"Kc", L"Rc"}, Ms, r.rr));
        return 45047;
    }
    if (!TailLine(Mt, Md, r.rd, Ms, r.rr, 1, -1, Et2)) {
        out.reason = StepReason(45048, TailLineReason(Mt, {Md, r.rd}, Ms, r.rr));
        return 45048;
    }

    const AcGePoint3d W1 = ic::ClosestOnCircle(Mc, r.rc, Ms);
    const AcGePoint3d T1 = ClosestOnSegment(Et1.start, Et1.end, Mt);
    const AcGePoint3d T2 = ClosestOnSegment(Et2.start, Et2.end, Mt);
    const AcGePoint3d T3 = Et2.end;
    const AcGePoint3d T4 = ic::ClosestOnCircle(Md, r.rd, Ms);
    // A tail line taken tangent to the head circle leaves out that side's
    // turning circle: the outline runs round the head circle to the line
    // instead of round the turning circle the whole way back.
    const AcGePoint3d headEnd = Et1.toHead ? Et1.end : W1;
    const double tailBulge = ic::BulgeAbout(Mt, T1, T2, true);
    AcGePoint3dArray& o = out.outline;
    if (!Et1.toHead)
        ic::Append(o, W1, ic::BulgeAbout(Mc, W1, Et1.end, true));
    ic::Append(o, Et1.end, 0.0);
    ic::Append(o, T1, tailBulge);
    ic::Append(o, T2, 0.0);
    ic::AppendToHead(o, T3, !Et2.toHead, Md, T4, Ms, headEnd);
    ic::Close(o);
    // No room for the tail beside the axis or the other circles: the arcs
    // would wrap round and the outline cross itself.
    if (!OutlineIsSound(o))
        return 45049;

    // Ground: the strip between the island's side towards Kd and the bent
    // axis, back to 40 m behind the head.
    const AcGePoint3d Y = ic::Closest(A1, Md);
    const double sF = ic::Station(A1, axis.f);
    const AcGePoint3d T40 = ic::PointAt(A1, sK - 40.0);
    out.ground = std::make_unique<AcDbPolyline>();
    AcDbPolyline* ground = out.ground.get();
    AppendVertex(*ground, T1, tailBulge);
    AppendVertex(*ground, T2, 0.0);
    AppendVertex(*ground, T3, ic::BulgeAbout(Md, T3, Y, true));
    AppendVertex(*ground, Y, ic::BulgeAbout(P, Y, axis.f, false));
    ClipCurveToWindow(sF, sK - 40.0, A1, ground);
    AcGePoint3d Cf, Tf;
    double radius = 0.0;
    const int fillet = TangentCircleAtPoint(T40, ic::Derivative(A1, T40), Et1.start, Et1.end, -1, Cf, radius, Tf);
    if (fillet == 1 || fillet == 2) {
        ground->setBulgeAt(ground->numVerts() - 1, ic::BulgeAbout(Cf, T40, Tf, true));
        AppendVertex(*ground, Tf, 0.0);
    }
    ground->setClosed(true);

    ic::Polyline arcFQ = ic::Segment(axis.f, axis.q, ic::BulgeAbout(P, axis.f, axis.q, true));
    const AcGePoint3d onArc = ic::Closest(arcFQ.get(), Md);
    out.construction.push_back({std::move(arcFQ), true, true});
    out.construction.push_back({CircleEntity(Md, r.rd), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd + 2.0), false, false});
    out.construction.push_back({ic::Segment(Md, T), false, false});
    out.construction.push_back({CircleEntity(Mc, r.rc), false, false});
    out.construction.push_back({CircleEntity(Ms, r.rr), false, false});
    out.construction.push_back({LineEntity(Et1), false, false});
    out.construction.push_back({LineEntity(Et2), false, false});
    out.construction.push_back({CircleEntity(Mt, kTail), false, false});
    for (const AcGePoint3d& q : {Mc, Md, Ms, Mt, onArc, axis.f})
        out.charPoints.append(q);
    return 0;
}

int Obtuse(CPropertyPage2& page, const Radii& r, IslandBuildOutput& out, int* passes)
{
    AcDbPolyline* B = page.curveB.get();
    AcDbPolyline* C = page.curveC.get();
    AcDbPolyline* D = page.curveD.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);

    BentAxis axis;
    if (!MakeBentAxis(page.curveA.get(), B, X, r.ra, -1, axis))
        return 45050;
    AcDbPolyline* A1 = axis.bent.get();
    const AcGePoint3d& P = axis.centre;
    const AcGePoint3d& Q = axis.q;

    AcGePoint3d R;
    if (!ic::NearestTo(ic::IntersectCircle(Q, 2.5, B), ic::PointAt(B, ic::Station(B, Q) - 2.5), R))
        return 45042;
    AcGeVector3d n = ic::Turned(ic::Derivative(B, R), kPi / 2.0);
    n.normalize();
    ic::Polyline L = ic::Segment(R + 25.0 * n, R - 25.0 * n);
    AcGePoint3d S, Mc;
    if (!ic::NearestTo(ic::Intersect(L.get(), C), Q, S) || !ic::TangentCircleNear(L.get(), r.rc, C, -r.rc, S, r.rc, Mc))
        return 45044;

    // Search along B for the point E at which Kd (touching D) meets Kc 2 m
    // from B, halving the step each time the distance passes 2.
    AcGePoint3d Md, H, searched;
    {
        const ic::Polyline centres = ic::Offset(D, r.rd);
        if (!centres)
            return -1;
        AcGePoint3dArray onB = ic::IntersectCircle(Mc, r.rc, B);
        if (onB.isEmpty())
            return 45052;
        AcGePoint3d E;
        double s = ExtremePointAlongCurve(onB, B, E, 1);
        E = ic::Flat(E);
        double step = 0.5, sense = -1.0, previous = 0.0;
        bool converged = false;
        int pass = 0;
        for (; pass < 1000 && !converged; ++pass) {
            const AcGePoint3dArray points = ic::IntersectCircle(E, r.rd + 2.0, centres.get());
            if (points.isEmpty())
                return 45052;
            ExtremePointAlongCurve(points, centres.get(), Md, -1);
            Md = ic::Flat(Md);
            if (pass == 0) {
                H = E;
            } else {
                AcGePoint3d p1, p2;
                const int mask = SegmentCircle(Mc, r.rc, Md, E, p1, p2);
                if (mask == 1)
                    H = p1;
                else if (mask == 2)
                    H = p2;
                else
                    return 45052;
            }
            const double d = H.distanceTo(E);
            if ((previous < 2.0 && 2.0 < d) || (d < 2.0 && 2.0 < previous)) {
                step /= 2.0;
                sense = -sense;
            }
            searched = E;
            s += sense * step;
            E = ic::PointAt(B, s);
            previous = d;
            converged = std::fabs(d - 2.0) <= 1e-4;
        }
        if (passes != nullptr)
            *passes = pass;
        // A search that never came within 0.1 mm of 2 m has no nose to build on.
        if (!converged)
            return 45052;
    }

    AcGePoint3d Ms;
    if (!HeadCircle(Md, r.rd, Mc, r.rc, r.rr, H, Ms)) {
        out.reason = HeadCircleReason(Md, r.rd, Mc, r.rc, r.rr, L"Rr");
        return 45045;
    }
    if (r.rc >= 30.0 || r.ra <= 30.0) {
        out.reason = StepReason(45130);
        return 45046;
    }
    AcGePoint3d p1, p2, R30;
    const int meet = CircleCircle(Mc, P, 30.0 - r.rc, r.ra - 30.0, p1, p2);
    if (meet == 1)
        R30 = p1;
    else if (meet == 3)
        R30 = p1.distanceTo(H) > p2.distanceTo(H) ? p1 : p2;
    else {
        out.reason = StepReason(45130);
        return 45046;
    }
    // The R 30 arc touches Kc from inside and the axis: its arc from inside,
    // or its straight part where the arc's circle would be touched before
    // the arc begins. The joins lie on the lines through the centres (or
    // square to the axis), so that every join is tangent.
    AcGePoint3d J2 = P + r.ra * (R30 - P).normal();
    const double sF = ic::Station(A1, axis.f);
    if (ic::Station(A1, J2) < sF) {
        AcGePoint3d onStraight;
        bool found = false;
        for (double side : {30.0, -30.0}) {
            const ic::Polyline parallel = ic::Offset(A1, side);
            AcGePoint3d candidate;
            if (parallel && ic::NearestTo(ic::IntersectCircle(Mc, 30.0 - r.rc, parallel.get()), R30, candidate) &&
                ic::Station(A1, ic::Closest(A1, candidate)) < sF &&
                (!found || candidate.distanceTo(R30) < onStraight.distanceTo(R30))) {
                onStraight = candidate;
                found = true;
            }
        }
        if (!found) {
            out.reason = StepReason(45130);
            return 45046;
        }
        R30 = ic::Flat(onStraight);
        J2 = ic::Closest(A1, R30);
    }
    const AcGePoint3d J1 = R30 + 30.0 * (Mc - R30).normal();

    const double sK = ic::Station(A1, ic::Closest(A1, Ms));
    const AcGePoint3d Z = ic::PointAt(A1, sK - 25.0);
    AcGeVector3d m = ic::Turned(ic::Derivative(A1, Z), -kPi / 2.0);
    m.normalize();
    const AcGePoint3d Mt = Z + kTail * m;
    Line2 Et2;
    if (!TailLine(Mt, Md, r.rd, Ms, r.rr, 1, -1, Et2)) {
        out.reason = StepReason(45048, TailLineReason(Mt, {Md, r.rd}, Ms, r.rr));
        return 45048;
    }

    const AcGePoint3d W1 = ic::ClosestOnCircle(Mc, r.rc, Ms);
    // A head circle touching Kc beyond the R 30 arc's start would take Kc's
    // arc the long way round: the turning circles leave the head no room.
    if (AngleBetween(W1 - Mc, J1 - Mc, true) > kPi)
        return 45045;
    const AcGePoint3d Zp = ic::Closest(A1, Mt);
    const AcGePoint3d T4 = ic::ClosestOnCircle(Md, r.rd, Ms);
    AcGePoint3dArray& o = out.outline;
    ic::Append(o, W1, ic::BulgeAbout(Mc, W1, J1, true));
    ic::Append(o, J1, ic::BulgeAbout(R30, J1, J2, true));
    // Along the axis from J2 to Zp: round its arc, and on along its straight
    // part when Zp lies beyond the arc's end.
    const double sJ2 = ic::Station(A1, J2);
    const double sZp = ic::Station(A1, Zp);
    if (sJ2 <= sF + 1e-9 && sZp <= sF + 1e-9) {
        ic::Append(o, J2, 0.0);
    } else if ((sZp < sF && sF < sJ2) || (sJ2 < sF && sF < sZp)) {
        ic::Append(o, J2, ic::BulgeAbout(P, J2, axis.f, true));
        ic::Append(o, axis.f, 0.0);
    } else {
        ic::Append(o, J2, ic::BulgeAbout(P, J2, Zp, true));
    }
    const double tailBulge = ic::BulgeAbout(Mt, Zp, Et2.start, true);
    ic::Append(o, Zp, tailBulge);
    ic::Append(o, Et2.start, 0.0);
    // A tail line tangent to the head circle leaves Kd out, as below 72
    // degrees.
    ic::AppendToHead(o, Et2.end, !Et2.toHead, Md, T4, Ms, W1);
    ic::Close(o);
    // No room for the tail beside the axis or the other circles: the arcs
    // would wrap round and the outline cross itself.
    if (!OutlineIsSound(o))
        return 45049;

    // Ground: behind the tail, between the axis and the tail line, back to
    // 40 m behind the head.
    const AcGePoint3d T40 = ic::PointAt(A1, sK - 40.0);
    out.ground = std::make_unique<AcDbPolyline>();
    AcDbPolyline* ground = out.ground.get();
    AppendVertex(*ground, Zp, tailBulge);
    AppendVertex(*ground, Et2.start, 0.0);
    AcGePoint3d Cf, Tf;
    double radius = 0.0;
    const int fillet = TangentCircleAtPoint(T40, ic::Derivative(A1, T40), Et2.start, Et2.end, 1, Cf, radius, Tf);
    if (fillet == 1 || fillet == 2)
        AppendVertex(*ground, Tf, ic::BulgeAbout(Cf, Tf, T40, true));
    else
        AppendVertex(*ground, Et2.start, 0.0);
    ClipCurveToWindow(ic::Station(A1, T40), ic::Station(A1, Zp), A1, ground);
    if (ground->numVerts() > 3)
        ground->removeVertexAt(ground->numVerts() - 1);
    ground->setClosed(true);
    AcGePoint2d third, fourth;
    ground->getPointAt(2, third);
    ground->getPointAt(ground->numVerts() > 3 ? 3 : 2, fourth);

    ic::Polyline arcFQ = ic::Segment(axis.f, Q, ic::BulgeAbout(P, axis.f, Q, false));
    out.construction.push_back({std::move(arcFQ), true, true});
    out.construction.push_back({ic::Segment(R + 25.0 * n, R), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd + 2.0), false, false});
    out.construction.push_back({ic::Segment(Md, searched), false, false});
    out.construction.push_back({CircleEntity(Mc, r.rc), false, false});
    out.construction.push_back({CircleEntity(Ms, r.rr), false, false});
    out.construction.push_back({ic::Segment(J1, J2, ic::BulgeAbout(R30, J1, J2, true)), false, false});
    out.construction.push_back({LineEntity(Et2), false, false});
    out.construction.push_back({CircleEntity(Mt, kTail), false, false});
    for (const AcGePoint3d& q : {Mc, Md, Ms, Mt, P, R30, axis.f, AcGePoint3d(third.x, third.y, 0.0),
                                 AcGePoint3d(fourth.x, fourth.y, 0.0)})
        out.charPoints.append(q);
    return 0;
}

}  // namespace

int ComputeIsland2(CPropertyPage2& page, IslandBuildOutput& output, int* searchPasses)
{
    Radii r;
    const bool ra = ReadPositive(page.ra, r.ra), rc = ReadPositive(page.rc, r.rc), rd = ReadPositive(page.rd, r.rd);
    const bool rr = ReadPositive(page.rr, r.rr);
    if (!(ra && rc && rd && rr)) {
        // Code 1 alone would read as curves that do not cross.
        output.reason = FieldReason({{L"Ra", ra}, {L"Rc", rc}, {L"Rd", rd}, {L"Rr", rr}});
        return 1;
    }
    const int prepared = PrepareLaneEdges(page);
    if (prepared != 0)
        return prepared;
    const double angle = page.crossingAngle;
    // A and B never found crossing once leave no angle to build on.
    if (!(std::fabs(angle) >= 1e-6))
        return 1;
    output.drawHatch2 = page.drawHatch2 != 0;
    output.hatch2Type = page.hatch2Type;
    if (angle < 0.4 * kPi - kJunctionAngleSlack)
        return Acute(page, r, output);
    if (angle <= 0.6 * kPi + kJunctionAngleSlack)
        return Square(page, r, output);
    return Obtuse(page, r, output, searchPasses);
}

int ComputeIsland2(CPropertyPage2& page, IslandBuildOutput& output) { return ComputeIsland2(page, output, nullptr); }

int BuildIsland2(CPropertyPage2& page, int create, const AcDbHandle& oldHandle)
{
    IslandBuildOutput output;
    int result = ComputeIsland2(page, output);
    if (result == 0)
        result = WriteIslandBuild(page, output, create, oldHandle, 8, [&page](AcDbObjectId main) {
            page.WriteIslandXdata(main);
            AttachLaneEdgeNotifiers(page);
        });
    if (result != 0)
        ReportIslandBuildFailure(output, result, create, 3, 0, DropIslandReason(result, page), oldHandle);
    return result;
}
