#include "civil/alignment_geometry.h"

#include "acad/getol.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantor::civil {

namespace {

constexpr double kStationTolerance = 1e-9;

// A station worked out from national-grid coordinates is off in the last
// digits those carry: the slack grows with them as point tolerances do.
double StationTolerance(const std::vector<AlignmentElement>& elements)
{
    double magnitude = 0.0;
    for (const AlignmentElement& e : elements)
        magnitude = std::max({magnitude, std::fabs(e.start().x), std::fabs(e.start().y)});
    return std::max(kStationTolerance, AcGeTol::kRelativeEqualPoint * magnitude);
}

} // namespace

void AlignmentGeometry::append(const AlignmentElement& element)
{
    if (distances_.empty())
        distances_.push_back(0.0);
    elements_.push_back(element);
    distances_.push_back(distances_.back() + element.length());
}

void AlignmentGeometry::setStart(Point2 point, double direction)
{
    startPoint_ = point;
    startDirection_ = direction;
}

ElementPose AlignmentGeometry::continuation() const
{
    if (elements_.empty())
        return {startPoint_, startDirection_, 0.0};
    return elements_.back().endPose();
}

void AlignmentGeometry::appendLine(double length)
{
    const ElementPose at = continuation();
    append(AlignmentElement::line(at.point, at.direction, length));
}

void AlignmentGeometry::appendArc(double radius, double length)
{
    const ElementPose at = continuation();
    append(AlignmentElement::arc(at.point, at.direction, radius, length));
}

void AlignmentGeometry::appendSpiral(double startRadius, double endRadius, double length)
{
    const ElementPose at = continuation();
    append(AlignmentElement::spiral(at.point, at.direction, startRadius, endRadius, length));
}

void AlignmentGeometry::clear()
{
    elements_.clear();
    distances_.clear();
}

ElementPose AlignmentGeometry::poseAtDistance(double distance) const
{
    const double d = std::clamp(distance, 0.0, length());
    // Element whose range holds d; the last one takes the end point.
    auto it = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, d);
    const size_t i = static_cast<size_t>(it - (distances_.begin() + 1));
    return elements_[i].poseAt(d - distances_[i]);
}

bool AlignmentGeometry::pointLocation(double station, double offset, StationLocation& out) const
{
    if (elements_.empty())
        return false;
    const double d = station - startingStation_;
    const double slack = StationTolerance(elements_);
    if (d < -slack || d > length() + slack)
        return false;
    const ElementPose pose = poseAtDistance(d);
    out.easting = pose.point.x + offset * std::sin(pose.direction);
    out.northing = pose.point.y - offset * std::cos(pose.direction);
    out.bearing = bearingFromDirection(pose.direction);
    return true;
}

bool AlignmentGeometry::stationOffset(double x, double y, double& station, double& offset) const
{
    if (elements_.empty())
        return false;
    const Point2 p{x, y};
    // No point of an element lies nearer than its start's distance less its
    // length: elements beyond the nearest one found so far are not projected.
    std::vector<double> lowerBound(elements_.size());
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        const Point2 start = elements_[i].start();
        lowerBound[i] = std::hypot(x - start.x, y - start.y) - elements_[i].length();
        if (lowerBound[i] < lowerBound[nearest])
            nearest = i;
    }
    const ElementPose nearestPose = elements_[nearest].poseAt(elements_[nearest].project(p));
    const double threshold = std::hypot(x - nearestPose.point.x, y - nearestPose.point.y) + 1e-9;
    double bestDistance = INFINITY;
    double bestAlong = 0.0;
    double bestOffset = 0.0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (lowerBound[i] > threshold)
            continue;
        const double s = elements_[i].project(p);
        const ElementPose pose = elements_[i].poseAt(s);
        const double dx = x - pose.point.x;
        const double dy = y - pose.point.y;
        const double distance = std::hypot(dx, dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestAlong = distances_[i] + s;
            bestOffset = dx * std::sin(pose.direction) - dy * std::cos(pose.direction);
            // A foot beyond either end of the alignment is no perpendicular.
            const bool beforeStart = i == 0 && s == 0.0;
            const bool afterEnd = i + 1 == elements_.size() && s == elements_[i].length();
            const double along = dx * std::cos(pose.direction) + dy * std::sin(pose.direction);
            if ((beforeStart && along < -1e-6) || (afterEnd && along > 1e-6))
                bestAlong = NAN;
        }
    }
    if (std::isnan(bestAlong))
        return false;
    station = startingStation_ + bestAlong;
    offset = bestOffset;
    return true;
}

} // namespace vantor::civil
