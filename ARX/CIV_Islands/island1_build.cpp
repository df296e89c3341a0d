// Drop-shaped island of type 1: the orientation of the picked curves shared
// with type 2, the preparation of the lane edges and the three outline
// constructions by the crossing angle.

#include <cmath>
#include <numbers>

#include "acad/dbline.h"
#include "acad/gemat3d.h"
#include "curve_operations.h"
#include "island_builds.h"
#include "island_curves.h"
#include "island_drop_parts.h"
#include "island_reactors.h"
#include "picked_crossing.h"
#include "plane_constructions.h"

namespace ic = island_curves;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNose = kDropRounding;

// The point (0, 0, -1) marks a pick that was not made. A real pick at the origin with z 0 is 1
// away from it and still counts as set.
bool PointIsSet(const AcGePoint3d& p) { return p.distanceTo(AcGePoint3d(0.0, 0.0, -1.0)) >= 1e-6; }

// Positive when b points to the left of a, negative when it points to the right.
double CrossZ(const AcGeVector3d& a, const AcGeVector3d& b) { return a.x * b.y - a.y * b.x; }

struct Radii {
    double rc = 0.0, rd = 0.0, ra = 0.0;
};

// The circles of the island as they are drawn.
std::unique_ptr<AcDbEntity> CircleEntity(const AcGePoint3d& centre, double radius)
{
    return ic::MakeCircle(centre, radius);
}

std::unique_ptr<AcDbEntity> LineEntity(const AcGePoint3d& a, const AcGePoint3d& b)
{
    return std::make_unique<AcDbLine>(ic::Flat(a), ic::Flat(b));
}

// Construction on an axis rounded into B: s is 1 below 72 degrees and -1 above 108 degrees, and
// swaps the sides. Returns 0, -1 when an offset fails, or the message number of the step that
// failed. The outline may already hold points when 45049 comes back, so the output counts only
// with 0.
int Bent(CPropertyPage1& page, const Radii& r, int s, IslandBuildOutput& out)
{
    AcDbPolyline* A = page.curveA.get();
    AcDbPolyline* B = page.curveB.get();
    AcDbPolyline* C = page.curveC.get();
    AcDbPolyline* D = page.curveD.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);

    BentAxis axis;
    if (!MakeBentAxis(A, B, X, r.ra, s, axis))
        return 45050;
    const AcGePoint3d& P = axis.centre;
    const AcGePoint3d& Q = axis.q;
    // The polyline stays owned by axis. Its last segment is the rounding arc from axis.f to Q, and
    // the one before it is the straight part ending at axis.f; the tail steps below rely on that
    // order.
    AcDbPolyline* A1 = axis.bent.get();

    const double sQ = ic::Station(B, Q);
    AcGePoint3d R;
    // The circle can cut B on both sides of Q; the point 3 back along B only selects the right
    // one. On a curved B the two differ slightly, because one distance is a chord and the other
    // runs along the curve.
    if (!ic::NearestTo(ic::IntersectCircle(Q, 3.0, B), ic::PointAt(B, sQ - 3.0), R))
        return s > 0 ? 45041 : 45042;
    AcGeVector3d n = ic::Turned(ic::Derivative(B, R), -s * kPi / 2.0);
    n.normalize();
    // The direction of this line matters, since the distances in the tangent circle calls below
    // are signed by side.
    ic::Polyline L = ic::Segment(R + 20.0 * n, R - 20.0 * n);

    // The turning circle that touches the bent axis is Kd below 72 degrees
    // and Kc above 108 degrees; the other touches the line square to B.
    AcDbPolyline* besideD = s > 0 ? A1 : L.get();
    AcDbPolyline* besideC = s > 0 ? L.get() : A1;
    AcGePoint3d S, Md, Mc;
    // Kd is sought at -rd from its line and +rd from D, Kc with both signs reversed. The two
    // circles therefore overlap, and the island lies in the part they share.
    if (!ic::NearestTo(ic::Intersect(besideD, D), Q, S) || !ic::TangentCircleNear(besideD, -r.rd, D, r.rd, S, r.rd, Md))
        return 45043;
    if (!ic::NearestTo(ic::Intersect(besideC, C), Q, S) || !ic::TangentCircleNear(besideC, r.rc, C, -r.rc, S, r.rc, Mc))
        return 45044;

    AcGePoint3d p1, p2, Ms;
    // A nose circle touching both turning circles from inside has its centre at their radii less
    // its own. With radii 12 and 10 and a nose of 1, circles of 11 and 9 are intersected. Of two
    // solutions the one nearer to Q, at the road, is the head.
    const int meet = CircleCircle(Md, Mc, r.rd - kNose, r.rc - kNose, p1, p2);
    if (meet == 1)
        Ms = p1;
    else if (meet == 3)
        Ms = p1.distanceTo(Q) < p2.distanceTo(Q) ? p1 : p2;
    else {
        out.reason = HeadCircleReason(Md, r.rd, Mc, r.rc, kNose, L"R");
        return 45045;
    }

    AcGePoint3d U;
    {
        const ic::Polyline B20 = ic::Offset(B, s * 20.0);
        if (!B20)
            return -1;
        // U is the tip from which the tail line starts, on the axis 20 from B. If the bent axis
        // misses that parallel, the unbent A is tried.
        AcGePoint3dArray points = ic::Intersect(B20.get(), A1);
        if (points.isEmpty())
            points = ic::Intersect(B20.get(), A);
        if (!ic::NearestTo(points, Ms, U))
            return 45046;
    }

    // V: where the line from U touches the turning circle. Where that point
    // lies beyond the nose the line touches the nose circle instead, and the
    // outline leaves that turning circle out.
    AcGePoint3d V;
    bool vOnNose = false;
    if (s > 0) {
        if (!TangentPointFromPoint(U, Mc, r.rc, V, -1)) {
            out.reason = TailPointReason(45047, U, {Mc, r.rc, L"Kc", L"Rc"});
            return 45047;
        }
        const AcGePoint3d W = ic::ClosestOnCircle(Mc, r.rc, Ms);
        // Kc's arc runs from W to V. A negative value puts V on the wrong side of W, and the arc
        // would go nearly all the way round the circle.
        if (ic::Cross(Mc, W, V) < 0.0) {
            if (!TangentPointFromPoint(U, Ms, kNose, V, -1)) {
                out.reason = TailPointReason(45047, U, {Ms, kNose, L"Ks", L"R"});
                return 45047;
            }
            vOnNose = true;
        }
    } else {
        if (!TangentPointFromPoint(U, Md, r.rd, V, 1)) {
            out.reason = TailPointReason(45048, U, {Md, r.rd});
            return 45048;
        }
        const AcGePoint3d W = ic::ClosestOnCircle(Md, r.rd, Ms);
        if (ic::Cross(Md, W, V) > 0.0) {
            if (!TangentPointFromPoint(U, Ms, kNose, V, 1)) {
                out.reason = TailPointReason(45048, U, {Ms, kNose, L"Ks", L"R"});
                return 45048;
            }
            vOnNose = true;
        }
    }

    // Tail circle: 0.75 inside the rounding arc and 0.75 beside E.
    AcGePoint3d Mt;
    {
        const int last = static_cast<int>(A1->numVerts()) - 1;
        AcGePoint2d a0, a1;
        A1->getPointAt(last - 1, a0);
        A1->getPointAt(last, a1);
        double bulge = 0.0;
        A1->getBulgeAt(last - 1, bulge);
        AcGePoint3d q0, q1, centre, e0, e1;
        // The rounding arc and the line from U to V are both moved towards the island by the tail
        // radius. Where they meet is equally far from both, so a circle there touches both. Of two
        // such points the one nearer to U is the tail.
        if (!OffsetArcSegment(AcGePoint3d(a0.x, a0.y, 0.0), AcGePoint3d(a1.x, a1.y, 0.0), bulge, -s * kNose, q0, q1))
            return 45049;
        const double radius = std::fabs(ArcCentreFromBulge(q0, q1, bulge, centre));
        OffsetSegment(U, V, s * kNose, e0, e1);
        const int mask = SegmentCircle(centre, radius, e0, e1, p1, p2);
        if (mask == 1)
            Mt = p1;
        else if (mask == 2)
            Mt = p2;
        else if (mask == 3)
            Mt = p1.distanceTo(U) < p2.distanceTo(U) ? p1 : p2;
        else
            return 45049;
    }

    // A tail circle that would touch the rounding arc's circle before the
    // arc begins touches the axis's straight part instead.
    const double sF = ic::Station(A1, axis.f);
    // Stations grow along the axis towards Q, so a smaller one than that of axis.f means the
    // touching point is still on the straight part.
    const bool tailOnStraight = ic::Station(A1, ic::Closest(A1, Mt)) < sF - 1e-9;
    if (tailOnStraight) {
        const int last = static_cast<int>(A1->numVerts()) - 1;
        AcGePoint2d a0, a1;
        A1->getPointAt(last - 2, a0);
        A1->getPointAt(last - 1, a1);
        AcGePoint3d q0, q1, e0, e1;
        OffsetSegment(AcGePoint3d(a0.x, a0.y, 0.0), AcGePoint3d(a1.x, a1.y, 0.0), -s * kNose, q0, q1);
        OffsetSegment(U, V, s * kNose, e0, e1);
        const AcGeVector3d d1 = q1 - q0, d2 = e1 - e0;
        // Intersects the two shifted lines as infinite lines, so t may lie outside 0 to 1. With q0
        // (0, 0), d1 (10, 0), e0 (4, -2) and d2 (0, 5), det is 50, t is 20 / 50 = 0.4 and the
        // centre is (4, 0). A det near zero means parallel lines without a centre.
        const double det = d1.x * d2.y - d1.y * d2.x;
        if (std::fabs(det) < 1e-12)
            return 45049;
        const double t = ((e0.x - q0.x) * d2.y - (e0.y - q0.y) * d2.x) / det;
        Mt = q0 + t * d1;
    }

    // The next three are touching points: nose on Kc, nose on Kd, and tail circle on the tail
    // line. Joining arcs there keeps the outline tangent.
    const AcGePoint3d W2 = ic::ClosestOnCircle(Mc, r.rc, Ms);
    const AcGePoint3d T4 = ic::ClosestOnCircle(Md, r.rd, Ms);
    const AcGePoint3d onE = ClosestOnSegment(U, V, Mt);
    AcGePoint3dArray& o = out.outline;
    if (s > 0) {
        const AcGePoint3d T2 = ic::Closest(A1, Mt);
        const AcGePoint3d T3 = ic::Closest(A1, Md);
        // The tail circle reaching past Kd's touching point leaves no room
        // for the island's side along the axis.
        if (ic::Station(A1, T2) >= ic::Station(A1, T3))
            return 45049;
        // Each bulge belongs to the piece that leaves its point. The order is Kc to V, the tail
        // line, the tail circle, the axis up to T3, Kd to T4 and the nose back to the start. With
        // V on the nose, Kc drops out and the outline starts at V.
        if (!vOnNose)
            ic::Append(o, W2, ic::BulgeAbout(Mc, W2, V, true));
        ic::Append(o, V, 0.0);
        ic::Append(o, onE, ic::BulgeAbout(Mt, onE, T2, true));
        // The side then has a straight and a curved piece, so axis.f becomes a vertex of its own.
        if (tailOnStraight) {
            ic::Append(o, T2, 0.0);
            ic::Append(o, axis.f, ic::BulgeAbout(P, axis.f, T3, true));
        } else {
            ic::Append(o, T2, ic::BulgeAbout(P, T2, T3, true));
        }
        ic::Append(o, T3, ic::BulgeAbout(Md, T3, T4, true));
        ic::Append(o, T4, ic::BulgeAbout(Ms, T4, vOnNose ? V : W2, true));
    } else {
        const AcGePoint3d T1 = ic::Closest(A1, Mc);
        const AcGePoint3d T2 = ic::Closest(A1, Mt);
        // Here the outline follows the axis backwards, from Kc's touching point to the tail, so
        // the tail must have the smaller station.
        if (ic::Station(A1, T2) >= ic::Station(A1, T1))
            return 45049;
        ic::Append(o, W2, ic::BulgeAbout(Mc, W2, T1, true));
        if (tailOnStraight) {
            ic::Append(o, T1, ic::BulgeAbout(P, T1, axis.f, true));
            ic::Append(o, axis.f, 0.0);
        } else {
            ic::Append(o, T1, ic::BulgeAbout(P, T1, T2, true));
        }
        ic::Append(o, T2, ic::BulgeAbout(Mt, T2, onE, true));
        ic::Append(o, onE, 0.0);
        ic::AppendToHead(o, V, !vOnNose, Md, T4, Ms, W2);
    }
    ic::Close(o);
    // No room for the tail beside the axis or the other circles: the arcs
    // would wrap round and the outline cross itself.
    if (!OutlineIsSound(o))
        return 45049;

    ic::Polyline arcFQ = ic::Segment(axis.f, Q, ic::BulgeAbout(P, axis.f, Q, s > 0));
    // Has to be taken before arcFQ is moved into the construction list in the next step.
    const AcGePoint3d onArc = ic::Closest(arcFQ.get(), s > 0 ? Md : Mc);
    out.construction.push_back({std::move(arcFQ), true, false});
    out.construction.push_back({ic::Segment(R + 20.0 * n, R), false, false});
    out.construction.push_back({CircleEntity(Md, r.rd), false, false});
    out.construction.push_back({CircleEntity(Mc, r.rc), false, false});
    out.construction.push_back({CircleEntity(Ms, kNose), false, false});
    out.construction.push_back({CircleEntity(Mt, kNose), false, false});
    out.construction.push_back({LineEntity(U, V), false, false});
    // The first five points come in the same order as in Square; the two of the rounding follow
    // them.
    for (const AcGePoint3d& p : {U, Mc, Md, Ms, Mt, onArc, axis.f})
        out.charPoints.append(p);
    return 0;
}

// Construction between 72 and 108 degrees: the axis is not rounded but turned slightly, and the
// turning circles touch parallels beside it. The return values are those of Bent.
int Square(CPropertyPage1& page, const Radii& r, IslandBuildOutput& out)
{
    AcDbPolyline* A = page.curveA.get();
    AcDbPolyline* B = page.curveB.get();
    AcDbPolyline* C = page.curveC.get();
    AcDbPolyline* D = page.curveD.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);

    AcGePoint3d H;
    {
        const ic::Polyline B10 = ic::Offset(B, 10.0);
        if (!B10)
            return -1;
        if (!ic::NearestTo(ic::Intersect(B10.get(), A), X, H))
            return 45040;
    }
    // The axis turned clockwise by 6 gon about H.
    ic::Polyline turned = ic::Copy(*A);
    turned->transformBy(AcGeMatrix3d::rotation(-0.09424777960769379, AcGeVector3d::kZAxis, H));
    // Kd touches the right parallel and Kc the left one, each reaching across the axis, so their
    // common part is at most about 3 wide.
    const ic::Polyline left = ic::Offset(turned.get(), -1.5);
    const ic::Polyline right = ic::Offset(turned.get(), 1.5);
    if (!left || !right)
        return -1;

    AcGePoint3d S, Md, Mc;
    if (!ic::NearestTo(ic::Intersect(right.get(), D), H, S) ||
        !ic::TangentCircleNear(right.get(), -r.rd, D, r.rd, S, r.rd, Md))
        return 45043;
    if (!ic::NearestTo(ic::Intersect(left.get(), C), H, S) ||
        !ic::TangentCircleNear(left.get(), r.rc, C, -r.rc, S, r.rc, Mc))
        return 45044;

    AcGePoint3d p1, p2, Ms;
    const int meet = CircleCircle(Md, Mc, r.rd - kNose, r.rc - kNose, p1, p2);
    if (meet == 1)
        Ms = p1;
    else if (meet == 3)
        Ms = ic::Station(turned.get(), p2) > ic::Station(turned.get(), p1) ? p2 : p1;
    else {
        out.reason = HeadCircleReason(Md, r.rd, Mc, r.rc, kNose, L"R");
        return 45045;
    }

    AcGePoint3d U;
    {
        const ic::Polyline B20 = ic::Offset(B, 20.0);
        if (!B20)
            return -1;
        if (!ic::NearestTo(ic::Intersect(B20.get(), turned.get()), H, U))
            return 45046;
    }
    AcGePoint3d V1, V2;
    if (!TangentPointFromPoint(U, Mc, r.rc, V1, -1)) {
        out.reason = TailPointReason(45047, U, {Mc, r.rc, L"Kc", L"Rc"});
        return 45047;
    }
    AcGePoint3d W = ic::ClosestOnCircle(Mc, r.rc, Ms);
    // A touching point beyond the nose is pulled back to the nose's own touching point, which
    // shrinks the arc of Kc to nothing instead of sending it round the circle. Kd is treated alike
    // below.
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
    // The tail circle sits on the bisector of the two tail lines, h being half the angle between
    // them. Its centre is radius / sin h from U: with a radius of 1 and h 0.1 that is 10.02.
    const double h = AngleBetween(u2, u1, true) / 2.0;
    AcGeVector3d b = ic::Turned(u2, h);
    b.normalize();
    const double d = kNose / std::sin(h);
    // The circle touches the lines at d x cos h from U, which is less than the length tested, so
    // passing puts both touching points on the lines. The negated form also sends an infinite or
    // undefined d, as from h 0, to 45049.
    if (!(d / std::cos(h) <= std::min(u1.length(), u2.length())))
        return 45049;
    const AcGePoint3d Mt = U + d * b;

    const AcGePoint3d T1 = ic::ClosestOnCircle(Mc, r.rc, Ms);
    const AcGePoint3d T2 = ClosestOnSegment(U, V1, Mt);
    const AcGePoint3d T3 = ClosestOnSegment(U, V2, Mt);
    const AcGePoint3d T4 = ic::ClosestOnCircle(Md, r.rd, Ms);
    AcGePoint3dArray& o = out.outline;
    // Runs from the nose along Kc to V1, down one tail line, round the tail, up the other line to
    // V2, along Kd and round the nose.
    ic::Append(o, T1, ic::BulgeAbout(Mc, T1, V1, true));
    ic::Append(o, V1, 0.0);
    ic::Append(o, T2, ic::BulgeAbout(Mt, T2, T3, true));
    ic::Append(o, T3, 0.0);
    ic::Append(o, V2, ic::BulgeAbout(Md, V2, T4, true));
    ic::Append(o, T4, ic::BulgeAbout(Ms, T4, T1, true));
    ic::Close(o);
    // No room for the tail beside the axis or the other circles: the arcs
    // would wrap round and the outline cross itself.
    if (!OutlineIsSound(o))
        return 45049;

    out.construction.push_back({CircleEntity(Md, r.rd), false, false});
    out.construction.push_back({CircleEntity(Mc, r.rc), false, false});
    out.construction.push_back({CircleEntity(Ms, kNose), false, false});
    out.construction.push_back({CircleEntity(Mt, kNose), false, false});
    out.construction.push_back({LineEntity(U, V1), false, false});
    out.construction.push_back({LineEntity(U, V2), false, false});
    for (const AcGePoint3d& p : {U, Mc, Md, Ms, Mt})
        out.charPoints.append(p);
    return 0;
}

}  // namespace

// Gives A and B the directions the constructions rely on: A runs from the picked side towards the
// crossing, and B crosses it from left to right. Also shortens both around the crossing and stores
// its point and angle. False when a curve is absent or no crossing is found.
bool OrientIsland1Axes(CPropertyPage1& page)
{
    AcDbPolyline* A = page.curveA.get();
    AcDbPolyline* B = page.curveB.get();
    if (A == nullptr || B == nullptr)
        return false;
    AcGePoint3d X;
    if (!PickedCrossing(page.curveA, page.handleA, page.curveB, page.handleB, X))
        return false;
    // PickedCrossing was handed the owning pointer, so the raw one is fetched again.
    A = page.curveA.get();
    if (PointIsSet(page.pickPointA)) {
        // A pick at station 120 with the crossing at 80 lies beyond it, so A is reversed and the
        // pick comes first. The choice is kept in directionA and replayed by the branch below when
        // there is no pick.
        if (ic::Station(A, page.pickPointA) > ic::Station(A, X)) {
            ReversePolyline(A);
            page.directionA = -1;
        } else {
            page.directionA = 1;
        }
    } else if (page.directionA == -1) {
        ReversePolyline(A);
    }
    // Measured only now, because reversing A changes its stations.
    double s = ic::Station(page.curveA.get(), X);
    ic::CutToWindow(page.curveA, s - 300.0, s + 300.0);
    s = ic::Station(page.curveB.get(), X);
    ic::CutToWindow(page.curveB, s - 300.0, s + 300.0);
    const AcGeVector3d a = ic::Derivative(page.curveA.get(), X);
    AcGeVector3d b = ic::Derivative(page.curveB.get(), X);
    if (CrossZ(a, b) > 0.0) {
        ReversePolyline(page.curveB.get());
        b = ic::Derivative(page.curveB.get(), X);
    }
    page.crossingPoint = X;
    // The angle lies between 0 and pi. With a (0, 1) and b (-1, 1) the cross product is 1, so B is
    // reversed to (1, -1); then atan2(1, -1) gives 135 degrees.
    page.crossingAngle = std::atan2(std::fabs(CrossZ(a, b)), a.dotProduct(b));
    return true;
}

bool OrientIsland2Axes(CPropertyPage2& page) { return OrientIsland1Axes(page); }

// Computes the island into output without writing it to the drawing; 0 means the output is
// complete.
int ComputeIsland1(CPropertyPage1& page, IslandBuildOutput& output)
{
    Radii r;
    // The three fields are read without short-circuiting, so the reason can name every bad one at
    // once.
    const bool ra = ReadPositive(page.ra, r.ra), rc = ReadPositive(page.rc, r.rc), rd = ReadPositive(page.rd, r.rd);
    if (!(ra && rc && rd)) {
        // Code 1 alone would read as curves that do not cross.
        output.reason = FieldReason({{L"Ra", ra}, {L"Rc", rc}, {L"Rd", rd}});
        return 1;
    }
    const int prepared = PrepareLaneEdges(page);
    if (prepared != 0)
        return prepared;
    const double angle = page.crossingAngle;
    // Negated so that an undefined angle is refused along with zero.
    if (!(std::fabs(angle) >= 1e-6))
        return 1;
    // The limits are 72 and 108 degrees. The slack widens the middle range at both ends, so an
    // angle that rounding leaves just short of 72 still gets Square.
    if (angle < 0.4 * kPi - kJunctionAngleSlack)
        return Bent(page, r, 1, output);
    if (angle <= 0.6 * kPi + kJunctionAngleSlack)
        return Square(page, r, output);
    return Bent(page, r, -1, output);
}

int BuildIsland1(CPropertyPage1& page, int create, const AcDbHandle& oldHandle)
{
    IslandBuildOutput output;
    int result = ComputeIsland1(page, output);
    if (result == 0)
        result = WriteIslandBuild(page, output, create, oldHandle, 8, [&page](AcDbObjectId main) {
            page.WriteIslandXdata(main);
            AttachLaneEdgeNotifiers(page);
        });
    // Failures of the computation and of the writing end in the same report.
    if (result != 0)
        ReportIslandBuildFailure(output, result, create, 3, 0, DropIslandReason(result, page), oldHandle);
    return result;
}
