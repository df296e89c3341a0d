/*
 * Offsets a curve by a signed distance, positive enlarging arcs and circles and moving other
 * curves to the right of travel. Lines, arcs and circles are solved directly; other kinds go
 * through three stages in offset(): segments are shifted one by one and joined, the result is cut
 * where it crosses itself or meets a circle about an end of an open source, and pieces too close
 * to the source are dropped before neighbours are stitched. Positions along the raw curve are held
 * as segment index and fraction, from Cut to Span to Piece. An empty result means there is no
 * offset curve.
 */
#include "acad/geoffset.h"
#include "acad/geintersect.h"

#include "angles.h"
#include "segintersect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::geom {

namespace {

double pointTol(double magnitude) { return AcGeContext::gTol.equalPointAt(magnitude); }

// Unit vector right of the direction of travel at a fraction.
AcGeVector3d rightOf(const Segment& s, double f)
{
    const AcGeVector3d t = s.derivAt(f);
    const double len = planarLength(t.x, t.y);
    // Turns the tangent a quarter clockwise: heading (1, 0) gives (0, -1). No plan length means no
    // side to choose, and no division.
    return len > 0.0 ? AcGeVector3d(t.y / len, -t.x / len, 0.0) : AcGeVector3d();
}

Segment offsetSegment(const Segment& s, double d)
{
    if (!s.isArc)
        return Segment::line(s.start + rightOf(s, 0.0) * d, s.end + rightOf(s, 1.0) * d);
    // Right of a counter-clockwise arc is away from its centre.
    const double r = s.radius + (s.sweep > 0.0 ? d : -d);
    // The radius must stay clearly positive: an inner offset of 5 on a radius of 3 would give -2.
    if (r > pointTol(s.magnitude()))
        return Segment::arc(s.center, r, s.startAngle, s.sweep, s.start.z);
    // The arc collapses: a chord that the trimming below discards.
    return Segment::line(s.start + rightOf(s, 0.0) * d, s.end + rightOf(s, 1.0) * d);
}

void moveEnd(Segment& s, const AcGePoint3d& p)
{
    if (s.isArc) {
        const double theta = std::atan2(p.y - s.center.y, p.x - s.center.x);
        // Adds the signed angle from the old end to the new one, so a sweep beyond half a turn is
        // kept rather than replaced by the short way.
        s.sweep += signedAngle(theta - (s.startAngle + s.sweep));
        s.length = s.radius * std::fabs(s.sweep);
        s.end = AcGePoint3d(p.x, p.y, s.start.z);
    } else {
        s = Segment::line(s.start, AcGePoint3d(p.x, p.y, s.end.z));
    }
}

void moveStart(Segment& s, const AcGePoint3d& p)
{
    if (s.isArc) {
        const double theta = std::atan2(p.y - s.center.y, p.x - s.center.x);
        // The end must stay where it is, so what the start angle gains the sweep loses: start 0
        // and sweep 90 degrees, moved to 30, leaves a sweep of 60.
        const double delta = signedAngle(theta - s.startAngle);
        s.startAngle = normalizeAngle(theta);
        s.sweep -= delta;
        s.length = s.radius * std::fabs(s.sweep);
        s.start = AcGePoint3d(p.x, p.y, s.start.z);
    } else {
        s = Segment::line(AcGePoint3d(p.x, p.y, s.start.z), s.end);
    }
}

// Joins raw offset segment a to its successor b at the source vertex v: by extending or
// trimming both to where they meet, or by a round join about v when they cannot meet.
void join(Segment& a, Segment& b, const AcGePoint3d& v, double d, std::vector<Segment>& roundJoin)
{
    roundJoin.clear();
    const double tol = pointTol(std::max(a.magnitude(), b.magnitude()));
    if (a.end.distanceTo(b.start) <= tol) {
        moveStart(b, a.end);
        return;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // Unbounded ranges let lines be met beyond their ends and arcs anywhere on their circle, which
    // is how one call serves both extending and trimming.
    SegRange ra{-inf, inf, true}, rb{-inf, inf, true};
    std::vector<SegHit> hits;
    intersectSegments(a, ra, b, rb, tol, hits);
    const SegHit* best = nullptr;
    double bestCost = inf;
    // Arcs can offer several meeting points, so the one nearest the two loose ends wins. For a
    // path (0, 0), (10, 0), (10, 10) and d = 2, the ends (10, -2) and (12, 0) meet at (12, -2), a
    // cost of 4; d = -2 trims both to (8, 2).
    for (const SegHit& h : hits) {
        const double cost = h.point.distanceTo(a.end) + h.point.distanceTo(b.start);
        if (cost < bestCost) {
            bestCost = cost;
            best = &h;
        }
    }
    if (best) {
        const AcGePoint3d x = best->point;
        moveEnd(a, x);
        moveStart(b, x);
        return;
    }
    const double a0 = std::atan2(a.end.y - v.y, a.end.x - v.x);
    const double a1 = std::atan2(b.start.y - v.y, b.start.x - v.x);
    // The short way round the source vertex, on the outer side of the corner.
    roundJoin.push_back(Segment::arc({v.x, v.y}, std::fabs(d), a0, signedAngle(a1 - a0), a.end.z));
    // Endpoints computed from angles can differ by rounding; the neighbours' own points are
    // written over them to leave no gap.
    roundJoin.back().start = a.end;
    roundJoin.back().end = b.start;
}

// Stretch of one raw segment, from fraction f0 to f1; consecutive spans in a Piece follow the
// direction of the raw curve.
struct Span {
    int seg;
    double f0, f1;
};

using Piece = std::vector<Span>;

struct Cut {
    int seg;
    double f;
    bool operator<(const Cut& o) const { return seg < o.seg || (seg == o.seg && f < o.f); }
};

std::vector<Curve> offsetLine(const Curve& c, double d)
{
    const Segment& s = c.segments()[0];
    if (planarLength(s.end.x - s.start.x, s.end.y - s.start.y) <= pointTol(c.magnitude()))
        return {};
    const Segment o = offsetSegment(s, d);
    return {Curve::line(o.start, o.end)};
}

std::vector<Curve> offsetArc(const Curve& c, double d)
{
    const Segment& s = c.segments()[0];
    // Radius 5 with d = -8 gives -3: an arc of radius 3 whose start is turned by half a turn. Near
    // zero there is no curve left.
    const double r = s.radius + d;
    if (std::fabs(r) <= pointTol(c.magnitude()))
        return {};
    // Past the centre the offset continues on the far side of it.
    const double a0 = r > 0.0 ? s.startAngle : s.startAngle + AcGe::kPi;
    const AcGePoint3d centre(s.center.x, s.center.y, s.start.z);
    if (c.kind() == CurveKind::Circle)
        return {Curve::circle(centre, std::fabs(r))};
    return {Curve::arc(centre, std::fabs(r), a0, a0 + s.sweep)};
}

}  // namespace

std::vector<Curve> offset(const Curve& c, double d)
{
    if (c.numSegments() == 0)
        return {};
    if (d == 0.0)
        return {c};
    switch (c.kind()) {
    case CurveKind::Line:
        return offsetLine(c, d);
    case CurveKind::Arc:
    case CurveKind::Circle:
        return offsetArc(c, d);
    default:
        break;
    }
    const double tol = pointTol(c.magnitude());
    std::vector<Segment> src;
    src.reserve(c.segments().size());
    for (const Segment& s : c.segments())
        if (s.length > tol)
            src.push_back(s);
    if (src.empty())
        return {};
    if (c.kind() == CurveKind::Polyline3d) {
        // Offsets are taken in the plane of the polyline; a twisted one has none.
        for (const Segment& s : src)
            if (std::fabs(s.start.z - src[0].start.z) > tol || std::fabs(s.end.z - src[0].start.z) > tol)
                return {};
    }
    const bool closed = c.isClosed();
    const int n = static_cast<int>(src.size());
    if (closed && n < 2)
        return {};

    // 1. Raw offset: every segment offset, neighbours joined.
    std::vector<Segment> raw;
    raw.reserve(n);
    for (const Segment& s : src)
        raw.push_back(offsetSegment(s, d));
    std::vector<Segment> joined;
    joined.reserve(2 * static_cast<size_t>(n) + 1);  // at most one round join per vertex
    std::vector<Segment> roundJoin;
    std::vector<Segment> closingJoin;
    for (int i = 0; i + 1 < n; ++i) {
        // Also moves the start of raw[i + 1], which is why that one is copied in the next round,
        // not now.
        join(raw[i], raw[i + 1], src[i].end, d, roundJoin);
        joined.push_back(raw[i]);
        joined.insert(joined.end(), roundJoin.begin(), roundJoin.end());
    }
    if (closed) {
        join(raw[n - 1], raw[0], src[n - 1].end, d, closingJoin);
        // The first segment's start moved: refresh its copy.
        if (!joined.empty())
            joined[0] = raw[0];
    }
    joined.push_back(raw[n - 1]);
    joined.insert(joined.end(), closingJoin.begin(), closingJoin.end());
    const CurveKind kind = c.kind();
    const Curve rawCurve = Curve::fromSegments(kind, std::move(joined), closed);

    // 2. Where the raw offset crosses itself (or, open, comes round an end of the source)
    //    it is cut; pieces nearer to the source than the distance are dropped.
    std::vector<Cut> cuts;
    auto addCut = [&](double param) {
        Cut k;
        if (rawCurve.locate(param, k.seg, k.f))
            cuts.push_back(k);
    };
    // A crossing is one point passed twice, so it makes two cuts and the loop between them can be
    // judged apart from the rest.
    for (const Intersection& x : selfIntersections(rawCurve)) {
        addCut(x.paramA);
        addCut(x.paramB);
    }
    if (!closed) {
        for (const AcGePoint3d& end : {c.startPoint(), c.endPoint()})
            for (const Intersection& x : intersect(rawCurve, Curve::circle(end, std::fabs(d))))
                addCut(x.paramA);
    }
    const int m = rawCurve.numSegments();
    const auto& rs = rawCurve.segments();
    auto toCurve = [&](const Piece& p, bool isClosed) {
        std::vector<Segment> segs;
        segs.reserve(p.size());
        for (const Span& s : p)
            segs.push_back(s.f0 == 0.0 && s.f1 == 1.0 ? rs[s.seg] : rs[s.seg].sub(s.f0, s.f1));
        return Curve::fromSegments(kind, std::move(segs), isClosed);
    };
    if (cuts.empty())
        return {rawCurve};

    std::sort(cuts.begin(), cuts.end());
    std::vector<Piece> pieces;
    auto pieceBetween = [&](Cut a, Cut b, bool wrap) {
        Piece p;
        // Zero-length spans are dropped, so two cuts at one place give an empty piece, skipped
        // later.
        auto span = [&](int i, double f0, double f1) {
            if (f1 > f0)
                p.push_back({i, f0, f1});
        };
        // From cut (1, 0.25) to cut (3, 0.5) the spans are segment 1 from 0.25 to 1, segment 2
        // whole, and segment 3 from 0 to 0.5. A wrapping piece runs over the seam from the last
        // segment to the first.
        if (!wrap) {
            for (int i = a.seg; i <= b.seg; ++i)
                span(i, i == a.seg ? a.f : 0.0, i == b.seg ? b.f : 1.0);
        } else {
            for (int i = a.seg; i < m; ++i)
                span(i, i == a.seg ? a.f : 0.0, 1.0);
            for (int i = 0; i <= b.seg; ++i)
                span(i, 0.0, i == b.seg ? b.f : 1.0);
        }
        return p;
    };
    if (closed) {
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            pieces.push_back(pieceBetween(cuts[i], cuts[i + 1], false));
        // Closes the ring: k cuts give k pieces, and a single cut gives one piece around the whole
        // curve. An open curve gains both ends as extra cuts and gives k + 1.
        pieces.push_back(pieceBetween(cuts.back(), cuts.front(), true));
    } else {
        std::vector<Cut> all{{0, 0.0}};
        all.insert(all.end(), cuts.begin(), cuts.end());
        all.push_back({m - 1, 1.0});
        for (size_t i = 0; i + 1 < all.size(); ++i)
            pieces.push_back(pieceBetween(all[i], all[i + 1], false));
    }

    // Slack for rounding: a piece at exactly the offset distance may measure a hair less and must
    // not be dropped for it.
    const double limit = std::fabs(d) * (1.0 - 1e-7) - 10.0 * tol;
    // Measured at the middle of each span, away from the cuts, where the distance may sit right at
    // the limit. One span too near rejects the whole piece, as does a total length within tol.
    auto valid = [&](const Piece& p) {
        double len = 0.0;
        for (const Span& s : p) {
            len += (s.f1 - s.f0) * rs[s.seg].length;
            const AcGePoint3d mid = rs[s.seg].pointAt(0.5 * (s.f0 + s.f1));
            if (c.closestPointTo(mid).distance < limit)
                return false;
        }
        return len > tol;
    };
    // 3. Stitch the kept pieces that meet end to start back together.
    std::vector<Piece> kept;
    for (const Piece& p : pieces) {
        if (p.empty() || !valid(p))
            continue;
        if (!kept.empty()) {
            Piece& last = kept.back();
            const Span& e = last.back();
            const Span& s = p.front();
            if (rs[e.seg].pointAt(e.f1).distanceTo(rs[s.seg].pointAt(s.f0)) <= tol) {
                for (const Span& sp : p) {
                    if (sp.seg == last.back().seg && sp.f0 == last.back().f1)
                        last.back().f1 = sp.f1;  // the same segment, cut where nothing was dropped
                    else
                        last.push_back(sp);
                }
                continue;
            }
        }
        kept.push_back(p);
    }
    auto startOf = [&](const Piece& p) { return rs[p.front().seg].pointAt(p.front().f0); };
    auto endOf = [&](const Piece& p) { return rs[p.back().seg].pointAt(p.back().f1); };
    // On a ring the last kept piece may run into the first, a pair the loop above does not
    // compare. At least two pieces are needed, or one would be merged with itself.
    if (closed && kept.size() >= 2 && endOf(kept.back()).distanceTo(startOf(kept.front())) <= tol) {
        Piece merged = kept.back();
        for (const Span& sp : kept.front()) {
            if (sp.seg == merged.back().seg && sp.f0 == merged.back().f1)
                merged.back().f1 = sp.f1;
            else
                merged.push_back(sp);
        }
        kept.front() = merged;
        kept.pop_back();
    }
    std::vector<Curve> out;
    for (const Piece& p : kept) {
        const bool ring = closed && endOf(p).distanceTo(startOf(p)) <= tol;
        out.push_back(toCurve(p, ring));
    }
    return out;
}

}  // namespace vantor::geom
