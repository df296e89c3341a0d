// A uniform grid over the triangles of a mesh: which triangle holds a point,
// which triangles a segment may touch. Cells are about the size of the
// triangles and only those a triangle reaches are kept (a hash of cells), so
// a surface along a diagonal road costs what one along an axis does: its
// bounding box is mostly empty.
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
    // The triangles of the cell, none where no triangle reaches it.
    std::span<const std::uint32_t> cell(int column, int row) const;
    std::size_t slotOf(std::uint64_t key) const;

    double x0_ = 0.0, y0_ = 0.0, cellWidth_ = 1.0, cellHeight_ = 1.0;
    int columns_ = 0, rows_ = 0;
    // Open addressing: the key of each slot (row << 32 | column, or empty),
    // its triangles entries_[cellStart_[slot], cellStart_[slot + 1]).
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> cellStart_; // keys_.size() + 1
    std::vector<std::uint32_t> entries_;
    int slotBits_ = 0;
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
