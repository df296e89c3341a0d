#pragma once
// The distance along a polyline of its point nearest to a point, for the
// placement jig's every cursor move along a base of thousands of vertices:
// segments are grouped in boxes, and only boxes that may hold a nearer point
// are searched.

#include <vector>

#include "acad/dbpolyline.h"
#include "outline_geometry.h"

class NearestOnPath {
public:
    explicit NearestOnPath(const AcDbPolyline& polyline);
    // False for a polyline without segments.
    bool Find(const AcGePoint2d& p, double& distance) const;

private:
    struct Box {
        double x0, y0, x1, y1;
        size_t first, last;  // segments
    };
    double SegmentNearest(size_t i, const AcGePoint2d& p, double& along) const;

    PolylinePath m_path;
    std::vector<Box> m_boxes;
};
