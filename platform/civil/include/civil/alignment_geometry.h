#pragma once

#include "civil/alignment_element.h"
#include "civil/element_bounds.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace vantor::civil {

// Result of a station/offset lookup: easting, northing and the alignment's
// bearing there (radians clockwise from north).
struct StationLocation {
    double easting = 0.0;
    double northing = 0.0;
    double bearing = 0.0;
};

// The horizontal geometry of an alignment: its elements in station order.
// Offsets are positive to the right of the direction of travel.
class AlignmentGeometry {
public:
    // Appends an element as given (it need not continue the previous one).
    void append(const AlignmentElement& element);
    // Appenders that continue tangentially from the end of the last element;
    // the first element starts at the start point and direction given.
    void setStart(Point2 point, double direction);
    void appendLine(double length);
    void appendArc(double radius, double length);
    void appendSpiral(double startRadius, double endRadius, double length);
    void clear();

    const std::vector<AlignmentElement>& elements() const { return elements_; }
    bool empty() const { return elements_.empty(); }
    double length() const { return distances_.empty() ? 0.0 : distances_.back(); }
    // Distance from the alignment start to the start of element i.
    double distanceAtElement(std::size_t i) const { return distances_[i]; }

    double startingStation() const { return startingStation_; }
    void setStartingStation(double station) { startingStation_ = station; }
    double endingStation() const { return startingStation_ + length(); }

    // Pose at a distance from the alignment start (clamped to the alignment).
    ElementPose poseAtDistance(double distance) const;

    // False when the station lies outside the alignment (beyond 1e-9 m).
    bool pointLocation(double station, double offset, StationLocation& out) const;
    // False when the foot of the perpendicular falls outside the alignment.
    bool stationOffset(double x, double y, double& station, double& offset) const;

private:
    ElementPose continuation() const;
    // The nearest foot of a perpendicular among the elements projected so far.
    struct FootSearch {
        double distance = INFINITY;
        double along = 0.0;
        double offset = 0.0;
        bool result(double startingStation, double& station, double& offset) const;
    };
    void footOn(std::size_t i, Point2 p, FootSearch& foot) const;
    bool stationOffsetByScan(double x, double y, double& station, double& offset) const;

    std::vector<AlignmentElement> elements_;
    std::vector<double> distances_; // elements_.size() + 1 entries once non-empty
    ElementBounds bounds_;
    double magnitude_ = 0.0; // the largest coordinate of an element's start
    double startingStation_ = 0.0;
    Point2 startPoint_;
    double startDirection_ = 0.0;
};

} // namespace vantor::civil
