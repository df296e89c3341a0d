#include "civil/tin_surface.h"

#include "civil_tin/segment_heights.h"
#include "triangle_locator.h"

#include "acad/gecontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

namespace vantor::civil {

using detail::TriangleLocator;

struct TinSurface::Built {
    Mesh mesh;
    std::size_t cutVertices = 0; // made by the boundaries' cut

    // Made at the first question of place: many surfaces are only read whole.
    const TriangleLocator& locator() const
    {
        std::call_once(locatorMade_, [this] { locator_ = TriangleLocator(mesh); });
        return locator_;
    }

private:
    mutable std::once_flag locatorMade_;
    mutable TriangleLocator locator_;
};

namespace {

double cross2d(const Point3& p, const Point3& q, const Point3& r)
{
    return (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
}

// Survey files give coordinates to the millimetre: a point meant to lie on a
// straight line lies up to 0.71 mm off it once rounded, at any bearing.
constexpr double kSurveyRounding = 1e-3;

// An outline's edges by horizontal band, so that a point is tested only
// against the edges whose height range can hold it. Outlines of sections
// and data clips run to thousands of vertices and are asked for every point
// and triangle; each edge is tested exactly as a walk over all of them would.
class OutlineIndex {
public:
    explicit OutlineIndex(const std::vector<Point3>& outline) : outline_(outline)
    {
        const std::size_t n = outline.size();
        if (n == 0)
            return;
        y0_ = y1_ = outline[0].y;
        for (const Point3& p : outline) {
            y0_ = std::min(y0_, p.y);
            y1_ = std::max(y1_, p.y);
        }
        if (!std::isfinite(y0_) || !std::isfinite(y1_) || !(y1_ > y0_))
            return; // left to the plain walk
        // Fewer bands where steep zigzags would list edges in too many.
        for (std::size_t bands = std::min<std::size_t>(n, 65536); bands >= 1; bands /= 2) {
            bands_ = bands;
            std::size_t listed = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const auto [lo, hi] = span(i);
                listed += hi - lo + 1;
            }
            if (listed <= 16 * n || bands == 1)
                break;
        }
        start_.assign(bands_ + 1, 0);
        for (std::size_t i = 0; i < n; ++i) {
            const auto [lo, hi] = span(i);
            for (std::size_t b = lo; b <= hi; ++b)
                ++start_[b + 1];
        }
        for (std::size_t b = 1; b < start_.size(); ++b)
            start_[b] += start_[b - 1];
        edges_.resize(start_.back());
        std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            const auto [lo, hi] = span(i);
            for (std::size_t b = lo; b <= hi; ++b)
                edges_[next[b]++] = static_cast<std::uint32_t>(i);
        }
    }

    bool inside(double x, double y) const
    {
        bool inside = false;
        forEdges(y, 0.0, [&](const Point3& a, const Point3& b) {
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
            return false;
        });
        return inside;
    }

    // On the outline itself (within a micrometre unless told): a data clip
    // drawn through the data's own outer points keeps them.
    bool onOutline(double x, double y, double within = 1e-6) const
    {
        return forEdges(y, 2.0 * within, [&](const Point3& a, const Point3& b) {
            // Measured from the edge's first vertex, as the outline runs.
            const double ex = a.x - b.x, ey = a.y - b.y;
            const double l2 = ex * ex + ey * ey;
            double u = l2 > 0.0 ? ((x - b.x) * ex + (y - b.y) * ey) / l2 : 0.0;
            u = std::clamp(u, 0.0, 1.0);
            return std::hypot(b.x + u * ex - x, b.y + u * ey - y) <= within;
        });
    }

private:
    // Edge i runs from vertex i - 1 (the last for the first) to vertex i.
    std::pair<std::size_t, std::size_t> span(std::size_t i) const
    {
        const Point3& a = outline_[i];
        const Point3& b = outline_[i == 0 ? outline_.size() - 1 : i - 1];
        return {band(std::min(a.y, b.y) - kMargin), band(std::max(a.y, b.y) + kMargin)};
    }

    std::size_t band(double y) const
    {
        const double f = (y - y0_) / (y1_ - y0_) * static_cast<double>(bands_);
        if (!(f > 0.0))
            return 0;
        return std::min(static_cast<std::size_t>(f), bands_ - 1);
    }

    // Calls test(a, b) with a = vertex i, b = vertex before it for the edges
    // near height y (all edges when the outline is not indexed); true as soon
    // as a test is.
    template <class Test>
    bool forEdges(double y, double margin, Test&& test) const
    {
        const std::size_t n = outline_.size();
        auto edge = [&](std::size_t i) { return test(outline_[i], outline_[i == 0 ? n - 1 : i - 1]); };
        if (bands_ == 0) {
            for (std::size_t i = 0; i < n; ++i)
                if (edge(i))
                    return true;
            return false;
        }
        if (!(y >= y0_ - margin && y <= y1_ + margin))
            return false;
        const std::size_t b = band(y);
        for (std::size_t k = start_[b]; k < start_[b + 1]; ++k)
            if (edge(edges_[k]))
                return true;
        return false;
    }

    // Listed in the bands of a little more than its height range, so that a
    // point on a band's border, or within survey rounding of the edge, finds it.
    static constexpr double kMargin = 2.0 * kSurveyRounding;

    const std::vector<Point3>& outline_;
    double y0_ = 0.0, y1_ = 0.0;
    std::size_t bands_ = 0;
    std::vector<std::size_t> start_;
    std::vector<std::uint32_t> edges_;
};

// Faces as given: counter-clockwise, without degenerate or dangling ones.
std::vector<tin::Triangle> usableFaces(const std::vector<Point3>& points, const std::vector<tin::Triangle>& faces)
{
    std::vector<tin::Triangle> result;
    result.reserve(faces.size());
    for (tin::Triangle t : faces) {
        if (t[0] >= points.size() || t[1] >= points.size() || t[2] >= points.size())
            continue;
        const double c = cross2d(points[t[0]], points[t[1]], points[t[2]]);
        if (c == 0.0 || !std::isfinite(c))
            continue;
        if (c < 0.0)
            std::swap(t[1], t[2]);
        result.push_back(t);
    }
    return result;
}

Point3 centroid(const Mesh& mesh, const tin::Triangle& t)
{
    const Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
    return {(p.x + q.x + r.x) / 3.0, (p.y + q.y + r.y) / 3.0, 0.0};
}

// Boundaries apply in definition order to each triangle's centroid.
bool visible(const std::vector<SurfaceBoundary>& boundaries, const std::vector<OutlineIndex>& outlines, double x,
             double y)
{
    bool shown = true;
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        const SurfaceBoundary& b = boundaries[i];
        if (b.outline.size() < 3)
            continue;
        const bool inside = outlines[i].inside(x, y);
        switch (b.kind) {
        case SurfaceBoundaryKind::Outer:
        case SurfaceBoundaryKind::DataClip:
            if (!inside)
                shown = false;
            break;
        case SurfaceBoundaryKind::Hide:
            if (inside)
                shown = false;
            break;
        case SurfaceBoundaryKind::Show:
            if (inside)
                shown = true;
            break;
        }
    }
    return shown;
}

// Vertices by grid cell (row by row), triangles after their first vertex, so
// that what lies close together in plan lies close together in memory:
// queries then touch few cache lines. The new index of each vertex; empty
// when they stay as they are.
std::vector<std::uint32_t> orderSpatially(Mesh& mesh)
{
    const std::size_t n = mesh.vertices.size();
    if (n < 1024)
        return {};
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    for (const Point3& p : mesh.vertices) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const double width = std::max(xmax - xmin, 1e-9), height = std::max(ymax - ymin, 1e-9);
    const auto columns = static_cast<std::size_t>(std::clamp(std::sqrt(n / 4.0 * width / height), 1.0, 65536.0));
    const auto rows = static_cast<std::size_t>(std::clamp(n / 4.0 / columns, 1.0, 65536.0));
    std::vector<std::uint32_t> cellOf(n);
    std::vector<std::uint32_t> start(rows * columns + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = std::min(static_cast<std::size_t>((mesh.vertices[i].x - xmin) / width * columns), columns - 1);
        const auto r = std::min(static_cast<std::size_t>((mesh.vertices[i].y - ymin) / height * rows), rows - 1);
        cellOf[i] = static_cast<std::uint32_t>(r * columns + (r % 2 ? columns - 1 - c : c)); // snake rows
        ++start[cellOf[i] + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    std::vector<std::uint32_t> newIndex(n);
    for (std::size_t i = 0; i < n; ++i)
        newIndex[i] = start[cellOf[i]]++;
    std::vector<Point3> vertices(n);
    for (std::size_t i = 0; i < n; ++i)
        vertices[newIndex[i]] = mesh.vertices[i];
    mesh.vertices = std::move(vertices);

    std::vector<std::uint32_t> count(n + 1, 0);
    for (tin::Triangle& t : mesh.triangles) {
        for (std::uint32_t& v : t)
            v = newIndex[v];
        ++count[std::min({t[0], t[1], t[2]}) + 1];
    }
    for (std::size_t i = 1; i < count.size(); ++i)
        count[i] += count[i - 1];
    std::vector<tin::Triangle> triangles(mesh.triangles.size());
    for (const tin::Triangle& t : mesh.triangles)
        triangles[count[std::min({t[0], t[1], t[2]})]++] = t;
    mesh.triangles = std::move(triangles);
    return newIndex;
}

// Puts the first vertices back where they were before orderSpatially moved
// them (`moved` is its answer); vertices added since stay at the end.
void restoreOrder(Mesh& mesh, const std::vector<std::uint32_t>& moved)
{
    if (moved.empty())
        return;
    const std::size_t n = moved.size();
    std::vector<std::uint32_t> before(n);
    for (std::size_t i = 0; i < n; ++i)
        before[moved[i]] = static_cast<std::uint32_t>(i);
    std::vector<Point3> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < n; ++i)
        vertices[i] = mesh.vertices[moved[i]];
    std::copy(mesh.vertices.begin() + static_cast<std::ptrdiff_t>(n), mesh.vertices.end(),
              vertices.begin() + static_cast<std::ptrdiff_t>(n));
    mesh.vertices = std::move(vertices);
    for (tin::Triangle& t : mesh.triangles)
        for (std::uint32_t& v : t)
            if (v < n)
                v = before[v];
}

// The surface along a segment (see TinSurface::sampleSegment).
std::vector<SurfaceSample> samplesAlong(const Mesh& mesh, const TriangleLocator& locator, double x1, double y1,
                                        double x2, double y2)
{
    std::vector<SurfaceSample> samples;
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0) {
        if (const auto t = locator.locate(mesh, x1, y1)) {
            const tin::Triangle& tri = mesh.triangles[*t];
            samples.push_back({0.0, x1, y1,
                               detail::planeElevation(mesh.vertices[tri[0]], mesh.vertices[tri[1]],
                                                      mesh.vertices[tri[2]], x1, y1)});
        }
        return samples;
    }
    struct Hit {
        double t, x, y, z;
        bool vertex; // with a vertex's own elevation
        bool operator<(const Hit& o) const { return t < o.t; }
    };
    std::vector<Hit> hits;
    const Point3 start{x1, y1, 0.0}, end{x2, y2, 0.0};
    // A vertex this close to the line lies on it: survey coordinates put the
    // points of a straight row a few last places off it, and a row's kink
    // must not be cut across by a chord of a sliver the clip below misses.
    const double magnitude = std::max({1.0, std::abs(x1), std::abs(y1), std::abs(x2), std::abs(y2)});
    const double onLine = 64.0 * std::numeric_limits<double>::epsilon() * magnitude * length;
    const double dx = x2 - x1, dy = y2 - y1;
    for (std::uint32_t k : locator.alongSegment(x1, y1, x2, y2)) {
        const tin::Triangle& t = mesh.triangles[k];
        const Point3* corner[3] = {&mesh.vertices[t[0]], &mesh.vertices[t[1]], &mesh.vertices[t[2]]};
        for (const Point3* p : corner) {
            const double px = p->x - x1, py = p->y - y1;
            if (std::abs(dx * py - dy * px) > onLine)
                continue;
            const double along = (px * dx + py * dy) / (length * length);
            if (along >= 0.0 && along <= 1.0)
                hits.push_back({along, x1 + along * dx, y1 + along * dy, p->z, true});
        }
        // Clip the segment to the left side of each counter-clockwise edge.
        double t0 = 0.0, t1 = 1.0;
        bool misses = false;
        for (int e = 0; e < 3 && !misses; ++e) {
            const double f0 = cross2d(*corner[e], *corner[(e + 1) % 3], start);
            const double f1 = cross2d(*corner[e], *corner[(e + 1) % 3], end);
            if (f0 < 0.0 && f1 < 0.0)
                misses = true;
            else if (f0 < 0.0)
                t0 = std::max(t0, f0 / (f0 - f1));
            else if (f1 < 0.0)
                t1 = std::min(t1, f0 / (f0 - f1));
        }
        if (misses || t0 > t1)
            continue;
        for (double t : {t0, t1}) {
            const double x = x1 + t * (x2 - x1), y = y1 + t * (y2 - y1);
            hits.push_back({t, x, y, detail::planeElevation(*corner[0], *corner[1], *corner[2], x, y), false});
        }
    }
    std::sort(hits.begin(), hits.end());
    const double merge = 1e-9 / length; // one nanometre along the segment
    bool lastIsVertex = false;
    for (const Hit& h : hits) {
        if (!samples.empty() && h.t - samples.back().distance / length <= merge) {
            // Where a plane gives the point too, its sample stands: the two
            // agree within rounding, and the plane's lies on the line.
            if (!h.vertex && lastIsVertex) {
                samples.back() = {h.t * length, h.x, h.y, h.z};
                lastIsVertex = false;
            }
            continue;
        }
        samples.push_back({h.t * length, h.x, h.y, h.z});
        lastIsVertex = h.vertex;
    }
    return samples;
}

// The point of the edge from p to q nearest to (x, y), with the edge's own
// elevation there: a point on an edge takes its height from the two vertices
// it lies between, whatever the plane of a sliver beside them would give.
Point3 footOnEdge(const Point3& p, const Point3& q, double x, double y)
{
    const double ex = q.x - p.x, ey = q.y - p.y, l2 = ex * ex + ey * ey;
    const double u = l2 > 0.0 ? std::clamp(((x - p.x) * ex + (y - p.y) * ey) / l2, 0.0, 1.0) : 0.0;
    return {p.x + u * ex, p.y + u * ey, p.z + u * (q.z - p.z)};
}

// Where a segment crosses the edge from p to q: the edge's own elevation.
double edgeElevation(const Point3& p, const Point3& q, double x, double y) { return footOnEdge(p, q, x, y).z; }

// A point of the surface along a segment as a survey reads it: metres from
// the segment's start, its elevation and, for a vertex within survey
// rounding of the segment, the vertex.
struct SurveyedPoint {
    double along;
    double z;
    std::uint32_t vertex;
};
constexpr std::uint32_t kNoVertex = std::numeric_limits<std::uint32_t>::max();

// The surface along a segment of some length as a survey gives it (see
// TinSurface::sampleSegment): vertices within survey rounding of the segment
// are on it, with their own elevations, and ends within that rounding of a
// vertex end there. Where the segment runs along an edge of the surface, the
// crossings of that edge and of the slivers along it are left out: lines that
// nearly coincide cross anywhere along their common stretch, and the plane of
// a sliver there holds nothing the edge's vertices do not give exactly.
std::vector<SurveyedPoint> surveyedPoints(const Mesh& mesh, const TriangleLocator& locator, double x1, double y1,
                                          double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    std::vector<SurveyedPoint> hits;
    const double tau = kSurveyRounding;
    const double dx = x2 - x1, dy = y2 - y1;
    const Point3 start{x1, y1, 0.0}, end{x2, y2, 0.0};
    for (std::uint32_t k : locator.alongSegment(x1, y1, x2, y2, tau)) {
        const tin::Triangle& t = mesh.triangles[k];
        const Point3* corner[3] = {&mesh.vertices[t[0]], &mesh.vertices[t[1]], &mesh.vertices[t[2]]};
        // On the segment's line (an edge between two such runs along it,
        // also beyond the segment's ends), and on the segment itself.
        bool onLine[3];
        double alongAt[3];
        for (int i = 0; i < 3; ++i) {
            const double px = corner[i]->x - x1, py = corner[i]->y - y1;
            const double side = (dx * py - dy * px) / length, along = (px * dx + py * dy) / length;
            onLine[i] = std::abs(side) <= tau;
            alongAt[i] = along;
            if (onLine[i] && along >= -tau && along <= length + tau) {
                const double at = along <= tau ? 0.0 : along >= length - tau ? length : along;
                hits.push_back({at, corner[i]->z, t[i]});
            }
        }
        const int onLineCount = onLine[0] + onLine[1] + onLine[2];
        if (onLineCount == 3)
            continue; // a sliver along the line: its corners are all it gives
        if (onLineCount == 2) {
            // The segment runs along an edge of this triangle, within
            // rounding on either side of it: the triangle meets it along that
            // edge, whatever the rounding of the side tests below (which at
            // most bearings would clip at noise or miss the triangle). The
            // edge's ends are corner hits; the segment's own ends on it are
            // the crossings.
            const int a = onLine[0] ? 0 : 1, b = onLine[2] ? 2 : 1;
            const double from = std::min(alongAt[a], alongAt[b]), to = std::max(alongAt[a], alongAt[b]);
            for (const double at : {0.0, length})
                if (at > from && at < to) {
                    const double w = (at - alongAt[a]) / (alongAt[b] - alongAt[a]);
                    hits.push_back({at, corner[a]->z + w * (corner[b]->z - corner[a]->z), kNoVertex});
                }
            continue;
        }
        // Clip the segment to the left side of each counter-clockwise edge,
        // noting the edge that cut each end (-1: the end lies inside).
        double t0 = 0.0, t1 = 1.0;
        int e0 = -1, e1 = -1;
        bool misses = false;
        for (int e = 0; e < 3 && !misses; ++e) {
            const double f0 = cross2d(*corner[e], *corner[(e + 1) % 3], start);
            const double f1 = cross2d(*corner[e], *corner[(e + 1) % 3], end);
            if (f0 < 0.0 && f1 < 0.0) {
                misses = true;
            } else if (f0 < 0.0) {
                if (const double at = f0 / (f0 - f1); at > t0) {
                    t0 = at;
                    e0 = e;
                }
            } else if (f1 < 0.0) {
                if (const double at = f0 / (f0 - f1); at < t1) {
                    t1 = at;
                    e1 = e;
                }
            }
        }
        if (misses || t0 > t1)
            continue;
        for (const auto& [at, e] : {std::pair{t0, e0}, std::pair{t1, e1}}) {
            const double x = x1 + at * dx, y = y1 + at * dy;
            const double z = e < 0 ? detail::planeElevation(*corner[0], *corner[1], *corner[2], x, y)
                                   : edgeElevation(*corner[e], *corner[(e + 1) % 3], x, y);
            hits.push_back({at * length, z, kNoVertex});
        }
    }
    // Along the segment; at one place a vertex before a crossing.
    std::sort(hits.begin(), hits.end(), [](const SurveyedPoint& a, const SurveyedPoint& b) {
        return a.along < b.along || (a.along == b.along && a.vertex != kNoVertex && b.vertex == kNoVertex);
    });
    std::vector<double> vertexAt;
    for (const SurveyedPoint& h : hits)
        if (h.vertex != kNoVertex)
            vertexAt.push_back(h.along);
    // A crossing within rounding of a vertex on the line is that vertex.
    const auto nearVertex = [&](double along) {
        const auto it = std::lower_bound(vertexAt.begin(), vertexAt.end(), along - tau);
        return it != vertexAt.end() && *it <= along + tau;
    };
    std::vector<SurveyedPoint> points;
    for (const SurveyedPoint& h : hits) {
        if (h.vertex == kNoVertex && nearVertex(h.along))
            continue;
        if (!points.empty() && h.along - points.back().along <= 1e-9)
            continue;
        points.push_back(h);
    }
    return points;
}

// The surface along a segment (see TinSurface::sampleSegment): the surveyed
// points, each where it lies on the segment.
std::vector<SurfaceSample> surveyedAlong(const Mesh& mesh, const TriangleLocator& locator, double x1, double y1,
                                         double x2, double y2)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length == 0.0)
        return samplesAlong(mesh, locator, x1, y1, x2, y2);
    std::vector<SurfaceSample> samples;
    for (const SurveyedPoint& p : surveyedPoints(mesh, locator, x1, y1, x2, y2)) {
        const double t = p.along / length;
        samples.push_back({p.along, x1 + t * (x2 - x1), y1 + t * (y2 - y1), p.z});
    }
    return samples;
}

// Whether the triangle may touch the segment: nothing separates them by more
// than `slack`. Errs towards yes, so that no triangle rounding lets the cut
// reach is missed.
bool mayTouch(const Mesh& mesh, const tin::Triangle& t, const Point3& a, const Point3& b, double slack)
{
    const Point3* corner[3] = {&mesh.vertices[t[0]], &mesh.vertices[t[1]], &mesh.vertices[t[2]]};
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (length > 0.0) {
        int left = 0, right = 0;
        for (const Point3* p : corner) {
            const double side = (dx * (p->y - a.y) - dy * (p->x - a.x)) / length;
            left += side > slack;
            right += side < -slack;
        }
        if (left == 3 || right == 3)
            return false;
    }
    for (int e = 0; e < 3; ++e) {
        const Point3 &p = *corner[e], &q = *corner[(e + 1) % 3];
        const double ex = q.x - p.x, ey = q.y - p.y, edge = std::hypot(ex, ey);
        if (edge == 0.0)
            continue;
        // Counter-clockwise: the triangle lies left of each edge.
        if ((ex * (a.y - p.y) - ey * (a.x - p.x)) / edge < -slack &&
            (ex * (b.y - p.y) - ey * (b.x - p.x)) / edge < -slack)
            return false;
    }
    return true;
}

// Among the triangles near (x, y), the one the point lies deepest in; none
// when it lies in none (within rounding).
std::optional<std::uint32_t> deepestAt(const Mesh& mesh, const TriangleLocator& locator, double x, double y)
{
    std::optional<std::uint32_t> best;
    double depth = -1e-12;
    for (std::uint32_t k : locator.alongSegment(x, y, x, y)) {
        const tin::Triangle& t = mesh.triangles[k];
        const detail::Barycentric w =
            detail::barycentric(mesh.vertices[t[0]], mesh.vertices[t[1]], mesh.vertices[t[2]], x, y);
        const double d = std::min({w.a, w.b, w.c});
        if (d >= depth) {
            depth = d;
            best = k;
        }
    }
    return best;
}

// Whether the triangle's corners lie within survey rounding of one line: a
// sliver, as rounding leaves them along a surface's straight border.
bool isSliver(const Mesh& mesh, const tin::Triangle& t)
{
    for (int e = 0; e < 3; ++e) {
        const Point3 &a = mesh.vertices[t[e]], &b = mesh.vertices[t[(e + 1) % 3]], &c = mesh.vertices[t[(e + 2) % 3]];
        const double ab = std::hypot(b.x - a.x, b.y - a.y);
        if (ab >= std::hypot(c.x - b.x, c.y - b.y) && ab >= std::hypot(a.x - c.x, a.y - c.y))
            return ab > 0.0 && std::abs(cross2d(a, b, c)) / ab <= kSurveyRounding;
    }
    return false;
}

// A point as a survey reads it: a vertex within survey rounding of it, else,
// by a sliver, a point on an edge within that rounding, with the edge's
// height: of several such edges the shortest, since slivers lay longer edges
// over the row's own and their planes hold nothing the row does not give.
// Placed false elsewhere: the point as it lies.
struct SurveyedPlace {
    Point3 at;
    bool placed = false;
};
SurveyedPlace surveyedPlace(const Mesh& mesh, const TriangleLocator& locator, const Point3& p)
{
    const std::vector<std::uint32_t> near = locator.alongSegment(p.x, p.y, p.x, p.y, kSurveyRounding);
    SurveyedPlace place{p};
    double nearest = kSurveyRounding;
    bool bySliver = false;
    for (std::uint32_t k : near) {
        for (std::uint32_t v : mesh.triangles[k])
            if (const double d = std::hypot(mesh.vertices[v].x - p.x, mesh.vertices[v].y - p.y); d <= nearest) {
                nearest = d;
                place = {mesh.vertices[v], true};
            }
        bySliver = bySliver || (isSliver(mesh, mesh.triangles[k]) &&
                                mayTouch(mesh, mesh.triangles[k], p, p, kSurveyRounding));
    }
    if (place.placed || !bySliver)
        return place;
    double shortest = std::numeric_limits<double>::infinity();
    for (std::uint32_t k : near)
        for (int e = 0; e < 3; ++e) {
            const Point3 &a = mesh.vertices[mesh.triangles[k][e]], &b = mesh.vertices[mesh.triangles[k][(e + 1) % 3]];
            const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
            if (!(l2 > 0.0) || l2 >= shortest)
                continue;
            const Point3 foot = footOnEdge(a, b, p.x, p.y);
            if (std::hypot(foot.x - p.x, foot.y - p.y) <= kSurveyRounding) {
                shortest = l2;
                place = {foot, true};
            }
        }
    return place;
}

// A closed outline as a survey reads it, side by side: the surveyed points
// of each side (see surveyedPoints) between its surveyed ends, which the
// sides meeting there share. Along the surface's edge the outline then
// follows the edge's vertices and edges, and leaves the slivers there whole,
// so that a section along it reads the heights it reads without the boundary.
std::vector<std::vector<Point3>> surveyedOutline(const Mesh& mesh, const TriangleLocator& locator,
                                                 const Polyline& outline)
{
    std::vector<SurveyedPlace> ends;
    ends.reserve(outline.size());
    for (const Point3& p : outline)
        ends.push_back(surveyedPlace(mesh, locator, p));
    std::vector<std::vector<Point3>> sides;
    for (std::size_t i = 1; i < ends.size(); ++i) {
        const SurveyedPlace &from = ends[i - 1], &to = ends[i];
        const double length = std::hypot(to.at.x - from.at.x, to.at.y - from.at.y);
        if (length == 0.0)
            continue;
        std::vector<Point3>& side = sides.emplace_back();
        const auto add = [&](const Point3& p) {
            if (side.empty() || p.x != side.back().x || p.y != side.back().y)
                side.push_back(p);
        };
        // A crossing within rounding of an end placed on an edge is that end,
        // as one within rounding of a vertex is the vertex.
        for (const SurveyedPoint& s : surveyedPoints(mesh, locator, from.at.x, from.at.y, to.at.x, to.at.y)) {
            const double t = s.along / length;
            if (s.vertex != kNoVertex)
                add(mesh.vertices[s.vertex]);
            else if (from.placed ? s.along <= kSurveyRounding : s.along == 0.0)
                add({from.at.x, from.at.y, from.placed ? from.at.z : s.z});
            else if (to.placed ? s.along >= length - kSurveyRounding : s.along == length)
                add({to.at.x, to.at.y, to.placed ? to.at.z : s.z});
            else
                add({from.at.x + t * (to.at.x - from.at.x), from.at.y + t * (to.at.y - from.at.y), s.z});
        }
    }
    return sides;
}

// Vertices by cell of a plan grid, to find one within a tolerance of a point.
class NearbyVertices {
public:
    explicit NearbyVertices(double tolerance) : tolerance_(tolerance), cell_(std::max(tolerance, 1e-300) * 4.0) {}

    void add(const Point3& p, std::uint32_t index) { cells_[cellOf(p.x, p.y)].push_back({p, index}); }

    // The first added within the tolerance of p, in plan.
    std::optional<std::uint32_t> find(const Point3& p) const
    {
        const auto [cx, cy] = cellOf(p.x, p.y);
        std::optional<std::uint32_t> found;
        for (std::int64_t i = cx - 1; i <= cx + 1; ++i)
            for (std::int64_t j = cy - 1; j <= cy + 1; ++j) {
                const auto at = cells_.find({i, j});
                if (at == cells_.end())
                    continue;
                for (const auto& [q, index] : at->second)
                    if (std::hypot(q.x - p.x, q.y - p.y) <= tolerance_ && (!found || index < *found))
                        found = index;
            }
        return found;
    }

private:
    std::pair<std::int64_t, std::int64_t> cellOf(double x, double y) const
    {
        return {static_cast<std::int64_t>(std::floor(x / cell_)), static_cast<std::int64_t>(std::floor(y / cell_))};
    }

    double tolerance_, cell_;
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::pair<Point3, std::uint32_t>>> cells_;
};

// Cuts the triangles along the lines, then keeps those keep(x, y) takes at
// their centroids (cut along outlines, at every corner off them too). The
// lines enter as constraints through the points where they cross the
// surface's edges, with the edges' elevations there (an outline through the
// vertices within survey rounding of it) or, with lineHeights, whole with
// their own elevations; the surface's own edges stay, so no triangle
// edge crosses a line and every triangle lies within the surface. Only the
// triangles a line reaches are triangulated again, with their edges held:
// within each of them that gives what cutting the whole surface would, at a
// fraction of the cost.
// The mesh and lines come about a local origin; extent is the largest
// coordinate where they lie.
template <class Keep>
Mesh cutAlongLocal(Mesh mesh, const std::vector<Polyline>& lines, bool lineHeights, Keep keep, double extent)
{
    // Every triangle is visited: in plan order that costs a fraction. The
    // vertices go back to their order at the end, the order of the result
    // then depends on the definition only.
    const std::vector<std::uint32_t> moved = orderSpatially(mesh);
    const TriangleLocator locator(mesh);
    // Far above what rounding moves a point at these coordinates.
    const double slack = 1e-10 * extent;

    std::vector<Polyline> constraints;
    std::vector<char> reached(mesh.triangles.size(), 0);
    const auto reach = [&](const Point3& from, const Point3& to) {
        for (std::uint32_t t : locator.alongSegment(from.x, from.y, to.x, to.y))
            if (!reached[t] && mayTouch(mesh, mesh.triangles[t], from, to, slack))
                reached[t] = 1;
    };
    for (const Polyline& line : lines) {
        if (!lineHeights) {
            for (const std::vector<Point3>& side : surveyedOutline(mesh, locator, line))
                for (std::size_t k = 1; k < side.size(); ++k) {
                    const Point3 &from = side[k - 1], &to = side[k];
                    if (!locator.locate(mesh, (from.x + to.x) / 2.0, (from.y + to.y) / 2.0))
                        continue;
                    constraints.push_back({from, to});
                    reach(from, to);
                }
            continue;
        }
        // A line with heights of its own enters whole: the cut then splits the
        // surface's edges exactly where it crosses them, also on the border,
        // where a crossing point computed here would lie a rounding off the
        // edge and leave a sliver.
        for (std::size_t i = 1; i < line.size(); ++i) {
            const Point3 &p = line[i - 1], &q = line[i];
            const std::vector<SurfaceSample> samples = samplesAlong(mesh, locator, p.x, p.y, q.x, q.y);
            bool onSurface = false;
            for (std::size_t k = 1; k < samples.size(); ++k) {
                const SurfaceSample &a = samples[k - 1], &c = samples[k];
                if (!locator.locate(mesh, (a.x + c.x) / 2.0, (a.y + c.y) / 2.0))
                    continue;
                if (!onSurface)
                    constraints.push_back({p, q});
                onSurface = true;
                reach({a.x, a.y, a.z}, {c.x, c.y, c.z});
            }
        }
    }

    // The reached triangles' vertices (in mesh order) and edges.
    std::vector<char> inRegion(mesh.vertices.size(), 0);
    for (std::size_t t = 0; t < reached.size(); ++t)
        if (reached[t])
            for (std::uint32_t v : mesh.triangles[t])
                inRegion[v] = 1;
    std::vector<Point3> region;
    // The triangulation keeps the first of points sharing a plan position
    // (given faces may hold such), so its vertices are found by position.
    std::map<std::pair<double, double>, std::uint32_t> regionAt;
    for (std::size_t v = 0; v < inRegion.size(); ++v)
        if (inRegion[v]) {
            region.push_back(mesh.vertices[v]);
            regionAt.emplace(std::pair{mesh.vertices[v].x, mesh.vertices[v].y}, static_cast<std::uint32_t>(v));
        }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (std::size_t t = 0; t < reached.size(); ++t)
        if (reached[t])
            for (int k = 0; k < 3; ++k)
                edges.push_back(std::minmax(mesh.triangles[t][k], mesh.triangles[t][(k + 1) % 3]));
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    const std::size_t lineCount = constraints.size();
    for (const auto& [a, b] : edges)
        constraints.push_back({mesh.vertices[a], mesh.vertices[b]});
    const Mesh cut = region.empty() ? Mesh{} : tin::triangulate(region, constraints);

    // Vertices the cut made follow the surface's own; those of a line with
    // heights of its own come only where the surface keeps them (a line may
    // run on beyond it) and take its heights.
    constexpr std::uint32_t unused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> index(cut.vertices.size(), unused);
    const tin::SegmentHeights lineHeightsAt(lineHeights ? std::span(constraints).first(lineCount)
                                                        : std::span<const Polyline>());
    // An outline's crossing of an edge is computed twice, where the outline
    // is sampled and where the cut splits the held edge, and a vertex on the
    // outline comes back projected onto it: the copies lie a rounding apart,
    // at national-grid coordinates micrometres. Within the point tolerance
    // they are one vertex, else they leave slivers and a count of vertices
    // that depends on where the surface lies.
    const double samePoint = AcGeContext::gTol.equalPointAt(extent);
    NearbyVertices nearby(samePoint);
    if (!lineHeights)
        for (std::size_t v = 0; v < inRegion.size(); ++v)
            if (inRegion[v])
                nearby.add(mesh.vertices[v], static_cast<std::uint32_t>(v));
    // Vertices on a line: a triangle's corner there counts as inside.
    std::vector<char> onLine(mesh.vertices.size(), 0);
    std::map<std::pair<double, double>, char> lineEnds;
    for (std::size_t c = 0; c < lineCount; ++c)
        for (const Point3& p : constraints[c])
            lineEnds.emplace(std::pair{p.x, p.y}, 1);
    const auto indexOf = [&](std::uint32_t i) {
        if (index[i] == unused) {
            const Point3& p = cut.vertices[i];
            const bool fromLine = lineEnds.count({p.x, p.y}) != 0;
            const auto at = regionAt.find({p.x, p.y});
            if (at != regionAt.end()) {
                index[i] = at->second;
            } else if (const auto same = lineHeights ? std::nullopt : nearby.find(p)) {
                index[i] = *same;
            } else {
                index[i] = static_cast<std::uint32_t>(mesh.vertices.size());
                Point3 v = p;
                if (lineHeights)
                    v.z = lineHeightsAt.at(v.x, v.y);
                mesh.vertices.push_back(v);
                onLine.push_back(1);
                if (!lineHeights)
                    nearby.add(v, index[i]);
            }
            if (fromLine || at == regionAt.end())
                onLine[index[i]] = 1;
        }
        return index[i];
    };
    if (!lineHeights)
        for (std::uint32_t i = 0; i < cut.vertices.size(); ++i)
            indexOf(i);

    std::vector<OutlineIndex> lineIndex;
    if (!lineHeights)
        for (const Polyline& line : lines)
            lineIndex.emplace_back(line);
    std::vector<tin::Triangle> kept;
    kept.reserve(mesh.triangles.size());
    for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
        if (reached[i])
            continue;
        const Point3 c = centroid(mesh, mesh.triangles[i]);
        if (keep(c.x, c.y))
            kept.push_back(mesh.triangles[i]);
    }
    // The cut covers the hull of the reached triangles: only its pieces
    // within them count.
    for (const tin::Triangle& t : cut.triangles) {
        const Point3 c = centroid(cut, t);
        const auto within = deepestAt(mesh, locator, c.x, c.y);
        if (!within || !reached[*within] || !keep(c.x, c.y))
            continue;
        const tin::Triangle corners{indexOf(t[0]), indexOf(t[1]), indexOf(t[2])};
        if (corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0])
            continue; // a sliver between copies of one vertex
        // A sliver along a line, its corners nearly in a row, may hold its
        // centroid on the kept side and a corner far on the other. A corner
        // within survey rounding of a line is on it.
        const auto cornerKept = [&](std::uint32_t v) {
            const Point3& p = mesh.vertices[v];
            return onLine[v] || keep(p.x, p.y) ||
                   std::any_of(lineIndex.begin(), lineIndex.end(),
                               [&](const OutlineIndex& line) { return line.onOutline(p.x, p.y, kSurveyRounding); });
        };
        if (cornerKept(corners[0]) && cornerKept(corners[1]) && cornerKept(corners[2]))
            kept.push_back(corners);
    }
    mesh.triangles = std::move(kept);
    restoreOrder(mesh, moved);
    return mesh;
}

template <class Keep>
Mesh cutAlong(Mesh mesh, const std::vector<Polyline>& lines, bool lineHeights, Keep keep)
{
    // Worked about the mesh's lower left: crossings of lines and edges then
    // round alike wherever the surface lies, and the same definition gives
    // the same triangles at the origin and at national-grid coordinates.
    double extent = 1.0, x0 = std::numeric_limits<double>::infinity(), y0 = x0;
    for (const Point3& p : mesh.vertices) {
        extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0))
        x0 = y0 = 0.0;
    const std::size_t given = mesh.vertices.size();
    std::vector<Point3> placed = mesh.vertices;
    // Read at national-grid coordinates a point lies up to 4e-9 m from where
    // the same text puts it at the origin; on a micrometre grid both agree,
    // so that a nearly even choice (the diagonal of a flat quad beside an
    // outline) falls alike wherever the surface lies.
    const auto local = [](double v, double origin) { return std::round((v - origin) * 1e6) / 1e6; };
    for (Point3& p : mesh.vertices) {
        p.x = local(p.x, x0);
        p.y = local(p.y, y0);
    }
    std::vector<Polyline> localLines = lines;
    for (Polyline& line : localLines)
        for (Point3& p : line) {
            p.x = local(p.x, x0);
            p.y = local(p.y, y0);
        }
    mesh = cutAlongLocal(
        std::move(mesh), localLines, lineHeights, [&](double x, double y) { return keep(x + x0, y + y0); }, extent);
    // The given vertices as they were; those the cut made where they lie.
    std::copy(placed.begin(), placed.end(), mesh.vertices.begin());
    for (std::size_t v = given; v < mesh.vertices.size(); ++v) {
        mesh.vertices[v].x += x0;
        mesh.vertices[v].y += y0;
    }
    return mesh;
}

// Cuts the triangles along the boundaries' outlines (elevations from the
// surface), then keeps those the boundaries show: every triangle lies on one
// side of every outline.
Mesh clippedByBoundaries(Mesh mesh, const std::vector<SurfaceBoundary>& boundaries)
{
    std::vector<Polyline> outlines;
    std::vector<OutlineIndex> indexes;
    indexes.reserve(boundaries.size());
    for (const SurfaceBoundary& b : boundaries) {
        indexes.emplace_back(b.outline);
        if (b.outline.size() < 3)
            continue;
        outlines.push_back(b.outline);
        outlines.back().push_back(b.outline.front());
    }
    return cutAlong(std::move(mesh), outlines, false,
                    [&](double x, double y) { return visible(boundaries, indexes, x, y); });
}

} // namespace

TinSurface::TinSurface() = default;
TinSurface::~TinSurface() = default;
TinSurface::TinSurface(const TinSurface&) = default;
TinSurface& TinSurface::operator=(const TinSurface&) = default;
TinSurface::TinSurface(TinSurface&&) noexcept = default;
TinSurface& TinSurface::operator=(TinSurface&&) noexcept = default;

bool isSurfaceCoordinate(const Point3& p)
{
    return std::abs(p.x) <= maxSurfaceCoordinate && std::abs(p.y) <= maxSurfaceCoordinate &&
           std::abs(p.z) <= maxSurfaceCoordinate;
}

TinSurface TinSurface::fromMesh(Mesh mesh)
{
    TinSurface surface;
    surface.points_ = std::move(mesh.vertices);
    surface.faces_ = std::move(mesh.triangles);
    return surface;
}

void TinSurface::addPoints(std::span<const Point3> points)
{
    points_.insert(points_.end(), points.begin(), points.end());
    changed();
}

void TinSurface::addBreakline(Polyline breakline)
{
    breaklines_.push_back(std::move(breakline));
    changed();
}

void TinSurface::addBoundary(SurfaceBoundary boundary)
{
    boundaries_.push_back(std::move(boundary));
    changed();
}

void TinSurface::clearDefinition()
{
    points_.clear();
    faces_.clear();
    breaklines_.clear();
    boundaries_.clear();
    changed();
}

const TinSurface::Built& TinSurface::built() const
{
    if (built_)
        return *built_;
    auto built = std::make_shared<Built>();
    Mesh& mesh = built->mesh;

    // Points outside a data clip boundary take no part (copied only then).
    std::vector<Point3> clippedPoints;
    std::vector<tin::Triangle> clippedFaces;
    const std::vector<Point3>* source = &points_;
    const std::vector<tin::Triangle>* sourceFaces = &faces_;
    bool clipped = false;
    for (const SurfaceBoundary& b : boundaries_)
        if (b.kind == SurfaceBoundaryKind::DataClip && b.outline.size() >= 3)
            clipped = true;
    if (clipped) {
        std::vector<std::uint32_t> remap(points_.size(), std::numeric_limits<std::uint32_t>::max());
        std::vector<Point3> inside;
        std::vector<OutlineIndex> outlines;
        outlines.reserve(boundaries_.size());
        for (const SurfaceBoundary& b : boundaries_)
            outlines.emplace_back(b.outline);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            bool keep = true;
            for (std::size_t k = 0; k < boundaries_.size(); ++k)
                if (boundaries_[k].kind == SurfaceBoundaryKind::DataClip && boundaries_[k].outline.size() >= 3 &&
                    !outlines[k].inside(points_[i].x, points_[i].y) &&
                    !outlines[k].onOutline(points_[i].x, points_[i].y))
                    keep = false;
            if (keep) {
                remap[i] = static_cast<std::uint32_t>(inside.size());
                inside.push_back(points_[i]);
            }
        }
        std::vector<tin::Triangle> kept;
        for (const tin::Triangle& t : faces_)
            if (t[0] < remap.size() && t[1] < remap.size() && t[2] < remap.size() &&
                remap[t[0]] < inside.size() && remap[t[1]] < inside.size() && remap[t[2]] < inside.size())
                kept.push_back({remap[t[0]], remap[t[1]], remap[t[2]]});
        clippedPoints = std::move(inside);
        clippedFaces = std::move(kept);
        source = &clippedPoints;
        sourceFaces = &clippedFaces;
    }

    if (faces_.empty()) {
        mesh = tin::triangulate(*source, breaklines_);
    } else {
        // Given faces are the surface as its source states it; breaklines
        // split those they cross, as they would a triangulation of points.
        mesh = Mesh{*source, usableFaces(*source, *sourceFaces)};
        if (!breaklines_.empty())
            mesh = cutAlong(std::move(mesh), breaklines_, true, [](double, double) { return true; });
    }

    if (!boundaries_.empty()) {
        const std::size_t before = mesh.vertices.size();
        mesh = clippedByBoundaries(std::move(mesh), boundaries_);
        built->cutVertices = mesh.vertices.size() - before;
    }
    orderSpatially(mesh);
    built_ = std::move(built);
    return *built_;
}

const Mesh& TinSurface::mesh() const
{
    return built().mesh;
}

std::optional<std::size_t> TinSurface::triangleAt(double x, double y) const
{
    const Built& b = built();
    return b.locator().locate(b.mesh, x, y);
}

std::optional<double> TinSurface::elevationAt(double x, double y) const
{
    const Built& b = built();
    const auto t = b.locator().locate(b.mesh, x, y);
    if (!t)
        return std::nullopt;
    const tin::Triangle& tri = b.mesh.triangles[*t];
    return detail::planeElevation(b.mesh.vertices[tri[0]], b.mesh.vertices[tri[1]], b.mesh.vertices[tri[2]], x, y);
}

std::vector<SurfaceSample> TinSurface::sampleSegment(double x1, double y1, double x2, double y2) const
{
    const Built& b = built();
    return surveyedAlong(b.mesh, b.locator(), x1, y1, x2, y2);
}

SurfaceStatistics TinSurface::statistics() const
{
    const Built& b = built();
    const Mesh& m = b.mesh;
    SurfaceStatistics s;
    s.pointCount = m.vertices.size();
    s.cutPointCount = b.cutVertices;
    s.triangleCount = m.triangles.size();
    if (m.triangles.empty())
        return s;
    // Over the triangles' corners: a point a boundary hides is none of them.
    const double far = std::numeric_limits<double>::infinity();
    s.minX = s.minY = s.minElevation = far;
    s.maxX = s.maxY = s.maxElevation = -far;
    for (const tin::Triangle& t : m.triangles) {
        const Point3 &p = m.vertices[t[0]], &q = m.vertices[t[1]], &r = m.vertices[t[2]];
        for (const Point3* c : {&p, &q, &r}) {
            s.minX = std::min(s.minX, c->x);
            s.maxX = std::max(s.maxX, c->x);
            s.minY = std::min(s.minY, c->y);
            s.maxY = std::max(s.maxY, c->y);
            s.minElevation = std::min(s.minElevation, c->z);
            s.maxElevation = std::max(s.maxElevation, c->z);
        }
        s.area2d += std::abs(cross2d(p, q, r)) / 2.0;
        const double ux = q.x - p.x, uy = q.y - p.y, uz = q.z - p.z;
        const double vx = r.x - p.x, vy = r.y - p.y, vz = r.z - p.z;
        s.area3d += std::sqrt((uy * vz - uz * vy) * (uy * vz - uz * vy) + (uz * vx - ux * vz) * (uz * vx - ux * vz) +
                              (ux * vy - uy * vx) * (ux * vy - uy * vx)) / 2.0;
    }
    return s;
}

std::vector<double> TinSurface::triangleArray() const
{
    const Mesh& m = mesh();
    std::vector<double> out;
    out.reserve(m.triangles.size() * 9);
    for (const tin::Triangle& t : m.triangles)
        for (std::uint32_t v : t) {
            const Point3& p = m.vertices[v];
            out.insert(out.end(), {p.x, p.y, p.z});
        }
    return out;
}

Mesh withoutUnusedVertices(Mesh mesh)
{
    constexpr std::uint32_t unused = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> index(mesh.vertices.size(), unused);
    for (const tin::Triangle& t : mesh.triangles)
        index[t[0]] = index[t[1]] = index[t[2]] = 0;
    std::uint32_t kept = 0;
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        if (index[i] != unused) {
            mesh.vertices[kept] = mesh.vertices[i];
            index[i] = kept++;
        }
    mesh.vertices.resize(kept);
    for (tin::Triangle& t : mesh.triangles)
        t = {index[t[0]], index[t[1]], index[t[2]]};
    return mesh;
}

TinSurface surfaceFromPoints(std::span<const Point3> points)
{
    TinSurface surface;
    surface.addPoints(points);
    return surface;
}

} // namespace vantor::civil
