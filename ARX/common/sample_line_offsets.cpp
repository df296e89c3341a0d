/*
 * Turns plan points into signed offsets by measuring along the sample line. Measure sums the
 * segment lengths into along_, and a constructor then fixes a reference distance, the offset there
 * and a sign. Both at and ofVertex apply these three to a distance along the line. OffsetsAlong
 * collects the vertices through automation and chooses the constructor by whether the alignment's
 * point can be had.
 */
#include "sample_line_offsets.h"

#include <cmath>

#include "com_walk.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_sample_lines.h"
#include "civil/variant_arrays.h"

namespace {

// Running length at each vertex: (0,0), (3,4), (3,10) give 0, 5, 11. False for no vertices, a
// single one, or vertices that all coincide.
bool Measure(const std::vector<std::pair<double, double>>& vertices, std::vector<double>& along)
{
    along.assign(vertices.size(), 0.0);
    for (std::size_t i = 1; i < vertices.size(); ++i)
        along[i] = along[i - 1] + std::hypot(vertices[i].first - vertices[i - 1].first,
                                             vertices[i].second - vertices[i - 1].second);
    return !along.empty() && along.back() > 0.0;
}

}  // namespace

SampleLineOffsets::SampleLineOffsets(std::vector<std::pair<double, double>> vertices, double x, double y,
                                     double bearing)
    : vertices_(std::move(vertices))
{
    valid_ = Measure(vertices_, along_);
    if (!valid_)
        return;
    std::size_t segment = 0;
    // A valid line has a segment of positive length, and along reports only such segments, so
    // segment + 1 exists and the division for t below is not by zero.
    reference_ = along(x, y, &segment);
    const auto& [ax, ay] = vertices_[segment];
    const auto& [bx, by] = vertices_[segment + 1];
    // The alignment's right-hand side at the station is (cos, -sin) of its bearing.
    const double rx = std::cos(bearing), ry = -std::sin(bearing);
    // With bearing 0 the right-hand side is (1, 0): a line from (-10,0) to (10,0) gets +1, the
    // same line drawn backwards -1.
    direction_ = (bx - ax) * rx + (by - ay) * ry >= 0.0 ? 1.0 : -1.0;
    // A line that stops short of the alignment is measured on from its
    // point nearest the alignment's, which lies that far to the side.
    const double t = (reference_ - along_[segment]) / (along_[segment + 1] - along_[segment]);
    // For the alignment's point (0,0), bearing 0 and a line from (2,0) to (10,0), the reference
    // lies at distance 0 with offset 2, so the point (5,0) gets 2 + 3 = 5.
    referenceOffset_ = (ax + t * (bx - ax) - x) * rx + (ay + t * (by - ay) - y) * ry;
}

SampleLineOffsets::SampleLineOffsets(std::vector<std::pair<double, double>> vertices)
    : vertices_(std::move(vertices))
{
    valid_ = Measure(vertices_, along_);
    // Of three vertices this is index 1; its offset is 0, as referenceOffset_ keeps its default.
    if (valid_)
        reference_ = along_[vertices_.size() / 2];
}

double SampleLineOffsets::along(double x, double y, std::size_t* segment) const
{
    double best = -1.0, found = 0.0;
    for (std::size_t i = 0; i + 1 < vertices_.size(); ++i) {
        const auto& [ax, ay] = vertices_[i];
        const double dx = vertices_[i + 1].first - ax, dy = vertices_[i + 1].second - ay;
        const double length = along_[i + 1] - along_[i];
        // Repeated vertices make a segment without length, which would divide by zero below.
        if (length <= 0.0)
            continue;
        double t = ((x - ax) * dx + (y - ay) * dy) / (length * length);
        // Held to the segment, so a point beyond the line's end takes the end's distance.
        t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
        const double off = std::hypot(ax + t * dx - x, ay + t * dy - y);
        if (best < 0.0 || off < best) {
            best = off;
            found = along_[i] + t * length;
            if (segment)
                *segment = i;
        }
    }
    return found;
}

double SampleLineOffsets::at(double x, double y) const
{
    return valid_ ? referenceOffset_ + direction_ * (along(x, y) - reference_) : 0.0;
}

double SampleLineOffsets::ofVertex(std::size_t index) const
{
    return valid_ && index < along_.size() ? referenceOffset_ + direction_ * (along_[index] - reference_) : 0.0;
}

SampleLineOffsets OffsetsAlong(IAeccAlignment* alignment, IAeccSampleLine* line)
{
    std::vector<std::pair<double, double>> plan;
    CComPtr<IAeccSampleLineVertices> vertices;
    if (line && SUCCEEDED(line->get_Vertices(&vertices)) && vertices)
        comwalk::ForEachItem<IAeccSampleLineVertex>(vertices.p, [&](IAeccSampleLineVertex* vertex) {
            VARIANT location;
            VariantInit(&location);
            std::vector<double> xyz;
            if (SUCCEEDED(vertex->get_Location(&location)) && vantor::civil::doublesOf(location, xyz) &&
                xyz.size() >= 2)
                plan.emplace_back(xyz[0], xyz[1]);
            VariantClear(&location);
            return true;
        });
    double station = 0.0, x = 0.0, y = 0.0, bearing = 0.0;
    // Without a station or a point for it, the plan vertices alone decide.
    if (alignment && line && SUCCEEDED(line->get_Station(&station)) &&
        SUCCEEDED(alignment->PointLocation(station, 0.0, 0.0, &x, &y, &bearing)))
        return SampleLineOffsets(std::move(plan), x, y, bearing);
    return SampleLineOffsets(std::move(plan));
}
