/*
 * Turns a widening record into outline points along its base polyline P. Start and end are first
 * placed as distances on P; stations are measured along the alignment A where there is one and
 * carried across by perpendiculars. For a widening defined by start and end, the span between them
 * then sets a length in the record, which the part builders read, so this must come before
 * building. Opening, straight and closing part follow in that order, each beginning where the last
 * one ended.
 */
#include "widening_outline.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "acad/dbline.h"
#include "acad/gecontext.h"
#include "base_curve.h"
#include "outline_geometry.h"
#include "plan_polyline.h"
#include "widening_parts.h"

namespace {

constexpr double kHalfPi = std::numbers::pi / 2.0;
// Half length of the perpendiculars that carry positions between base and
// alignment.
constexpr double kAcross = 50.0;

// The geometry tolerance is global to the process, so the old value is put back by the destructor,
// which covers the early return of BuildWideningOutline as well.
class ToleranceScope {
public:
    ToleranceScope() : saved_(AcGeContext::gTol)
    {
        AcGeContext::gTol.setEqualPoint(1e-10);
        AcGeContext::gTol.setEqualVector(1e-13);
    }
    ~ToleranceScope() { AcGeContext::gTol = saved_; }
    ToleranceScope(const ToleranceScope&) = delete;
    ToleranceScope& operator=(const ToleranceScope&) = delete;

private:
    AcGeTol saved_;
};

// Crosses the curve with a line through p at right angles to direction, reaching h to both sides,
// and takes the first crossing delivered. With p at (10, 0), direction 0 and h 50 the line runs
// from (10, -50) to (10, 50); a curve further away is not found.
bool HitThrough(const AcGePoint2d& p, double direction, double h, const AcDbCurve& curve, AcGePoint3d& hit)
{
    const double a = direction + kHalfPi;
    const AcGeVector3d u(h * std::cos(a), h * std::sin(a), 0.0);
    const AcGePoint3d c(p.x, p.y, 0.0);
    AcDbLine line(c - u, c + u);
    AcGePoint3dArray hits;
    PlanCrossings(&curve, &line, AcDb::kOnBothOperands, hits);
    if (hits.isEmpty())
        return false;
    hit = hits[0];
    return true;
}

// Distance on `to` of the foot of the perpendicular to `from` at distance d.
bool Across(const WideningBase& from, double d, const AcDbCurve& to, double& distance, AcGePoint3d* foot)
{
    AcGePoint3d hit;
    if (!HitThrough(from.path->pointAt(d), from.path->directionAt(d), kAcross, to, hit))
        return false;
    return ClosestDistance(to, hit, distance, foot);
}

// How far a typed station may lie beyond the base's ends, against the
// rounding of the projection of those ends.
constexpr double kStationSlack = 1e-4;

// A station is s0 + f * distance, the distance taken along A when it is set, else along P. With s0
// 100 and f -1, distance 30 is station 70. sStart and sEnd are the stations of P's two ends, and
// sStart is the larger when f is negative.
struct Stationing {
    WideningBase P;
    std::optional<WideningBase> A;
    double s0 = 0.0;
    double f = 1.0;
    double sStart = 0.0;
    double sEnd = 0.0;
};

// Distance on P of a station or a point; writes back the other. -1 when it
// cannot be placed.
double Place(const Stationing& st, int anchor, double& station, AcGePoint3d& point)
{
    if (anchor == 0) {
        // A station off the base is refused, not moved to its nearer end: the
        // user asked for that station and no other.
        const double lo = std::min(st.sStart, st.sEnd), hi = std::max(st.sStart, st.sEnd);
        // NaN needs its own test, because both range comparisons are false for it and would let it
        // through.
        if (!std::isfinite(station) || station < lo - kStationSlack || station > hi + kStationSlack)
            return -1.0;
        station = std::clamp(station, lo, hi);
        if (!st.A) {
            // Multiplying by f undoes the factor because f is +1 or -1: with s0 100 and f -1,
            // station 70 gives distance 30.
            const double d = (station - st.s0) * st.f;
            if (d < -1e-9 || d > st.P.length + 1e-9)
                return -1.0;
            const AcGePoint2d p = st.P.path->pointAt(d);
            point = AcGePoint3d(p.x, p.y, 0.0);
            return std::clamp(d, 0.0, st.P.length);
        }
        double d = 0.0;
        AcGePoint3d foot;
        if (!Across(*st.A, (station - st.s0) * st.f, *st.P.polyline, d, &foot))
            return -1.0;
        point = AcGePoint3d(foot.x, foot.y, 0.0);
        return d;
    }
    if (anchor == 1) {
        const AcGePoint3d flat(point.x, point.y, 0.0);
        if (!st.A) {
            double d = 0.0;
            if (!ClosestDistance(*st.P.polyline, flat, d))
                return -1.0;
            station = st.s0 + st.f * d;
            return d;
        }
        double t = 0.0;
        AcGePoint3d onA = flat;
        if (!ClosestDistance(*st.A->polyline, flat, t, &onA))
            st.A->polyline->getDistAtPoint(onA, t);
        double d = 0.0;
        if (!Across(*st.A, t, *st.P.polyline, d, nullptr))
            return -1.0;
        // Stations stay those of the alignment, as the jig measures them.
        station = st.s0 + st.f * t;
        return d;
    }
    return -1.0;
}

// The station of distance d on P: along the alignment where there is one,
// never a length along P in its place.
double StationAt(const Stationing& st, double d)
{
    double t = d;
    if (st.A && !Across(st.P, d, *st.A->polyline, t, nullptr))
        t = d;
    return st.s0 + st.f * t;
}

// Length the outline takes up on the base: perpendiculars to the outline at its first and last
// point are crossed with P and the two distances subtracted. The extra 0.1 lets the line reach P
// from a point a full width away. 0 when either crossing is missing.
double MeasuredLength(const Stationing& st, const AcGePoint3dArray& outline, double width)
{
    if (outline.length() < 2)
        return 0.0;
    std::unique_ptr<AcDbPolyline> line(PolylineFromPoints(outline));
    const PolylinePath path(*line);
    const AcGePoint3d first = outline[0], last = outline[outline.length() - 1];
    AcGePoint3d h0, h1;
    double d0 = 0.0, d1 = 0.0;
    if (!HitThrough(AcGePoint2d(first.x, first.y), path.directionAt(0.0), width + 0.1, *st.P.polyline, h0) ||
        !HitThrough(AcGePoint2d(last.x, last.y), path.directionAt(path.length()), width + 0.1, *st.P.polyline, h1) ||
        !ClosestDistance(*st.P.polyline, h0, d0) || !ClosestDistance(*st.P.polyline, h1, d1))
        return 0.0;
    return std::fabs(d1 - d0);
}

}  // namespace

int BuildWideningOutline(AcDbObjectId baseId, twidening& w, AcGePoint3dArray& outline, int exact,
                         double* measuredLength, const PlacementContext* context, WideningFailure* failure)
{
    WideningFailure failed;
    ToleranceScope tolerance;
    outline.setLogicalLength(0);
    if (measuredLength != nullptr)
        *measuredLength = 0.0;

    std::unique_ptr<AcDbPolyline> ownedP;
    BaseStationing derived;
    AcDbPolyline* P = nullptr;
    AcDbPolyline* A = nullptr;
    Stationing st;
    if (context != nullptr) {
        P = context->base;
        A = context->alignment;
        st.s0 = context->start;
        st.f = context->factor;
    } else {
        AcDbPolyline* made = nullptr;
        EntityToPointList(baseId, &made);
        ownedP.reset(made);
        P = made;
        DeriveStationing(baseId, derived);
        A = derived.alignment;
        st.s0 = derived.start;
        st.f = derived.factor;
    }
    if (P == nullptr || w.offset <= 0.0)
        return 0;
    // Without a stationing of its own a base is measured in plain distances.
    if (st.f == 0.0)
        st.f = 1.0;

    const PolylinePath pPath(*P);
    st.P = {P, &pPath, pPath.length()};
    // Declared outside the branch because st.A keeps a pointer to this path, which has to live as
    // long as st is used.
    std::optional<PolylinePath> aPath;
    if (A != nullptr && A->numVerts() > 0) {
        aPath.emplace(*A);
        st.A = WideningBase{A, &*aPath, aPath->length()};
    }
    if (!st.A) {
        st.sStart = st.s0;
        st.sEnd = st.s0 + st.f * st.P.length;
    } else {
        // Where the perpendicular at an end of P misses the alignment, the alignment's own end
        // stands in for it.
        double t0 = 0.0, t1 = st.A->length;
        double t = 0.0;
        if (Across(st.P, 0.0, *A, t, nullptr))
            t0 = t;
        if (Across(st.P, st.P.length, *A, t, nullptr))
            t1 = t;
        st.sStart = st.s0 + st.f * t0;
        st.sEnd = st.s0 + st.f * t1;
    }

    double d0 = Place(st, w.anchor, w.station0, w.p0);
    bool swapped = false;  // the build starts at the end station
    if (w.definition & 1) {
        const double dEnd = Place(st, w.anchor, w.station1, w.p1);
        const bool anyPart = w.type1 >= 0 || w.type2 >= 0 || w.type3 >= 0;
        const bool arcArc = w.type1 == 2 || w.type2 == 2;
        const bool noStraight = w.type1 >= 0 && w.type2 >= 0 && w.type3 == -1;
        // The span can set a length only where one part is free to take up the rest. An arc part
        // of type 2 finds its own end from its radii, and two transitions without a straight part
        // leave the split open.
        if (dEnd > -0.5 && anyPart && !arcArc && !noStraight) {
            // Start and end may be given either way round.
            const double span = std::fabs(dEnd - d0);
            if (w.type3 >= 0) {
                // The straight part gets what the transitions leave: span 60 with lengths 15 and
                // 20 gives 25, and a span shorter than both gives 0.
                double mid = span;
                if (w.type1 >= 0)
                    mid -= w.length1;
                if (w.type2 >= 0)
                    mid -= w.length2;
                w.midLength = mid < 0.0 ? 0.0 : mid;
            } else if (w.type1 >= 0) {
                w.length1 = span;
            } else {
                w.length2 = span;
            }
        }
        if (dEnd <= -0.5)
            failed = {WideningPart::End, w.station1};
        else if ((st.f > 0.0 && dEnd < d0) || (st.f < 0.0 && dEnd > d0)) {
            // The build begins at the smaller distance when f is positive and at the larger when
            // it is negative: with f 1, start 80 and end 50, it begins at 50. The record keeps its
            // stations as given.
            d0 = dEnd;
            swapped = true;
        }
    }

    // Placed distances are not negative, so -0.5 tells them clearly from the -1 of a failed
    // placement. A start failure replaces an end failure noted above.
    if (d0 <= -0.5) {
        failed = {WideningPart::Start, w.station0};
    } else if (failed.part == WideningPart::None) {
        const bool fine = exact != 0;
        double at = d0;
        // Each builder gets at as its start by value and as its end by reference. On failure it
        // leaves the end at the start, so at still names where the failing part was to begin. The
        // part counts as being at the start only if nothing before it advanced at and the build
        // did not begin at the end station.
        const auto fails = [&](WideningPart part, bool built) {
            if (!built)
                failed = {part, StationAt(st, at), at == d0 && !swapped};
            return !built;
        };
        (void)(fails(WideningPart::Opening, BuildTransitionPart(st.P, w, PartRole::Opening, fine, at, outline, at)) ||
               fails(WideningPart::Straight, BuildStraightPart(st.P, w, fine, at, outline, at)) ||
               fails(WideningPart::Closing, BuildTransitionPart(st.P, w, PartRole::Closing, fine, at, outline, at)));
    }
    // Measured before the clean-up below, on the points as the parts delivered them, including
    // those built before a later part failed.
    if (measuredLength != nullptr)
        *measuredLength = MeasuredLength(st, outline, w.offset);
    if (outline.length() > 0)
        CleanOutlinePoints(outline);
    if (failure != nullptr)
        *failure = failed;
    return failed.part != WideningPart::None ? -1 : outline.length();
}
