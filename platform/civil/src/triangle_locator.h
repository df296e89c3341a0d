// A uniform grid over the triangles of a mesh: which triangle holds a point,
// which triangles a segment may touch.
#pragma once

#include "civil_tin/triangulation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vantor::civil::detail {

class TriangleLocator {
public:
    TriangleLocator() = default;
    explicit TriangleLocator(const tin::Mesh& mesh);

    std::optional<std::size_t> locate(const tin::Mesh& mesh, double x, double y) const;
    // Triangles whose cells the segment passes, each once, ascending; with
    // pad, also those of the cells within pad of it.
    std::vector<std::uint32_t> alongSegment(double x1, double y1, double x2, double y2, double pad = 0.0) const;
    // The triangles whose boxes reach the cell of (x, y); none off the grid.
    std::span<const std::uint32_t> inCellOf(double x, double y) const;
    // Appends the triangles of every cell the box touches; one that spans
    // several cells comes as often.
    void nearBox(double x1, double y1, double x2, double y2, std::vector<std::uint32_t>& found) const;

private:
    int column(double x) const;
    int row(double y) const;

    double x0_ = 0.0, y0_ = 0.0, cellWidth_ = 1.0, cellHeight_ = 1.0;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint32_t> cellStart_; // rows_ * columns_ + 1
    std::vector<std::uint32_t> entries_;
};

// Barycentric weights of (x, y) in the triangle; all >= 0 inside.
struct Barycentric {
    double a, b, c;
    bool inside() const;
};
Barycentric barycentric(const tin::Point3& p, const tin::Point3& q, const tin::Point3& r, double x, double y);

// Elevation of the triangle's plane at (x, y).
double planeElevation(const tin::Point3& p, const tin::Point3& q, const tin::Point3& r, double x, double y);

} // namespace vantor::civil::detail
