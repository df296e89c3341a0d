#pragma once
// Arithmetic of bulge segments (two points and tan(sweep/4), positive for a
// counter-clockwise arc) and of paths made of them: the arc's centre, parts
// of an arc, lengths, pieces between two distances along a path, reversal.
// Plain plane geometry, free of the drawing.

#include <vector>

#include "acad/gepnt2d.h"
#include "acad/gevec2d.h"

namespace bulge {

struct Vertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0;  // of the segment that starts here
};

// Signed radius (the sign of the bulge) of the arc from p0 to p1, its centre
// in centre. A bulge of 0 or a chord of no length gives 0 with centre p0.
double ArcCentre(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, AcGePoint2d& centre);

// Bulge of the part of the arc (start, end, bulge) from its start to point
// (fromPoint false) or from point to its end (fromPoint true); point lies on
// the arc. 0 when the part has no length.
double PartBulge(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, const AcGePoint2d& point,
                 bool fromPoint);

// Length of the segment along its arc (its chord when straight).
double SegmentLength(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);

// Point at length s along the segment from p0 (0 <= s <= its length).
AcGePoint2d PointAlong(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double s);

// Unit direction of travel at the segment's start or end (zero for a segment
// of no length).
AcGeVector2d StartDirection(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);
AcGeVector2d EndDirection(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge);

// Bulge of the part of the segment between lengths s0 and s1 from p0; negative
// s1 - s0 gives the part run backwards.
double SubBulge(const AcGePoint2d& p0, const AcGePoint2d& p1, double bulge, double s0, double s1);

// The path's vertices as walked: a closed path of two or more vertices ends
// with its first vertex again, so its closing segment is walked too.
std::vector<Vertex> Walk(std::vector<Vertex> path, bool closed);

// Distance of each vertex of a walk from its start.
std::vector<double> Distances(const std::vector<Vertex>& walk);

// The piece of a walk from distance d0 to distance d1 (clamped to the walk),
// against the walk's direction when d1 < d0: the point at d0, the vertices in
// between, the point at d1 (bulge 0). Cut arcs keep their centre and radius.
// Empty when the clamped distances lie within 1e-6 of each other.
std::vector<Vertex> Piece(const std::vector<Vertex>& walk, const std::vector<double>& distances, double d0,
                          double d1);

// The path run the other way. A closed path keeps its first vertex first.
std::vector<Vertex> Reversed(const std::vector<Vertex>& path, bool closed);

}  // namespace bulge
