// A TIN surface in plain C++: its definition (points, given faces,
// breaklines, boundaries) and the triangles built from it, with elevations,
// sampling along a segment and statistics.
#pragma once

#include "civil_tin/triangulation.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantor::civil {

using tin::Mesh;
using tin::Point3;
using tin::Polyline;

// Codes as the automation layer passes them.
enum class SurfaceBoundaryKind : int {
    Outer = 1,    // triangles outside are hidden
    Hide = 2,     // triangles inside are hidden
    Show = 3,     // triangles inside are shown again
    DataClip = 4, // points outside are not used; triangles outside are hidden
};

struct SurfaceBoundary {
    std::wstring name;
    SurfaceBoundaryKind kind = SurfaceBoundaryKind::Outer;
    std::vector<Point3> outline; // closed implicitly
};

struct SurfaceStatistics {
    // Every vertex of the triangles' mesh, as the host counts a surface's
    // points: those a boundary hides too.
    std::size_t pointCount = 0;
    // Of pointCount, the vertices the boundaries' cut made where their
    // outlines cross the triangles' edges (not points of the definition).
    std::size_t cutPointCount = 0;
    // The rest describe the triangles the boundaries leave: a point that no
    // such triangle uses takes no part. All 0 without triangles.
    std::size_t triangleCount = 0;
    double minElevation = 0.0;
    double maxElevation = 0.0;
    double area2d = 0.0;
    double area3d = 0.0;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0; // the plan extent
};

// A point of the surface along a segment; distance from the segment's start.
struct SurfaceSample {
    double distance = 0.0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class TinSurface {
public:
    TinSurface();
    ~TinSurface();
    TinSurface(const TinSurface&);
    TinSurface& operator=(const TinSurface&);
    TinSurface(TinSurface&&) noexcept;
    TinSurface& operator=(TinSurface&&) noexcept;

    // A surface whose triangles are given (imported faces); they are kept as
    // they are (turned counter-clockwise, degenerate ones left out) except
    // where a breakline crosses them: those are split along it, its vertices
    // and crossings taking the breakline's elevations.
    static TinSurface fromMesh(Mesh mesh);

    // Definition. Every change takes effect at the next read of the triangles.
    void addPoints(std::span<const Point3> points);
    void addBreakline(Polyline breakline);
    void addBoundary(SurfaceBoundary boundary);
    void clearDefinition();

    const std::vector<Point3>& definitionPoints() const { return points_; }
    const std::vector<tin::Triangle>& definitionFaces() const { return faces_; }
    const std::vector<Polyline>& breaklines() const { return breaklines_; }
    const std::vector<SurfaceBoundary>& boundaries() const { return boundaries_; }

    // The triangles (built from the definition when it changed). Large
    // meshes hold their vertices in plan order, not in definition order.
    const Mesh& mesh() const;
    // Index into mesh().triangles of a triangle holding the plan point.
    std::optional<std::size_t> triangleAt(double x, double y) const;
    // Elevation by linear interpolation; none off the surface.
    std::optional<double> elevationAt(double x, double y) const;
    // The surface along the segment: its entry and exit points, every point
    // where it crosses a triangle edge, every vertex within survey rounding
    // (1 mm) of it (with the vertex's own elevation, also where it runs along
    // an edge of the surface; at an end within that rounding of it, the end
    // is the vertex), and the ends when they lie on the surface, ordered from
    // the first point. Along an edge of the surface the edge's vertices stand
    // for it: crossings of the edge and of slivers along it are left out.
    // Empty when the segment misses.
    std::vector<SurfaceSample> sampleSegment(double x1, double y1, double x2, double y2) const;
    SurfaceStatistics statistics() const;
    // Nine doubles per triangle: x, y, z of its three corners.
    std::vector<double> triangleArray() const;

private:
    struct Built;
    const Built& built() const;
    void changed() { built_.reset(); }

    std::vector<Point3> points_;
    std::vector<tin::Triangle> faces_;
    std::vector<Polyline> breaklines_;
    std::vector<SurfaceBoundary> boundaries_;
    mutable std::shared_ptr<const Built> built_;
};

// The mesh without the vertices no triangle uses (points a boundary hides),
// the others in their order.
Mesh withoutUnusedVertices(Mesh mesh);

// Surfaces take points whose extent a plan grid can index: finite and within
// 1e12 m of the origin in every coordinate.
constexpr double maxSurfaceCoordinate = 1e12;
bool isSurfaceCoordinate(const Point3& p);

// Fixtures and samples: a surface of the points, and one of z(x, y) on a grid
// of nx × ny cells over [x0, x1] × [y0, y1].
TinSurface surfaceFromPoints(std::span<const Point3> points);
template <class Function>
TinSurface surfaceFromFunction(Function z, double x0, double y0, double x1, double y1, int nx, int ny)
{
    std::vector<Point3> points;
    points.reserve(static_cast<std::size_t>(nx + 1) * (ny + 1));
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const double x = x0 + (x1 - x0) * i / nx, y = y0 + (y1 - y0) * j / ny;
            points.push_back({x, y, z(x, y)});
        }
    return surfaceFromPoints(points);
}

} // namespace vantor::civil
