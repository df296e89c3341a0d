// Constrained Delaunay triangulation behind plain types: points in,
// triangles out. Callers never see the library that does the work.
#pragma once

#include <array>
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

// The common refinement of two meshes in plan: a triangulation of the
// vertices of both with the edges of both as constraints, so that each of its
// triangles lies within at most one triangle of each mesh. Covers the convex
// hull of both; elevations of the result are 0 (callers evaluate the meshes).
Mesh overlay(const Mesh& first, const Mesh& second);

} // namespace vantor::civil::tin
