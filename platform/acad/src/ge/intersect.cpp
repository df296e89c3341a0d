#include "acad/geintersect.h"

#include "segintersect.h"
#include "segtree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace vantor::geom {

namespace {

struct Found {
    Intersection hit;
    bool duplicate = false;
};

// Which ends of a curve reach on: the end segments of an open curve when it is extended.
struct Reach {
    bool extend = false;
    int last = -1;

    Reach(const Curve& c, bool ext) : extend(ext && !c.isClosed() && c.numSegments() > 0), last(c.numSegments() - 1) {}

    SegRange rangeOf(const Curve& c, int i) const
    {
        SegRange r;
        if (!extend || (i != 0 && i != last))
            return r;
        const double inf = std::numeric_limits<double>::infinity();
        if (i == 0)
            r.lo = -inf;
        if (i == last)
            r.hi = inf;
        r.wholeCircle = c.segments()[i].isArc;
        return r;
    }
    bool isExtended(int i) const { return extend && (i == 0 || i == last); }
};

// Each place once, in order along the first curve: equal points are merged into the earliest.
std::vector<Intersection> orderAndMerge(std::vector<Found>& found, double tol)
{
    auto byParams = [](const Found& a, const Found& b) {
        return a.hit.paramA < b.hit.paramA || (a.hit.paramA == b.hit.paramA && a.hit.paramB < b.hit.paramB);
    };
    std::sort(found.begin(), found.end(), byParams);
    std::vector<int> byX(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        byX[i] = static_cast<int>(i);
    std::sort(byX.begin(), byX.end(),
              [&](int a, int b) { return found[a].hit.point.x < found[b].hit.point.x; });
    for (size_t i = 0; i < byX.size(); ++i)
        for (size_t j = i + 1; j < byX.size(); ++j) {
            Found& p = found[byX[i]];
            Found& q = found[byX[j]];
            if (q.hit.point.x - p.hit.point.x > tol)
                break;
            if (p.hit.point.distanceTo(q.hit.point) <= tol)
                (byX[i] < byX[j] ? q : p).duplicate = true;
        }
    std::vector<Intersection> out;
    for (const Found& f : found)
        if (!f.duplicate)
            out.push_back(f.hit);
    return out;
}

// The curve with every height 0: straight segments keep their ends' share of
// their length, arcs lie at a height already.
Curve flattened(const Curve& c)
{
    std::vector<Segment> segments;
    segments.reserve(c.segments().size());
    for (const Segment& s : c.segments()) {
        if (s.isArc) {
            segments.push_back(Segment::arc(s.center, s.radius, s.startAngle, s.sweep, 0.0));
        } else {
            segments.push_back(Segment::line(AcGePoint3d(s.start.x, s.start.y, 0.0), AcGePoint3d(s.end.x, s.end.y, 0.0)));
        }
    }
    return Curve::fromSegments(c.kind(), std::move(segments), c.isClosed());
}

// Hits of a and b; with liftTo, each point is that of liftTo's segment at the
// same fraction (a seen from above is liftTo's plan).
std::vector<Intersection> intersectOf(const Curve& a, const Curve& b, Extend mode, const Curve* liftTo)
{
    const double tol = AcGeContext::gTol.equalPointAt(std::max(a.magnitude(), b.magnitude()));
    const Reach ra(a, mode == Extend::This || mode == Extend::Both);
    const Reach rb(b, mode == Extend::Argument || mode == Extend::Both);
    const auto& sa = a.segments();
    const auto& sb = b.segments();
    std::vector<Found> found;
    std::vector<SegHit> hits;
    auto test = [&](int i, int j) {
        hits.clear();
        intersectSegments(sa[i], ra.rangeOf(a, i), sb[j], rb.rangeOf(b, j), tol, hits);
        for (const SegHit& h : hits)
            found.push_back({{liftTo ? liftTo->segments()[i].pointAt(h.fa) : h.point, a.paramOf(i, h.fa),
                              b.paramOf(j, h.fb)}});
    };
    SegmentTree::overlappingPairs(a.tree(), b.tree(), tol, [&](int i, int j) {
        if (!ra.isExtended(i) && !rb.isExtended(j))
            test(i, j);
    });
    // Extended end segments reach anywhere: test them against every segment.
    for (int i = 0; i < static_cast<int>(sa.size()); ++i)
        if (ra.isExtended(i))
            for (int j = 0; j < static_cast<int>(sb.size()); ++j)
                test(i, j);
    for (int j = 0; j < static_cast<int>(sb.size()); ++j)
        if (rb.isExtended(j))
            for (int i = 0; i < static_cast<int>(sa.size()); ++i)
                if (!ra.isExtended(i))
                    test(i, j);
    return orderAndMerge(found, tol);
}

}  // namespace

std::vector<Intersection> intersect(const Curve& a, const Curve& b, Extend mode)
{
    return intersectOf(a, b, mode, nullptr);
}

std::vector<Intersection> intersectSeenAlongZ(const Curve& a, const Curve& b, Extend mode)
{
    // Curves at one height meet where they appear to: the curves' own
    // geometry (and its search index, kept for the next question) answers.
    const auto height = [](const Curve& c) -> std::optional<double> {
        if (c.segments().empty())
            return std::nullopt;
        const double z = c.segments().front().start.z;
        for (const Segment& s : c.segments())
            if (s.start.z != z || s.end.z != z)
                return std::nullopt;
        return z;
    };
    const std::optional<double> za = height(a);
    if (za && za == height(b))
        return intersect(a, b, mode);
    // Params are the plan's: they order the points along a as a's own do.
    return intersectOf(flattened(a), flattened(b), mode, &a);
}

std::vector<Intersection> selfIntersections(const Curve& c)
{
    const double tol = AcGeContext::gTol.equalPointAt(c.magnitude());
    const auto& segs = c.segments();
    const int n = static_cast<int>(segs.size());
    const SegRange whole;
    std::vector<Found> found;
    std::vector<SegHit> hits;
    SegmentTree::overlappingPairs(c.tree(), c.tree(), tol, [&](int i, int j) {
        if (i >= j || segs[i].length == 0.0 || segs[j].length == 0.0)
            return;
        hits.clear();
        intersectSegments(segs[i], whole, segs[j], whole, tol, hits);
        const bool next = j == i + 1;
        const bool wrap = c.isClosed() && i == 0 && j == n - 1;
        for (const SegHit& h : hits) {
            // Neighbours always share their common vertex; that is no crossing.
            if (next && h.point.distanceTo(segs[i].end) <= tol)
                continue;
            if (wrap && h.point.distanceTo(segs[i].start) <= tol)
                continue;
            found.push_back({{h.point, c.paramOf(i, h.fa), c.paramOf(j, h.fb)}});
        }
    });
    return orderAndMerge(found, tol);
}

}  // namespace vantor::geom
