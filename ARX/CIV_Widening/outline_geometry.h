#pragma once
// Geometry the widening outlines are built from: offsets with their corner
// ranges, sections between two distances, the crossing tangents of two
// circles, the clean-up of a finished outline, and the bus bay as a widening.
// Polylines made here are outside any drawing and belong to the caller;
// bulge point arrays carry the bulge of the segment that starts at a point
// in z.

#include <vector>

#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "bulge_arc.h"
#include "widening_records.h"

// Distances along a polyline without asking the host for each: the engine
// samples a base of thousands of vertices thousands of times.
class PolylinePath {
public:
    explicit PolylinePath(const AcDbPolyline& polyline);
    double length() const { return distances_.empty() ? 0.0 : distances_.back(); }
    // Clamped into [0, length].
    AcGePoint2d pointAt(double d) const;
    // Direction of travel in [0, 2pi); at a vertex that of the segment after it.
    double directionAt(double d) const;
    const std::vector<bulge::Vertex>& vertices() const { return vertices_; }
    const std::vector<double>& distances() const { return distances_; }
    // Index of the segment holding distance d.
    size_t segmentAt(double d) const;

private:
    std::vector<bulge::Vertex> vertices_;
    std::vector<double> distances_;
};

// A lightweight polyline through the bulge points (outside any drawing).
AcDbPolyline* PolylineFromPoints(const AcGePoint3dArray& points);

// 1 with *out set when the host's offset is exactly one curve; 0 otherwise
// (every curve returned deleted, *out untouched). Corner ranges (e1, e2, 0)
// are written only on success.
int OffsetPolyline(const AcDbPolyline* polyline, double distance, AcDbPolyline** out,
                   AcGePoint3dArray* corners = nullptr);

// The piece between d1 and d2 (swapped when d2 < d1); direction below -0.5
// runs it backwards. Cut arcs keep their centre and sweep.
void ExtractPolylineSection(const AcDbPolyline* polyline, double d1, double d2, double direction,
                            AcDbPolyline** out, AcGePoint3dArray* points);

// Tangent points of the two tangents crossing between the circles; 1 when
// they exist or the circles touch, 0 when the circles overlap.
int CircleCrossTangents(const AcGePoint3d& c1, double r1, const AcGePoint3d& c2, double r2, AcGePoint3d* t1a,
                        AcGePoint3d* t2a, AcGePoint3d* t1b, AcGePoint3d* t2b);

// Drops points on a straight line and repeated points beside arcs; the
// number removed.
int CleanOutlinePoints(AcGePoint3dArray& points);

void BusStopToWideningRecord(const tbusstop& bus, twidening& widening);

// The outline from its last point to its first, each arc keeping its
// geometry (its bulge moves to the arc's new start point, negated).
void ReverseOutline(AcGePoint3dArray& points);
