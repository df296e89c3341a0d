#pragma once
// Cross-section geometry in the plane of one section: y is the offset
// across the alignment, z the elevation; x carries the station through every
// operation and takes no part in it. Lines are polylines in that plane.

#include <optional>
#include <vector>

#include "acad/gearrays.h"
#include "acad/gepnt3d.h"

constexpr double kSectionTolerance = 1e-6;

using SectionLine = AcGePoint3dArray;
// Closed rings: the last point joins the first.
using SectionPolygons = std::vector<SectionLine>;

struct SectionDirection {
    double du = 0.0;
    double dv = 0.0;
};

// Two lines merged into one: mode 1 joins them, mode 2 takes the upper
// envelope, mode 0 picks by dz (0 joins); dz is added to p.
struct LineCombination {
    int mode = 0;
    SectionLine p;
    SectionLine q;
    double dz = 0.0;
};

// True when, leaving a common point towards growing offset, a line with
// direction a runs above one with direction b.
bool IsSteeper(SectionDirection a, SectionDirection b);

// 1 when segments p0-p1 and p2-p3 meet (out = the point, with p0's x);
// otherwise 0 and out = (0, 0, -1).
int IntersectSegments(AcGePoint3d p0, AcGePoint3d p1, AcGePoint3d p2, AcGePoint3d p3,
                      AcGePoint3d& out);

// Lengthens the line by d at both ends along its end segments.
bool ExtendLine(SectionLine& line, double d);

// One merge sweep over two lines ordered by offset. A crossing at a vertex
// shared by two segments can be found twice.
bool IntersectLines(const SectionLine& a, const SectionLine& b, SectionLine& x);
// Every segment of a against every segment of b; b may run either way.
bool IntersectLinesByOffset(const SectionLine& a, const SectionLine& b, SectionLine& x);
bool IntersectLinesByElevation(const SectionLine& a, const SectionLine& b, SectionLine& x);

// Appends the line's vertices strictly between the offsets of from and to,
// in the direction of travel.
bool VerticesBetweenOffsets(const SectionLine& line, const AcGePoint3d& from,
                            const AcGePoint3d& to, SectionLine& out);
// The same by distance along the line, for lines that turn back in offset;
// from and to lie on the line. False for a line of fewer than two points.
bool VerticesAlongLine(const SectionLine& line, const AcGePoint3d& from, const AcGePoint3d& to,
                       SectionLine& out);

// Direction of line from x to its first vertex right of x; keeps previous when
// there is none.
void LeavingDirection(const SectionLine& line, const AcGePoint3d& x, SectionDirection& previous);

bool CombineLines(const LineCombination& combination, SectionLine& result);

// Appends the regions where upper runs above lower between consecutive
// crossings, skipping those not strictly inside the bounds.
void BuildLensPolygons(const SectionLine& crossings, const SectionLine& upper,
                       const SectionLine& lower, std::optional<double> left,
                       std::optional<double> right, SectionPolygons& polygons);
