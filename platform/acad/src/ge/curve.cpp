/*
 * Builds curves as chains of segments and answers questions about them, moving between a param
 * whose meaning depends on the kind and a pair of segment index and fraction. The factories fill
 * the segments and end in finish(), which derives the cumulative lengths and the magnitude that
 * later queries read. Params enter through locate() and leave through paramOf(); distances are
 * searched in the cumulative lengths; points go to closestPointTo() and its lazily built tree.
 * Splitting, extending and reversing leave the curve as it is and return new ones.
 */
#include "acad/gecurve.h"

#include "angles.h"
#include "segtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::geom {

namespace {

// Slack on params and distances for values computed a rounding error past an end.
double slack(double scale) { return 1e-10 * std::max(1.0, std::fabs(scale)); }

double magnitudeOf(const AcGePoint3d& p) { return std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}); }

}  // namespace

// Takes the larger of the curve's magnitude and the point's, so a far point is judged at the size
// of its own coordinates.
double Curve::pointTolAt(const AcGePoint3d& pt) const
{
    return AcGeContext::gTol.equalPointAt(std::max(mMagnitude, magnitudeOf(pt)));
}

// Even without segments finish() is needed: it leaves mCum holding one 0.0 and takes the magnitude
// from mLonePoint.
Curve::Curve() { finish(); }

Curve Curve::line(const AcGePoint3d& start, const AcGePoint3d& end)
{
    return fromSegments(CurveKind::Line, {Segment::line(start, end)}, false);
}

// The sweep runs counterclockwise from startAngle and ends up in (0, 2pi]: from 3pi/2 to pi/2 the
// difference -pi becomes pi. Equal angles mean a full turn, yet the curve stays open and of kind
// Arc.
Curve Curve::arc(const AcGePoint3d& center, double radius, double startAngle, double endAngle)
{
    double sweep = normalizeAngle(endAngle - startAngle);
    if (sweep == 0.0)
        sweep = AcGe::kTwoPi;
    return fromSegments(CurveKind::Arc, {Segment::arc({center.x, center.y}, radius, startAngle, sweep, center.z)},
                        false);
}

Curve Curve::circle(const AcGePoint3d& center, double radius)
{
    return fromSegments(CurveKind::Circle, {Segment::arc({center.x, center.y}, radius, 0.0, AcGe::kTwoPi, center.z)},
                        true);
}

// Bulge i belongs to the segment leaving point i, and missing bulges count as 0. A single point
// makes no segment; it is kept in mLonePoint and the curve stays open even when closed is asked
// for.
Curve Curve::polyline(const std::vector<AcGePoint2d>& points, const std::vector<double>& bulges, bool closed,
                      double elevation)
{
    Curve c;
    c.mKind = CurveKind::Polyline;
    const size_t n = points.size();
    auto bulge = [&](size_t i) { return i < bulges.size() ? bulges[i] : 0.0; };
    auto at = [&](size_t i) { return AcGePoint3d(points[i].x, points[i].y, elevation); };
    if (n == 1)
        c.mLonePoint = at(0);
    c.mSegs.reserve(n);
    for (size_t i = 0; i + 1 < n; ++i)
        c.mSegs.push_back(Segment::fromBulge(at(i), at(i + 1), bulge(i)));
    // The closing segment takes the last point's bulge. Two points are enough, giving one segment
    // out and one back.
    if (closed && n >= 2) {
        c.mSegs.push_back(Segment::fromBulge(at(n - 1), at(0), bulge(n - 1)));
        c.mClosed = true;
    }
    c.finish();
    return c;
}

Curve Curve::polyline3d(const std::vector<AcGePoint3d>& points, bool closed)
{
    Curve c;
    c.mKind = CurveKind::Polyline3d;
    const size_t n = points.size();
    if (n == 1)
        c.mLonePoint = points[0];
    c.mSegs.reserve(n);
    for (size_t i = 0; i + 1 < n; ++i)
        c.mSegs.push_back(Segment::line(points[i], points[i + 1]));
    if (closed && n >= 2) {
        c.mSegs.push_back(Segment::line(points[n - 1], points[0]));
        c.mClosed = true;
    }
    c.finish();
    return c;
}

// Takes the segments as given: whether they join end to end, or whether closed agrees with their
// ends, is not checked here.
Curve Curve::fromSegments(CurveKind kind, std::vector<Segment> segments, bool closed)
{
    Curve c;
    c.mKind = kind;
    c.mSegs = std::move(segments);
    c.mClosed = closed;
    c.finish();
    return c;
}

// Derives everything that depends on mSegs, so it must run after they change. mCum[i] is the
// distance from the start to segment i, with the total as one extra entry: lengths 3, 0, 4 give 0,
// 3, 3, 7.
void Curve::finish()
{
    mCum.clear();
    mCum.reserve(mSegs.size() + 1);
    mCum.push_back(0.0);
    mMagnitude = mSegs.empty() ? magnitudeOf(mLonePoint) : 0.0;
    for (const Segment& s : mSegs) {
        mCum.push_back(mCum.back() + s.length);
        mMagnitude = std::max(mMagnitude, s.magnitude());
    }
    // The old tree was built from the previous segments; tree() makes a new one when next asked.
    mTree.reset();
}

const SegmentTree& Curve::tree() const
{
    if (!mTree)
        mTree = std::make_shared<SegmentTree>(mSegs);
    return *mTree;
}

// A closed curve lists its start once, because its last end is the first vertex again. An open one
// with n segments has n + 1 vertices.
std::vector<AcGePoint3d> Curve::vertices() const
{
    std::vector<AcGePoint3d> v;
    if (mSegs.empty())
        return {mLonePoint};
    for (const Segment& s : mSegs)
        v.push_back(s.start);
    if (!mClosed)
        v.push_back(mSegs.back().end);
    return v;
}

// Gives one value per vertex to match vertices(), so an open curve gets a trailing 0 for its last
// vertex, which no segment leaves.
std::vector<double> Curve::bulges() const
{
    std::vector<double> b;
    for (const Segment& s : mSegs)
        b.push_back(s.bulge());
    if (!mClosed)
        b.push_back(0.0);
    return b;
}

double Curve::startParam() const
{
    if (mKind == CurveKind::Arc)
        return mSegs[0].startAngle;
    return 0.0;
}

// The end of an arc is not wrapped and may pass 2pi: a stored start of 3pi/2 with sweep pi ends at
// 5pi/2. That keeps start below end for the range tests in locate(). Polylines count one unit per
// segment.
double Curve::endParam() const
{
    switch (mKind) {
    case CurveKind::Line:
        return mSegs[0].length;
    case CurveKind::Arc:
        return mSegs[0].startAngle + mSegs[0].sweep;
    case CurveKind::Circle:
        return AcGe::kTwoPi;
    default:
        return static_cast<double>(mSegs.size());
    }
}

AcGePoint3d Curve::startPoint() const { return mSegs.empty() ? mLonePoint : mSegs.front().start; }

AcGePoint3d Curve::endPoint() const { return mSegs.empty() ? mLonePoint : mSegs.back().end; }

// Turns a param into a segment index and a fraction in [0, 1]. On false, seg and fraction are left
// unset and must not be read.
bool Curve::locate(double param, int& seg, double& fraction) const
{
    // NaN passes every range test below and would index no segment.
    if (mSegs.empty() || !std::isfinite(param))
        return false;
    const double s = startParam(), e = endParam();
    // A circle accepts any finite angle, and 2pi itself wraps to 0. An arc gets one turn added at
    // most: with range 3pi/2 to 5pi/2, pi/4 becomes 9pi/4 and gives fraction 0.75.
    if (mKind == CurveKind::Circle)
        param = normalizeAngle(param);
    else if (mKind == CurveKind::Arc && param < s - slack(s))
        param += AcGe::kTwoPi;  // an angle given below the start angle
    if (param < s - slack(e) || param > e + slack(e))
        return false;
    // Pulls values admitted by the slack back into range, so that the fraction cannot leave [0,
    // 1].
    param = std::clamp(param, s, e);
    switch (mKind) {
    case CurveKind::Line:
        seg = 0;
        fraction = e > 0.0 ? param / e : 0.0;
        return true;
    case CurveKind::Arc:
    case CurveKind::Circle:
        seg = 0;
        fraction = (param - s) / (e - s);
        return true;
    default: {
        const int n = numSegments();
        // Param 2.25 is segment 2 at 0.25. The end param of three segments is 3.0, which floor
        // would turn into a fourth segment; the min gives segment 2 at fraction 1.
        seg = std::min(static_cast<int>(std::floor(param)), n - 1);
        fraction = param - seg;
        return true;
    }
    }
}

// The inverse of locate(). The fraction is not clamped, so places on an extended end get params
// beyond startParam() or endParam().
double Curve::paramOf(int seg, double fraction) const
{
    switch (mKind) {
    case CurveKind::Line:
        return fraction * mSegs[0].length;
    case CurveKind::Arc:
    case CurveKind::Circle:
        return startParam() + fraction * mSegs[0].sweep;
    default:
        return seg + fraction;
    }
}

std::optional<AcGePoint3d> Curve::pointAtParam(double param) const
{
    if (mSegs.empty()) {
        // A lone point has only the param 0, give or take the slack.
        if (std::fabs(param) <= slack(0.0))
            return mLonePoint;
        return std::nullopt;
    }
    int seg;
    double f;
    if (!locate(param, seg, f))
        return std::nullopt;
    return mSegs[seg].pointAt(f);
}

// Succeeds when the nearest place on the curve is within tolerance of pt. If the curve passes
// through pt more than once, the tie rule of closestPointTo() picks the earliest.
std::optional<double> Curve::paramAtPoint(const AcGePoint3d& pt) const
{
    const ClosestPoint c = closestPointTo(pt);
    if (c.distance > pointTolAt(pt))
        return std::nullopt;
    return c.param;
}

std::optional<double> Curve::distAtParam(double param) const
{
    if (mSegs.empty())
        return pointAtParam(param) ? std::optional<double>(0.0) : std::nullopt;
    int seg;
    double f;
    if (!locate(param, seg, f))
        return std::nullopt;
    return distOf(seg, f);
}

std::optional<double> Curve::paramAtDist(double dist) const
{
    const double total = length();
    if (!std::isfinite(dist) || dist < -slack(total) || dist > total + slack(total))
        return std::nullopt;
    if (mSegs.empty())
        return 0.0;
    dist = std::clamp(dist, 0.0, total);
    // The segment holding the distance; zero-length segments are passed over.
    int seg = static_cast<int>(std::upper_bound(mCum.begin(), mCum.end(), dist) - mCum.begin()) - 1;
    // With mCum 0, 3, 3, 7, distance 3 lands on segment 2 at fraction 0, past the empty segment 1.
    // The total distance 7 lands one beyond the last segment, and the clamp brings it back. The
    // loop below then steps off empty segments at the curve's end.
    seg = std::clamp(seg, 0, numSegments() - 1);
    while (seg > 0 && mSegs[seg].length == 0.0)
        --seg;
    const double len = mSegs[seg].length;
    const double f = len > 0.0 ? std::clamp((dist - mCum[seg]) / len, 0.0, 1.0) : 0.0;
    return paramOf(seg, f);
}

std::optional<AcGePoint3d> Curve::pointAtDist(double dist) const
{
    const std::optional<double> p = paramAtDist(dist);
    if (!p)
        return std::nullopt;
    return pointAtParam(*p);
}

std::optional<double> Curve::distAtPoint(const AcGePoint3d& pt) const
{
    if (mSegs.empty())
        return pt.isEqualTo(mLonePoint) ? std::optional<double>(0.0) : std::nullopt;
    const ClosestPoint c = closestPointTo(pt);
    if (c.distance > pointTolAt(pt))
        return std::nullopt;
    // Uses the segment and fraction already found, which saves a trip through the param and
    // locate().
    return distOf(c.segment, c.fraction);
}

// The derivative is by param, while derivAt() is by fraction. An arc's param covers the sweep
// while the fraction goes from 0 to 1, hence the division; a line's param is length, so its
// derivative has unit length. On polylines param and fraction advance alike.
std::optional<AcGeVector3d> Curve::firstDeriv(double param) const
{
    int seg;
    double f;
    if (!locate(param, seg, f))
        return std::nullopt;
    const Segment& s = mSegs[seg];
    switch (mKind) {
    case CurveKind::Line:
        return s.length > 0.0 ? (s.end - s.start) / s.length : AcGeVector3d();
    case CurveKind::Arc:
    case CurveKind::Circle:
        return s.derivAt(f) / s.sweep;
    default:
        return s.derivAt(f);
    }
}

std::optional<AcGeVector3d> Curve::secondDeriv(double param) const
{
    int seg;
    double f;
    if (!locate(param, seg, f))
        return std::nullopt;
    const Segment& s = mSegs[seg];
    switch (mKind) {
    case CurveKind::Line:
        return AcGeVector3d();
    case CurveKind::Arc:
    case CurveKind::Circle:
        // The chain rule applies twice here, so the sweep is squared.
        return s.deriv2At(f) / (s.sweep * s.sweep);
    default:
        return s.deriv2At(f);
    }
}

// With extend, the ends of an open curve reach on: a straight end segment along its line, an arc
// round its whole circle. The returned fraction and param may then lie outside the curve's own
// range.
ClosestPoint Curve::closestPointTo(const AcGePoint3d& pt, bool extend) const
{
    ClosestPoint best;
    if (mSegs.empty()) {
        best.point = mLonePoint;
        best.distance = pt.distanceTo(mLonePoint);
        return best;
    }
    double bestD2 = std::numeric_limits<double>::infinity();
    auto consider = [&](int i, double f) {
        const AcGePoint3d q = mSegs[i].pointAt(f);
        const double d2 = (q - pt).lengthSqrd();
        // Ties go to the earlier place along the curve (the start of a closed curve, not its end).
        const double tie = bestD2 * 1e-12 + 1e-30;
        // The first candidate must be taken by the segment test: while bestD2 is infinite, so is
        // tie, and their difference is NaN, which compares false.
        bool take = best.segment < 0 || d2 < bestD2 - tie;
        if (!take && d2 <= bestD2 + tie)
            take = i < best.segment || (i == best.segment && f < best.fraction);
        if (take) {
            bestD2 = d2;
            best.segment = i;
            best.fraction = f;
            best.point = q;
        }
    };
    // The callback returns the squared distance still worth searching. It is a little wider than
    // the best so far, so that segments at an equal distance are still visited and the tie rule
    // can choose among them.
    tree().nearest(pt.x, pt.y, std::numeric_limits<double>::infinity(), [&](int i) {
        consider(i, mSegs[i].nearestFraction(pt));
        return bestD2 * (1.0 + 1e-9) + 1e-24;
    });
    if (extend && !mClosed) {
        const double inf = std::numeric_limits<double>::infinity();
        const int last = numSegments() - 1;
        const Segment& first = mSegs[0];
        const Segment& end = mSegs[last];
        consider(0, first.isArc ? first.fractionOf({pt.x, pt.y}) : first.nearestFraction(pt, -inf, 0.0));
        consider(last, end.isArc ? end.fractionOf({pt.x, pt.y}) : end.nearestFraction(pt, 1.0, inf));
    }
    best.distance = std::sqrt(bestD2);
    best.param = paramOf(best.segment, best.fraction);
    return best;
}

// Half the cross product of each segment's ends sums to the area of the chord polygon; each arc
// adds the piece between chord and arc, signed by its sweep. A circle of radius 2 has no chord
// part and gives 0.5 * 4 * 2pi = 4pi. Heights are ignored.
double Curve::area() const
{
    double a = 0.0;
    for (const Segment& s : mSegs) {
        a += 0.5 * (s.start.x * s.end.y - s.end.x * s.start.y);
        if (s.isArc)
            a += 0.5 * s.radius * s.radius * (s.sweep - std::sin(s.sweep));
    }
    // An open curve is measured as if a straight chord joined its end to its start.
    if (!mClosed && !mSegs.empty()) {
        const AcGePoint3d& e = mSegs.back().end;
        const AcGePoint3d& b = mSegs.front().start;
        a += 0.5 * (e.x * b.y - b.x * e.y);
    }
    return std::fabs(a);
}

namespace {

struct Cut {
    int seg;
    double f;
    bool operator<(const Cut& o) const { return seg < o.seg || (seg == o.seg && f < o.f); }
};

}  // namespace

// Cuts the curve at the params, in any order and with duplicates merged. One param off the curve
// makes the whole result empty. An open curve yields pieces from its start to its end; a closed
// one yields pieces from cut to cut, the last running through the seam.
std::vector<Curve> Curve::split(std::vector<double> params) const
{
    if (mSegs.empty())
        return {};
    std::vector<Cut> cuts;
    for (double p : params) {
        Cut c;
        if (!locate(p, c.seg, c.f))
            return {};
        // A cut at a segment's end is the next segment's start.
        if (c.f >= 1.0 && c.seg + 1 < numSegments()) {
            ++c.seg;
            c.f = 0.0;
        }
        cuts.push_back(c);
    }
    std::sort(cuts.begin(), cuts.end());
    // Compares distances along the curve, so cuts in neighbouring segments merge too. unique()
    // looks only at adjacent cuts and relies on the sort above.
    auto same = [&](const Cut& a, const Cut& b) {
        return std::fabs(distOf(a.seg, a.f) - distOf(b.seg, b.f)) <= AcGeContext::gTol.equalPointAt(mMagnitude);
    };
    cuts.erase(std::unique(cuts.begin(), cuts.end(), same), cuts.end());

    const CurveKind pieceKind = mKind == CurveKind::Circle ? CurveKind::Arc : mKind;
    // The segments from cut a to cut b going forward (through the seam when b precedes a).
    auto piece = [&](Cut a, Cut b) {
        std::vector<Segment> segs;
        auto append = [&](int i, double f0, double f1) {
            // Empty ranges are dropped, and untouched segments are copied rather than recomputed
            // by sub().
            if (f1 > f0 || (f0 == 0.0 && f1 == 1.0))
                segs.push_back(f0 == 0.0 && f1 == 1.0 ? mSegs[i] : mSegs[i].sub(f0, f1));
        };
        // Equal cuts fall to the else branch and go all the way round: a closed curve of four
        // segments cut only at 1.5 gives half of segment 1, then 2, 3, 0 and the other half of 1.
        if (b.seg > a.seg || (b.seg == a.seg && b.f > a.f)) {
            for (int i = a.seg; i <= b.seg; ++i)
                append(i, i == a.seg ? a.f : 0.0, i == b.seg ? b.f : 1.0);
        } else {
            for (int i = a.seg; i < numSegments(); ++i)
                append(i, i == a.seg ? a.f : 0.0, 1.0);
            for (int i = 0; i <= b.seg; ++i)
                append(i, 0.0, i == b.seg ? b.f : 1.0);
        }
        if (mKind == CurveKind::Circle && segs.size() == 2) {
            // The two parts of the circle's one segment make one arc.
            const Segment& s = segs[0];
            // Cuts at pi/2 and 3pi/2 make a seam piece of two quarter turns; it becomes one arc
            // from 3pi/2 with sweep pi.
            segs = {Segment::arc(s.center, s.radius, s.startAngle, s.sweep + segs[1].sweep, s.start.z)};
        }
        return Curve::fromSegments(pieceKind, std::move(segs), false);
    };

    std::vector<Curve> out;
    if (!mClosed) {
        // The curve's own ends act as cuts, and cuts that coincide with them are left out so that
        // no empty piece appears.
        const Cut start{0, 0.0}, end{numSegments() - 1, 1.0};
        std::vector<Cut> all{start};
        for (const Cut& c : cuts)
            if (!same(c, start) && !same(c, end))
                all.push_back(c);
        all.push_back(end);
        for (size_t i = 0; i + 1 < all.size(); ++i)
            out.push_back(piece(all[i], all[i + 1]));
        return out;
    }
    // A single cut opens a closed polyline into one piece, but a circle needs two.
    if (cuts.empty() || (mKind == CurveKind::Circle && cuts.size() < 2))
        return {};
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        out.push_back(piece(cuts[i], cuts[i + 1]));
    out.push_back(piece(cuts.back(), cuts.front()));
    return out;
}

// Moves one end of an open curve out to pt along the line or circle of its end segment. Fails when
// pt is off that carrier, does not lie beyond the chosen end, or would bring an arc to a full
// turn.
std::optional<Curve> Curve::extendTo(bool atStart, const AcGePoint3d& pt) const
{
    if (mClosed || mSegs.empty())
        return std::nullopt;
    const int i = atStart ? 0 : numSegments() - 1;
    const Segment& s = mSegs[i];
    double f;
    if (s.isArc) {
        if (std::fabs(AcGePoint2d(pt.x, pt.y).distanceTo(s.center) - s.radius) > pointTolAt(pt) ||
            std::fabs(pt.z - s.start.z) > pointTolAt(pt))
            return std::nullopt;
        // Continue the turn past the chosen end, up to a full circle.
        const double theta = std::atan2(pt.y - s.center.y, pt.x - s.center.x);
        const double span = std::fabs(s.sweep);
        // f is a fraction of the existing segment, below 0 before its start and above 1 past its
        // end. An arc from 0 to pi/2 extended at its end to angle pi has ahead = pi/2, so f = 2.
        if (atStart) {
            const double back = s.sweep > 0.0 ? normalizeAngle(s.startAngle - theta) : normalizeAngle(theta - s.startAngle);
            f = -back / span;
        } else {
            const double a1 = s.startAngle + s.sweep;
            const double ahead = s.sweep > 0.0 ? normalizeAngle(theta - a1) : normalizeAngle(a1 - theta);
            f = 1.0 + ahead / span;
        }
        // Also turns away points on the arc itself: for the arc from 0 to pi/2, a point at pi/4 is
        // 7pi/4 ahead, a total of 9pi/4.
        if ((atStart ? 1.0 - f : f) * span >= AcGe::kTwoPi)
            return std::nullopt;
    } else {
        f = s.nearestFraction(pt, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
        if (s.pointAt(f).distanceTo(pt) > pointTolAt(pt))
            return std::nullopt;
    }
    if ((atStart && f >= 0.0) || (!atStart && f <= 1.0))
        return std::nullopt;
    std::vector<Segment> segs = mSegs;
    segs[i] = atStart ? s.sub(f, 1.0) : s.sub(0.0, f);
    // Sets the moved end to pt itself, as sub() computes one that may differ within the tolerance.
    if (atStart)
        segs[i].start = pt;
    else
        segs[i].end = pt;
    return fromSegments(mKind, std::move(segs), false);
}

// Turns a param outside the range into a point on the end segment's carrier and leaves the checks
// to extendTo(). For three polyline segments, 3.5 means fraction 1.5 of segment 2. Params within
// the range give no curve.
std::optional<Curve> Curve::extendToParam(double param) const
{
    if (mClosed || mSegs.empty())
        return std::nullopt;
    const double s = startParam(), e = endParam();
    if (param >= s && param <= e)
        return std::nullopt;
    const bool atStart = param < s;
    const int i = atStart ? 0 : numSegments() - 1;
    double f;
    switch (mKind) {
    case CurveKind::Line:
        f = mSegs[0].length > 0.0 ? param / mSegs[0].length : 0.0;
        break;
    case CurveKind::Arc:
        f = (param - s) / (e - s);
        break;
    default:
        f = param - i;
        break;
    }
    return extendTo(atStart, mSegs[i].pointAt(f));
}

Curve Curve::reversed() const
{
    std::vector<Segment> segs;
    for (auto it = mSegs.rbegin(); it != mSegs.rend(); ++it)
        segs.push_back(it->reversed());
    Curve c = fromSegments(mKind, std::move(segs), mClosed);
    // fromSegments() ran finish() without the lone point, so both it and the magnitude are carried
    // over by hand.
    c.mLonePoint = mLonePoint;
    c.mMagnitude = mMagnitude;
    return c;
}

}  // namespace vantor::geom
