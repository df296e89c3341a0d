#include "triangle_locator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor::civil::detail {

namespace {
// Points on an edge shared by two triangles belong to both.
constexpr double insideTolerance = 1e-12;

// A cell number in [0, last], clamped while still a double: coordinates far off
// (or not numbers) must not be converted beyond int.
int cellIndex(double v, int last)
{
    if (!(v > 0.0))
        return 0;
    return v >= last ? last : static_cast<int>(v);
}
} // namespace

bool Barycentric::inside() const
{
    return a >= -insideTolerance && b >= -insideTolerance && c >= -insideTolerance;
}

Barycentric barycentric(const tin::Point3& p, const tin::Point3& q, const tin::Point3& r, double x, double y)
{
    const double det = (q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y);
    if (det == 0.0)
        return {-1.0, -1.0, -1.0};
    const double b = ((x - p.x) * (r.y - p.y) - (r.x - p.x) * (y - p.y)) / det;
    const double c = ((q.x - p.x) * (y - p.y) - (x - p.x) * (q.y - p.y)) / det;
    return {1.0 - b - c, b, c};
}

double planeElevation(const tin::Point3& p, const tin::Point3& q, const tin::Point3& r, double x, double y)
{
    const Barycentric w = barycentric(p, q, r, x, y);
    return w.a * p.z + w.b * q.z + w.c * r.z;
}

TriangleLocator::TriangleLocator(const tin::Mesh& mesh)
{
    if (mesh.triangles.empty())
        return;
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
    double xmax = -xmin, ymax = -xmin;
    for (const tin::Triangle& t : mesh.triangles)
        for (std::uint32_t v : t) {
            const tin::Point3& p = mesh.vertices[v];
            xmin = std::min(xmin, p.x);
            xmax = std::max(xmax, p.x);
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    const double width = std::max(xmax - xmin, 1e-9), height = std::max(ymax - ymin, 1e-9);
    // As many cells as triangles: a few candidates a query.
    const double cells = std::max(1.0, static_cast<double>(mesh.triangles.size()));
    columns_ = std::max(cellIndex(std::ceil(std::sqrt(cells * width / height)), 1 << 14), 1);
    rows_ = std::max(cellIndex(std::ceil(cells / columns_), 1 << 14), 1);
    x0_ = xmin;
    y0_ = ymin;
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;

    const auto forCells = [&](const tin::Triangle& t, auto&& visit) {
        const tin::Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
        const int c0 = column(std::min({p.x, q.x, r.x})), c1 = column(std::max({p.x, q.x, r.x}));
        const int r0 = row(std::min({p.y, q.y, r.y})), r1 = row(std::max({p.y, q.y, r.y}));
        for (int j = r0; j <= r1; ++j)
            for (int i = c0; i <= c1; ++i)
                visit(static_cast<std::size_t>(j) * columns_ + i);
    };
    cellStart_.assign(static_cast<std::size_t>(rows_) * columns_ + 1, 0);
    for (const tin::Triangle& t : mesh.triangles)
        forCells(t, [&](std::size_t cell) { ++cellStart_[cell + 1]; });
    for (std::size_t i = 1; i < cellStart_.size(); ++i)
        cellStart_[i] += cellStart_[i - 1];
    entries_.resize(cellStart_.back());
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::uint32_t k = 0; k < mesh.triangles.size(); ++k)
        forCells(mesh.triangles[k], [&](std::size_t cell) { entries_[fill[cell]++] = k; });
}

int TriangleLocator::column(double x) const
{
    return cellIndex(std::floor((x - x0_) / cellWidth_), columns_ - 1);
}

int TriangleLocator::row(double y) const
{
    return cellIndex(std::floor((y - y0_) / cellHeight_), rows_ - 1);
}

std::optional<std::size_t> TriangleLocator::locate(const tin::Mesh& mesh, double x, double y) const
{
    if (columns_ == 0 || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const double slackX = cellWidth_ * 1e-9, slackY = cellHeight_ * 1e-9;
    if (x < x0_ - slackX || y < y0_ - slackY || x > x0_ + cellWidth_ * columns_ + slackX ||
        y > y0_ + cellHeight_ * rows_ + slackY)
        return std::nullopt;
    const std::size_t cell = static_cast<std::size_t>(row(y)) * columns_ + column(x);
    for (std::uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const tin::Triangle& t = mesh.triangles[entries_[i]];
        const tin::Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
        // Cheap rejection by bounding box before the exact test.
        if (x < std::min({p.x, q.x, r.x}) - slackX || x > std::max({p.x, q.x, r.x}) + slackX ||
            y < std::min({p.y, q.y, r.y}) - slackY || y > std::max({p.y, q.y, r.y}) + slackY)
            continue;
        if (barycentric(p, q, r, x, y).inside())
            return entries_[i];
    }
    return std::nullopt;
}

std::span<const std::uint32_t> TriangleLocator::inCellOf(double x, double y) const
{
    if (columns_ == 0 || !(x >= x0_ && y >= y0_ && x <= x0_ + cellWidth_ * columns_ && y <= y0_ + cellHeight_ * rows_))
        return {};
    const std::size_t cell = static_cast<std::size_t>(row(y)) * columns_ + column(x);
    return {entries_.data() + cellStart_[cell], entries_.data() + cellStart_[cell + 1]};
}

void TriangleLocator::nearBox(double x1, double y1, double x2, double y2, std::vector<std::uint32_t>& found) const
{
    if (columns_ == 0 || x2 < x0_ || y2 < y0_ || x1 > x0_ + cellWidth_ * columns_ || y1 > y0_ + cellHeight_ * rows_)
        return;
    const int c0 = column(x1), c1 = column(x2);
    for (int j = row(y1), r1 = row(y2); j <= r1; ++j) {
        const std::size_t cell = static_cast<std::size_t>(j) * columns_;
        found.insert(found.end(), entries_.begin() + cellStart_[cell + c0], entries_.begin() + cellStart_[cell + c1 + 1]);
    }
}

std::vector<std::uint32_t> TriangleLocator::alongSegment(double x1, double y1, double x2, double y2, double pad) const
{
    std::vector<std::uint32_t> found;
    if (columns_ == 0)
        return found;
    // Row by row: the cells between where the segment enters and leaves the row's band.
    const int r0 = row(std::min(y1, y2) - pad), r1 = row(std::max(y1, y2) + pad);
    for (int j = r0; j <= r1; ++j) {
        double xa = x1, xb = x2;
        if (y1 != y2) {
            const double ylo = y0_ + j * cellHeight_, yhi = ylo + cellHeight_;
            const double ta = std::clamp((ylo - y1) / (y2 - y1), 0.0, 1.0);
            const double tb = std::clamp((yhi - y1) / (y2 - y1), 0.0, 1.0);
            xa = x1 + ta * (x2 - x1);
            xb = x1 + tb * (x2 - x1);
        }
        const int c0 = std::max(column(std::min(xa, xb) - pad) - 1, 0);
        const int c1 = std::min(column(std::max(xa, xb) + pad) + 1, columns_ - 1);
        for (int i = c0; i <= c1; ++i) {
            const std::size_t cell = static_cast<std::size_t>(j) * columns_ + i;
            found.insert(found.end(), entries_.begin() + cellStart_[cell], entries_.begin() + cellStart_[cell + 1]);
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace vantor::civil::detail
