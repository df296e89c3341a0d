/*
 * Lays a sample line out across an alignment, finds where a drawn line meets the alignment, and
 * turns surface samples along the line into offset and elevation points. sampleLineVertices goes
 * from station and widths to plan points; sampleLineReference goes the other way, from points to a
 * station. The reference ties one distance along the line to one offset and gives the direction
 * offsets grow in, and sampleSection needs it to convert each sampled distance. Offsets left of
 * the alignment are negative throughout.
 */
#include "civil/sample_line_geometry.h"

#include <algorithm>
#include <cmath>

namespace vantor::civil {

namespace {

// Elevation is left out, so distances along a line stay plan lengths however steep the ground is.
double planDistance(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

} // namespace

// Vertices run from left to right at elevation 0. A zero width drops that end: widths 0 and 5 give
// the centre and the right end only, and two zero widths the centre alone. An empty result means a
// bad width or a location the alignment could not give.
std::vector<Point3> sampleLineVertices(const AlignmentGeometry& alignment, double station,
                                       double leftWidth, double rightWidth)
{
    std::vector<Point3> vertices;
    StationLocation centre, left, right;
    // Written as negated comparisons so that a NaN width is refused along with a negative one.
    if (!(leftWidth >= 0.0) || !(rightWidth >= 0.0) || !alignment.pointLocation(station, 0.0, centre) ||
        !alignment.pointLocation(station, -leftWidth, left) ||
        !alignment.pointLocation(station, rightWidth, right))
        return vertices;
    if (leftWidth > 0.0)
        vertices.push_back({left.easting, left.northing, 0.0});
    vertices.push_back({centre.easting, centre.northing, 0.0});
    if (rightWidth > 0.0)
        vertices.push_back({right.easting, right.northing, 0.0});
    return vertices;
}

// Gives nullopt exactly when no vertex can be projected onto the alignment, which includes an
// empty list.
std::optional<SampleLineReference> sampleLineReference(const AlignmentGeometry& alignment,
                                                       const std::vector<Point3>& vertices)
{
    struct Probe {
        bool onAlignment = false;
        double station = 0.0;
        double offset = 0.0;
    };
    auto probe = [&alignment](double x, double y) {
        Probe p;
        p.onAlignment = alignment.stationOffset(x, y, p.station, p.offset);
        return p;
    };
    std::vector<Probe> probes;
    // along[i] is the plan distance from the first vertex to vertex i, kept in step with
    // probes[i].
    std::vector<double> along{0.0};
    for (size_t i = 0; i < vertices.size(); ++i) {
        probes.push_back(probe(vertices[i].x, vertices[i].y));
        if (i > 0)
            along.push_back(along.back() + planDistance(vertices[i - 1], vertices[i]));
    }
    std::optional<SampleLineReference> best;
    // The first crossing wins: a sign change of the offset between two
    // vertices, found by bisection along that segment.
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Probe& a = probes[i];
        const Probe& b = probes[i + 1];
        if (!a.onAlignment || !b.onAlignment)
            continue;
        // A vertex exactly on the alignment counts as a crossing and is taken as it stands,
        // without bisection.
        if (a.offset == 0.0 || (a.offset < 0.0) != (b.offset < 0.0) || b.offset == 0.0) {
            double lo = 0.0, hi = 1.0;
            Probe at = a;
            if (a.offset == 0.0) {
                hi = 0.0;
            } else if (b.offset == 0.0) {
                lo = 1.0;
                at = b;
            } else {
                for (int k = 0; k < 60; ++k) {
                    const double mid = (lo + hi) / 2;
                    at = probe(vertices[i].x + mid * (vertices[i + 1].x - vertices[i].x),
                               vertices[i].y + mid * (vertices[i + 1].y - vertices[i].y));
                    if (!at.onAlignment)
                        break;
                    if ((at.offset < 0.0) == (a.offset < 0.0))
                        lo = mid;
                    else
                        hi = mid;
                }
            }
            // t is the crossing's share of the segment. With offsets -5 and 15 on a straight
            // alignment it is 0.25, so a segment from 10 to 30 along the line crosses at 15.
            const double t = a.offset == 0.0 ? 0.0 : b.offset == 0.0 ? 1.0 : (lo + hi) / 2;
            best = SampleLineReference{along[i] + t * (along[i + 1] - along[i]), at.station, 0.0, 1.0};
            break;
        }
    }
    // Without a crossing the vertex nearest the alignment serves, with its own offset kept; the
    // strict comparison lets the earlier of two equally near vertices win.
    if (!best) {
        for (size_t i = 0; i < vertices.size(); ++i)
            if (probes[i].onAlignment && (!best || std::fabs(probes[i].offset) < std::fabs(best->offset)))
                best = SampleLineReference{along[i], probes[i].station, probes[i].offset, 1.0};
    }
    if (!best)
        return std::nullopt;
    // Which way the line runs: from the offsets of its ends where known, else
    // from the side of the first vertex.
    const Probe& first = probes.front();
    const Probe& last = probes.back();
    // Ends at equal offsets tell nothing, so they too fall through to the side of the first
    // vertex: one on the left or on the alignment is taken to run rightwards.
    if (first.onAlignment && last.onAlignment && first.offset != last.offset)
        best->direction = last.offset > first.offset ? 1.0 : -1.0;
    else if (first.onAlignment)
        best->direction = first.offset <= 0.0 ? 1.0 : -1.0;
    return best;
}

// With a reference at distance 15, offset 0 and direction 1, a sample 10 along the line gets
// offset -5; with direction -1 it gets 5.
std::vector<SectionPoint> sampleSection(const std::vector<Point3>& vertices,
                                        const SampleLineReference& reference,
                                        const SegmentSampler& sampler)
{
    std::vector<SectionPoint> points;
    double along = 0.0;
    for (size_t i = 0; i + 1 < vertices.size(); ++i) {
        const Point3& a = vertices[i];
        for (const Point3& p : sampler({a.x, a.y}, {vertices[i + 1].x, vertices[i + 1].y})) {
            const double distance = along + planDistance(a, p);
            points.push_back({reference.offset + reference.direction * (distance - reference.distance), p.z});
        }
        along += planDistance(a, vertices[i + 1]);
    }
    // Sorting first brings equal points next to each other, which std::unique needs; being stable,
    // it keeps samples at one offset in the order they were taken.
    std::stable_sort(points.begin(), points.end(),
                     [](const SectionPoint& l, const SectionPoint& r) { return l.offset < r.offset; });
    // A vertex is sampled by both of its segments.
    points.erase(std::unique(points.begin(), points.end(),
                             [](const SectionPoint& l, const SectionPoint& r) {
                                 // Elevation is compared too, so a vertical step, two elevations
                                 // at one offset, survives.
                                 return std::fabs(l.offset - r.offset) <= 1e-9 &&
                                        std::fabs(l.elevation - r.elevation) <= 1e-9;
                             }),
                 points.end());
    return points;
}

} // namespace vantor::civil
