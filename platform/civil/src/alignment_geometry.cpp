/*
 * Keeps an alignment as a chain of elements joined end to end and converts between station and
 * offset on one side and coordinates on the other. Appending keeps the elements, their cumulative
 * distances and the search bounds in step, and every lookup depends on that. Station to point
 * finds the element by distance and steps sideways from its pose. Point to station projects the
 * point on the elements that could be nearest and keeps the closest foot, either through the
 * bounds or by a plain scan.
 */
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
double StationTolerance(double magnitude)
{
    return std::max(kStationTolerance, AcGeTol::kRelativeEqualPoint * magnitude);
}

} // namespace

// distances_ holds one entry more than elements_: entry i is where element i begins and the last
// is the total length. Lengths 100 and 50 give 0, 100, 150.
void AlignmentGeometry::append(const AlignmentElement& element)
{
    if (distances_.empty())
        distances_.push_back(0.0);
    elements_.push_back(element);
    distances_.push_back(distances_.back() + element.length());
    // The largest absolute start coordinate so far; it scales the slack that pointLocation allows
    // at both ends.
    magnitude_ = std::max({magnitude_, std::fabs(element.start().x), std::fabs(element.start().y)});
    bounds_.append(element.start(), element.length());
}

// continuation() reads these values only while there are no elements, so a later call does not
// move elements already appended.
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

// The start point, start direction and starting station stay, so the next element appended begins
// at the same start again.
void AlignmentGeometry::clear()
{
    elements_.clear();
    distances_.clear();
    bounds_.clear();
    magnitude_ = 0.0;
}

// Needs at least one element, since the search below steps past the first entry of distances_.
// With distances 0, 100, 150 only the 100 is searched: d = 100 gives element 1 at its start, and d
// = 150 gives element 1 at 50.
ElementPose AlignmentGeometry::poseAtDistance(double distance) const
{
    // Brings a distance that pointLocation let through on its slack back onto the alignment.
    const double d = std::clamp(distance, 0.0, length());
    // Element whose range holds d; the last one takes the end point.
    auto it = std::upper_bound(distances_.begin() + 1, distances_.end() - 1, d);
    const size_t i = static_cast<size_t>(it - (distances_.begin() + 1));
    return elements_[i].poseAt(d - distances_[i]);
}

// Positive offsets lie to the right of travel: heading east (direction 0), an offset of 5 lowers
// the northing by 5. When the station is off the alignment, out is left as it was.
bool AlignmentGeometry::pointLocation(double station, double offset, StationLocation& out) const
{
    if (elements_.empty())
        return false;
    const double d = station - startingStation_;
    const double slack = StationTolerance(magnitude_);
    if (d < -slack || d > length() + slack)
        return false;
    const ElementPose pose = poseAtDistance(d);
    out.easting = pose.point.x + offset * std::sin(pose.direction);
    out.northing = pose.point.y - offset * std::cos(pose.direction);
    out.bearing = bearingFromDirection(pose.direction);
    return true;
}

namespace {

// No point of an element lies nearer than its start's distance less its
// length: elements beyond the nearest one found so far are not projected.
double elementLowerBound(const AlignmentElement& e, double x, double y)
{
    const Point2 start = e.start();
    // A start 50 away on an element 20 long gives 30. The value is negative when the point is
    // closer to the start than the element is long.
    return std::hypot(x - start.x, y - start.y) - e.length();
}

} // namespace

bool AlignmentGeometry::stationOffset(double x, double y, double& station, double& offset) const
{
    if (elements_.empty())
        return false;
    if (!bounds_.finite() || !std::isfinite(x) || !std::isfinite(y))
        return stationOffsetByScan(x, y, station, offset);
    const Point2 p{x, y};
    // The scan's answer, found through the runs of elements: the same
    // elements are projected in the same order.
    const std::size_t nearest =
        bounds_.nearest(p, [&](std::size_t i) { return elementLowerBound(elements_[i], x, y); });
    const ElementPose nearestPose = elements_[nearest].poseAt(elements_[nearest].project(p));
    // The element with the lowest bound need not be the closest, but its true distance caps the
    // answer: at a distance of 12, an element whose bound is 30 cannot win. The 1e-9 keeps
    // rounding from dropping an equal one.
    const double threshold = std::hypot(x - nearestPose.point.x, y - nearestPose.point.y) + 1e-9;
    FootSearch foot;
    bounds_.within(p, threshold, [&](std::size_t i) {
        if (!(elementLowerBound(elements_[i], x, y) > threshold))
            footOn(i, p, foot);
    });
    return foot.result(startingStation_, station, offset);
}

// Reads element 0 without a check, so the caller must have ruled out an empty alignment.
bool AlignmentGeometry::stationOffsetByScan(double x, double y, double& station, double& offset) const
{
    const Point2 p{x, y};
    std::vector<double> lowerBound(elements_.size());
    std::size_t nearest = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        lowerBound[i] = elementLowerBound(elements_[i], x, y);
        if (lowerBound[i] < lowerBound[nearest])
            nearest = i;
    }
    const ElementPose nearestPose = elements_[nearest].poseAt(elements_[nearest].project(p));
    const double threshold = std::hypot(x - nearestPose.point.x, y - nearestPose.point.y) + 1e-9;
    FootSearch foot;
    // The negated test also keeps elements whose bound is NaN, which a plain "less or equal" would
    // drop.
    for (std::size_t i = 0; i < elements_.size(); ++i)
        if (!(lowerBound[i] > threshold))
            footOn(i, p, foot);
    return foot.result(startingStation_, station, offset);
}

void AlignmentGeometry::footOn(std::size_t i, Point2 p, FootSearch& foot) const
{
    const double s = elements_[i].project(p);
    const ElementPose pose = elements_[i].poseAt(s);
    const double dx = p.x - pose.point.x;
    const double dy = p.y - pose.point.y;
    const double distance = std::hypot(dx, dy);
    // Strictly less, so on a tie, as at the joint of two elements, the element tried first keeps
    // the foot.
    if (distance < foot.distance) {
        foot.distance = distance;
        foot.along = distances_[i] + s;
        // Same sign as in pointLocation: heading east, a point 5 to the south has dy = -5 and so
        // offset 5.
        foot.offset = dx * std::sin(pose.direction) - dy * std::cos(pose.direction);
        // A foot beyond either end of the alignment is no perpendicular.
        const bool beforeStart = i == 0 && s == 0.0;
        const bool afterEnd = i + 1 == elements_.size() && s == elements_[i].length();
        // How far the point lies ahead of the foot along the heading; about zero for a true
        // perpendicular. A point 3 behind an east-heading start gives -3, and NAN then marks the
        // foot as unusable. The distance is still recorded, so only a nearer foot can replace it.
        const double along = dx * std::cos(pose.direction) + dy * std::sin(pose.direction);
        if ((beforeStart && along < -1e-6) || (afterEnd && along > 1e-6))
            foot.along = NAN;
    }
}

// On a NAN foot both outputs stay untouched.
bool AlignmentGeometry::FootSearch::result(double startingStation, double& station, double& offset) const
{
    if (std::isnan(along))
        return false;
    station = startingStation + along;
    offset = this->offset;
    return true;
}

} // namespace vantor::civil
