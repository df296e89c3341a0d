// Sample lines across an alignment and the sections of a surface along them,
// in plain geometry.
#pragma once

#include "civil/alignment_geometry.h"
#include "civil_tin/triangulation.h"

#include <functional>
#include <optional>
#include <vector>

namespace vantor::civil {

using tin::Point3;

// The vertices of a sample line at a station, at right angles to the
// alignment: the left end, the alignment point, the right end (an end of zero
// width is the alignment point and is not repeated). Empty when the station
// lies outside the alignment or a width is negative.
std::vector<Point3> sampleLineVertices(const AlignmentGeometry& alignment, double station,
                                       double leftWidth, double rightWidth);

// Where a sample line meets the alignment: the point along it (distance from
// its first vertex) and its station there. A line that does not cross the
// alignment is referred to its vertex nearest to it. Nullopt when no vertex
// has a station on the alignment.
struct SampleLineReference {
    double distance = 0.0;  // along the line from its first vertex
    double station = 0.0;
    double offset = 0.0;    // of the reference point (0 where the line crosses)
    double direction = 1.0; // +1 when the line runs from left to right, else -1
};
std::optional<SampleLineReference> sampleLineReference(const AlignmentGeometry& alignment,
                                                       const std::vector<Point3>& vertices);

// A point of a section: offset from the alignment (left negative) and elevation.
struct SectionPoint {
    double offset = 0.0;
    double elevation = 0.0;
};

// A surface's samples along a plan segment: (x, y, z) from `from` towards
// `to`; empty where the segment misses the surface.
using SegmentSampler = std::function<std::vector<Point3>(Point2 from, Point2 to)>;

// The section of a surface across a sample line: each segment of the line
// sampled, offsets measured along the line from its reference point, in
// ascending offset with points shared by two segments once.
std::vector<SectionPoint> sampleSection(const std::vector<Point3>& vertices,
                                        const SampleLineReference& reference,
                                        const SegmentSampler& sampler);

} // namespace vantor::civil
