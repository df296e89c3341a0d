// Constrained Delaunay triangulation behind plain types: points in,
// triangles out. Callers never see the library that does the work.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace vantor::civil::tin {

struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Vertex indices, counter-clockwise in plan.
using Triangle = std::array<std::uint32_t, 3>;

struct Mesh {
    std::vector<Point3> vertices;
    std::vector<Triangle> triangles;
};

// A polyline whose segments must be edges of the result; its vertices become
// vertices of the mesh.
using Polyline = std::vector<Point3>;

// Delaunay triangulation of the points with the polylines as constraints.
// Points that share a plan position are kept once (the first one given, a
// point before a polyline vertex); points with a coordinate that is not
// finite are left out. Where constraints cross, a vertex is added whose
// elevation is interpolated along the first of them given. Fewer than three distinct
// points, or collinear ones, give vertices without triangles. A hull triangle
// whose far corner lies on its hull edge within the rounding of the
// coordinates is left out (no slivers where points given on a straight edge
// are rounded just inside it).
// The mesh's vertices are the distinct points in input order, then the
// polyline vertices not already present, then crossing vertices.
Mesh triangulate(std::span<const Point3> points, std::span<const Polyline> constraints = {});

// Which way p → q → r turns in plan: 1 counter-clockwise, -1 clockwise, 0
// when the three lie on one line. Exact for every finite input, so that
// decisions taken apart from each other about the same points agree.
int exactOrientation(const Point3& p, const Point3& q, const Point3& r);
inline int orientation(const Point3& p, const Point3& q, const Point3& r)
{
    // Plain arithmetic settles all but nearly collinear points (the bound
    // of Shewchuk's orientation filter).
    const double left = (q.x - p.x) * (r.y - p.y), right = (q.y - p.y) * (r.x - p.x);
    const double det = left - right;
    const double bound = 3.3306690738754716e-16 * (std::fabs(left) + std::fabs(right));
    // The sign without a branch on it: it is as often one as the other.
    if (std::fabs(det) > bound)
        return (det > 0.0) - (det < 0.0);
    return exactOrientation(p, q, r);
}

} // namespace vantor::civil::tin
