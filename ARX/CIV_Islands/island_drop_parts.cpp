/*
 * Prepares the curves of the drop-shaped islands, tests a finished outline and words the refusals.
 * PrepareLaneEdges cuts and turns the page's curves in place, so constructions that rely on their
 * directions come after it; MakeBentAxis builds the side-road axis with its rounding from A and B.
 * OutlineIsSound judges an outline without changing it. The reason functions work out the distance
 * that rules a construction out and put its numbers into the message.
 */
#include "island_drop_parts.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "bulge_arc.h"
#include "curve_operations.h"
#include "island_build_output.h"
#include "island_reactors.h"
#include "islands_msg.h"
#include "picked_crossing.h"
#include "plane_constructions.h"

namespace ic = island_curves;

namespace {

double CrossZ(const AcGeVector3d& a, const AcGeVector3d& b) { return a.x * b.y - a.y * b.x; }

// Cuts the curve to 300 m about its crossing with A nearest X, and short of
// any loop its lengthenings close there: false when they do not cross;
// point is that crossing.
bool CutAboutCrossing(ic::Polyline& curve, AcDbPolyline* A, const AcGePoint3d& X, AcGePoint3d& point)
{
    // The lane edge meets the axis near the crossing: its piece there is
    // asked first, as the whole edge costs the geometry of every vertex.
    const double near = ic::Station(curve.get(), X);
    AcDbPolyline* cut = nullptr;
    const bool clipped = ClipCurveToWindow(near - 300.0, near + 300.0, curve.get(), cut);
    const ic::Polyline piece(cut);
    const bool found = clipped && ic::NearestTo(ic::Intersect(A, piece.get()), X, point);
    // The piece may lack the crossing, as its window is centred on the curve's point nearest X;
    // then the whole curve is asked. When that misses too, the curve stays uncut.
    if (!found && !ic::NearestTo(ic::Intersect(A, curve.get()), X, point))
        return false;
    CutLoopsAbout(curve, point);
    return true;
}

}  // namespace

int PrepareLaneEdges(CPropertyPage1& page)
{
    if (!page.curveA || !page.curveB || !page.curveC || !page.curveD)
        return 1;
    AcDbPolyline* A = page.curveA.get();
    const AcGePoint3d X = ic::Flat(page.crossingPoint);
    AcGePoint3d onC, onD;
    if (!CutAboutCrossing(page.curveC, A, X, onC))
        return 2;
    if (!CutAboutCrossing(page.curveD, A, X, onD))
        return 3;
    // D is made to cross A from left to right and C from right to left: with A heading east, D
    // then heads to the south side and C to the north side. A product of zero leaves the curve as
    // it is.
    if (CrossZ(ic::Derivative(A, onD), ic::Derivative(page.curveD.get(), onD)) > 0.0)
        ReversePolyline(page.curveD.get());
    if (CrossZ(ic::Derivative(A, onC), ic::Derivative(page.curveC.get(), onC)) < 0.0)
        ReversePolyline(page.curveC.get());
    if (page.crossingAngle > 0.6 * std::numbers::pi + kJunctionAngleSlack)
        ReversePolyline(page.curveB.get());
    return 0;
}

bool MakeBentAxis(AcDbPolyline* A, AcDbPolyline* B, const AcGePoint3d& X, double ra, int side, BentAxis& axis)
{
    const double sA = ic::Station(A, X);
    const double sB = ic::Station(B, X);
    AcGePoint3dArray points;
    // The centre lies on B at distance ra from A: A is offset by ra to the chosen side (left is
    // negative, so side +1 gives -ra) while B keeps its place. Both windows end at the station of
    // X and reach 2 ra back, so a crossing beyond X is not taken.
    if (!IntersectClippedOffsets(A, sA - 2.0 * ra, sA, -side * ra, B, sB - 2.0 * ra, sB, 0.0, points))
        return false;
    axis.centre = ic::Flat(points[0]);
    if (!ic::NearestTo(ic::IntersectCircle(axis.centre, ra, B), X, axis.q))
        return false;
    axis.f = ic::Closest(A, axis.centre);
    // With A heading east, ra 10 and side +1, a centre at (0, 10) gives f (0, 0) and g (10, 10),
    // where the arc arrives heading north.
    axis.g = axis.centre + ic::Turned(axis.f - axis.centre, side * std::numbers::pi / 2.0);
    AcDbPolyline* cut = nullptr;
    if (!ClipCurveToWindow(0.0, ic::Station(A, axis.f), A, cut))
        return false;
    axis.bent.reset(cut);
    const unsigned last = axis.bent->numVerts() - 1;
    // A bulge is the tangent of a quarter of the arc's angle, here 90 / 4 = 22.5 degrees, about
    // 0.414, signed by side. It belongs to the vertex that starts the arc, so it goes on F before
    // G is added.
    axis.bent->setBulgeAt(last, std::tan(side * std::numbers::pi / 8.0));
    axis.bent->addVertexAt(last + 1, AcGePoint2d(axis.g.x, axis.g.y), 0.0, -1.0, -1.0);
    return true;
}

bool OutlineIsSound(const AcGePoint3dArray& o)
{
    // The outline walked in chords of at most a degree of arc; chords that
    // are not neighbours along it must not cross.
    std::vector<AcGePoint2d> walk;
    for (int i = 0; i + 1 < o.length(); ++i) {
        // The negated comparison also refuses a bulge that is not a number; a bulge of 1 is half a
        // turn.
        if (!(std::fabs(o[i].z) < 1.0))
            return false;
        const AcGePoint2d a(o[i].x, o[i].y), b(o[i + 1].x, o[i + 1].y);
        const double length = bulge::SegmentLength(a, b, o[i].z);
        const int pieces =
            o[i].z == 0.0 ? 1 : std::max(4, static_cast<int>(std::ceil(4.0 * std::atan(std::fabs(o[i].z)) * 180.0 / std::numbers::pi)));
        // Just the start of a chord is stored: its end is the start of the next, and the modulo
        // below closes the last one onto the first point.
        for (int k = 0; k < pieces; ++k)
            walk.push_back(bulge::PointAlong(a, b, o[i].z, length * k / pieces));
    }
    // Sides are taken about the first point: survey coordinates keep their
    // digits for the crossing test.
    if (walk.empty())
        return true;
    const AcGePoint2d origin = walk.front();
    for (AcGePoint2d& p : walk)
        p = AcGePoint2d(p.x - origin.x, p.y - origin.y);
    const auto side = [](const AcGePoint2d& p, const AcGePoint2d& q, const AcGePoint2d& r) {
        return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    };
    const size_t n = walk.size();
    for (size_t i = 0; i < n; ++i) {
        const AcGePoint2d &a = walk[i], &b = walk[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            // The first and the last chord meet at the closing point, so they are neighbours too.
            if (i == 0 && j == n - 1)
                continue;
            const AcGePoint2d &c = walk[j], &d = walk[(j + 1) % n];
            // Two chords cross when each has the ends of the other strictly on opposite sides; a
            // mere touch gives a zero product and passes.
            if (side(a, b, c) * side(a, b, d) < 0.0 && side(c, d, a) * side(c, d, b) < 0.0)
                return false;
        }
    }
    return true;
}

AcGePoint3d ClosestOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p)
{
    const AcGeVector3d ab(b.x - a.x, b.y - a.y, 0.0);
    const double length2 = ab.dotProduct(ab);
    if (length2 <= 0.0)
        return ic::Flat(a);
    const double t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length2, 0.0, 1.0);
    return AcGePoint3d(a.x + t * ab.x, a.y + t * ab.y, 0.0);
}

void AttachLaneEdgeNotifiers(const CPropertyPage1& page)
{
    for (const AcDbHandle& curve : {page.handleA, page.handleB, page.handleC, page.handleD})
        if (!curve.isNull())
            AttachIslandNotifierByHandle1(curve);
}

namespace {

// The distance of two centres against the limit of a fit, and by how much it
// misses: "Abstand der Mittelpunkte [m]: 22.799, höchstens [m]: 22.500,
// zu viel [m]: 0.299".
CString MissedBy(double apart, double limit, bool most, int distance = 45138)
{
    // To the millimetre, or in powers of ten where a radius beyond any road
    // would run on for hundreds of digits.
    const auto shown = [](double value) {
        CString number;
        number.Format(std::isfinite(value) && std::fabs(value) < 1e12 ? L"%.3f" : L"%g", value);
        return number;
    };
    CString text;
    // The strings made by shown live until Format returns, which keeps their pointers valid.
    text.Format(L"%ls %ls, %ls %ls, %ls %ls", static_cast<const wchar_t*>(GetIslandMsg(distance)),
                shown(apart).GetString(), static_cast<const wchar_t*>(GetIslandMsg(most ? 45139 : 45140)),
                shown(limit).GetString(), static_cast<const wchar_t*>(GetIslandMsg(most ? 45144 : 45145)),
                shown(std::fabs(apart - limit)).GetString());
    return text;
}

}  // namespace

CString HeadCircleReason(const AcGePoint3d& Md, double rd, const AcGePoint3d& Mc, double rc, double head,
                         const wchar_t* headField)
{
    const double apart = Md.distanceTo(Mc);
    // A head circle touching both turning circles from inside has its centre rd - head from Md and
    // rc - head from Mc. So Md and Mc may be at most the sum of these apart and must be at least
    // their difference, in which head cancels. Radii 12 and 12 with head 0.75 allow 11.25 + 11.25
    // = 22.5.
    const double most = (rd - head) + (rc - head), least = std::fabs(rd - rc);
    const bool tooFar = apart > most;
    CString detail;
    detail.Format(L"%ls Kd Rd %g, Kc Rc %g, Ks %ls %g: ",
                  static_cast<const wchar_t*>(GetIslandMsg(tooFar ? 45141 : 45142)), rd, rc, headField, head);
    return StepReason(45045, detail + MissedBy(apart, tooFar ? most : least, tooFar));
}

CString TailLineReason(const AcGePoint3d& Mt, const TurningCircle& turning, const AcGePoint3d& Ms, double head)
{
    // An outer tangent needs centres further apart than the difference of the radii: a turning
    // circle of 12 needs more than 12 - 0.75 = 11.25. When Kt clears the turning circle, the head
    // circle is reported instead.
    const bool inTurning = Mt.distanceTo(turning.centre) <= std::fabs(turning.radius - kDropRounding);
    const AcGePoint3d& M = inTurning ? turning.centre : Ms;
    const double radius = inTurning ? turning.radius : head;
    const wchar_t* name = inTurning ? turning.name : L"Ks";
    CString detail;
    detail.Format(L"%ls %ls. Kt R %g, %ls %ls %g: ", static_cast<const wchar_t*>(GetIslandMsg(45143)), name,
                  kDropRounding, name, inTurning ? turning.field : L"Rr", radius);
    return detail + MissedBy(Mt.distanceTo(M), std::fabs(radius - kDropRounding), false);
}

CString TailPointReason(int step, const AcGePoint3d& U, const TurningCircle& circle)
{
    CString detail;
    detail.Format(L"%ls %ls (%ls %g): ", static_cast<const wchar_t*>(GetIslandMsg(45146)), circle.name, circle.field,
                  circle.radius);
    return StepReason(step, detail + MissedBy(U.distanceTo(circle.centre), circle.radius, false, 45147));
}

CString DropIslandReason(int result, const CPropertyPage1& page)
{
    if (result < 1 || result > 3)
        return CString();
    return CurveReason({{L"A", page.curveA != nullptr},
                        {L"B", page.curveB != nullptr},
                        {L"C", page.curveC != nullptr},
                        {L"D", page.curveD != nullptr}},
                       result == 2 ? L"A, C" : result == 3 ? L"A, D" : L"A, B");
}
