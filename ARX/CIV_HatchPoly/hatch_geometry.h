#pragma once
// Plane geometry of the slope hatching on working polylines: reversal and
// re-start of polylines, segments against polylines of lines and arcs,
// nearest points in a direction, the inside test. z of inputs is ignored;
// points found have z 0, points not found are the marker (0, 0, -1).

#include "acad/dbpolyline.h"
#include "acad/gearray.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

#include <vector>

using HatchPointList = AcArray<AcGePoint3d>;

// The marker of a point that was not found.
inline AcGePoint3d NoPoint() { return AcGePoint3d(0.0, 0.0, -1.0); }

int ReversePolyline(AcDbPolyline* polyline);
int ReversedPolylineCopy(const AcDbPolyline* polyline, AcDbPolyline** copy);
// The closed polyline re-started at its point nearest to the point; false,
// the polyline untouched, when the host cannot place that point on it.
bool RestartClosedPolyline(AcDbPolyline* polyline, const AcGePoint3d& point);

bool NearestPointInDirection(const AcGePoint3d& origin, HatchPointList points, const AcGeVector3d& direction,
                             AcGePoint3d& nearest, double& distance);
int IntersectSegmentWithPolyline(const AcGePoint3d& start, const AcGePoint3d& end, const AcDbPolyline* polyline,
                                 HatchPointList& points, bool clear, double tolerance);
// Bounding boxes of a polyline's pieces in a tree over runs of consecutive
// pieces, so that a segment query visits only the pieces it may touch, still
// in polyline order. Built from the polyline as it is; rebuild after edits.
class PolylineSegmentIndex {
public:
    explicit PolylineSegmentIndex(const AcDbPolyline* polyline);
    const AcDbPolyline* polyline() const { return m_polyline; }
    // False once the polyline has gained or lost pieces since.
    bool matches(const AcDbPolyline* polyline) const;
    // Ascending numbers of the pieces a hit of start..end may lie on.
    void candidates(const AcGePoint3d& start, const AcGePoint3d& end, double tolerance,
                    std::vector<unsigned int>& out) const;

private:
    struct Box {
        double x0, y0, x1, y1;
    };
    const AcDbPolyline* m_polyline;
    std::vector<Box> m_pieces;
    std::vector<Box> m_nodes;  // implicit binary tree, node 1 the root
    unsigned int m_leaves = 0;
    double m_maxAbs = 0.0;
};

// Same hits, in the same order, as the overload walking every piece.
int IntersectSegmentWithPolyline(const AcGePoint3d& start, const AcGePoint3d& end,
                                 const PolylineSegmentIndex& index, HatchPointList& points, bool clear,
                                 double tolerance);
bool AddPointIfNew(const AcGePoint3d& point, HatchPointList& points, double tolerance);
bool IsPointInsidePolyline(const AcGePoint3d& point, const AcGeVector3d& direction, const AcDbPolyline* polyline);
bool IsPointInsidePolyline(const AcGePoint3d& point, const AcGeVector3d& direction,
                           const PolylineSegmentIndex& polyline);

double ArcCentreFromBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, AcGePoint3d& centre);
bool IsPointOnArc(const AcGePoint3d& point, const AcGePoint3d& centre, const AcGePoint3d& start,
                  const AcGePoint3d& end, int sense, double tolerance);
double DirectionAngle(const AcGeVector3d& v);
double SweepAngle(const AcGeVector3d& a, const AcGeVector3d& b, bool counterClockwise);
double PartialArcBulge(const AcGePoint3d& start, const AcGePoint3d& end, double bulge, const AcGePoint3d& point,
                       int part);
int IntersectSegments2d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, const AcGePoint3d& p4,
                        AcGePoint3d& hit, bool linesOnly, double tolerance);
int IntersectSegmentWithCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& start,
                               const AcGePoint3d& end, AcGePoint3d& hit1, AcGePoint3d& hit2, double tolerance);
