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

namespace {
constexpr std::uint64_t emptyKey = std::numeric_limits<std::uint64_t>::max();
// Cell numbers stay well inside the 32 bits of their half of a key.
constexpr int maxCells = 1 << 30;

std::uint64_t keyOf(int column, int row)
{
    return static_cast<std::uint64_t>(row) << 32 | static_cast<std::uint32_t>(column);
}

// Cells of one 4 x 4 block share a run of 16 slots: triangles come in plan
// order and reach neighbouring cells, which then share cache lines instead
// of each costing a trip to memory on a large surface.
std::size_t hashOf(std::uint64_t key, int bits)
{
    const std::uint64_t row = key >> 32, column = key & 0xFFFFFFFFu;
    const std::uint64_t block = (row >> 2) << 32 | column >> 2;
    const std::size_t base = static_cast<std::size_t>((block * 0x9E3779B97F4A7C15ull) >> (64 - bits));
    return (base & ~std::size_t{15}) | static_cast<std::size_t>((row & 3) << 2 | (column & 3));
}
} // namespace

TriangleLocator::TriangleLocator(const tin::Mesh& mesh)
{
    if (mesh.triangles.empty())
        return;
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
    double xmax = -xmin, ymax = -xmin;
    double area = 0.0, extent = 0.0;
    for (const tin::Triangle& t : mesh.triangles) {
        const tin::Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
        for (const tin::Point3* v : {&p, &q, &r}) {
            xmin = std::min(xmin, v->x);
            xmax = std::max(xmax, v->x);
            ymin = std::min(ymin, v->y);
            ymax = std::max(ymax, v->y);
        }
        area += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
        extent += std::max({p.x, q.x, r.x}) - std::min({p.x, q.x, r.x}) + std::max({p.y, q.y, r.y}) -
                  std::min({p.y, q.y, r.y});
    }
    const double width = std::max(xmax - xmin, 1e-9), height = std::max(ymax - ymin, 1e-9);
    const double count = static_cast<double>(mesh.triangles.size());
    // Cells of twice a triangle's mean area: a few triangles each, wherever
    // the triangles lie in their box. Never coarser than as many cells as
    // triangles over the box, nor finer than the cell numbers hold.
    double side = std::sqrt(2.0 * area / count);
    const double boxSide = std::sqrt(width * height / count);
    if (!(side > 0.0) || side > boxSide)
        side = boxSide;
    // Slivers have little area but reach far: a triangle meets about its
    // extent over the side in cells, so the side keeps that sum within a few
    // cells per triangle (one long sliver would otherwise fill a row of
    // millions).
    side = std::max(side, extent / (4.0 * count));
    side = std::max(side, std::max(width, height) / maxCells);
    columns_ = std::clamp(static_cast<int>(std::min(std::ceil(width / side), double(maxCells))), 1, maxCells);
    rows_ = std::clamp(static_cast<int>(std::min(std::ceil(height / side), double(maxCells))), 1, maxCells);
    x0_ = xmin;
    y0_ = ymin;
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;

    // The cells a triangle covers, row by row between where it enters and
    // leaves each row's band (a sliver across the box takes its own cells,
    // not its box's), with some slack for rounding: also that of a point
    // on the triangle's edge, which locate takes as on it.
    const double rounding = 64.0 * std::numeric_limits<double>::epsilon() *
                            std::max({1.0, std::abs(xmin), std::abs(ymin), std::abs(xmin + width),
                                      std::abs(ymin + height)});
    const double slackX = std::max(cellWidth_ * 1e-9, rounding), slackY = std::max(cellHeight_ * 1e-9, rounding);
    const auto forCells = [&](const tin::Triangle& t, auto&& visit) {
        const tin::Point3* v[3] = {&mesh.vertices[t[0]], &mesh.vertices[t[1]], &mesh.vertices[t[2]]};
        const int r0 = row(std::min({v[0]->y, v[1]->y, v[2]->y}) - slackY);
        const int r1 = row(std::max({v[0]->y, v[1]->y, v[2]->y}) + slackY);
        for (int j = r0; j <= r1; ++j) {
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            if (r0 == r1) {
                lo = std::min({v[0]->x, v[1]->x, v[2]->x});
                hi = std::max({v[0]->x, v[1]->x, v[2]->x});
            } else {
                const double ylo = y0_ + j * cellHeight_ - slackY, yhi = ylo + cellHeight_ + 2 * slackY;
                for (int e = 0; e < 3; ++e) {
                    const tin::Point3 &a = *v[e], &b = *v[(e + 1) % 3];
                    if (a.y >= ylo && a.y <= yhi) {
                        lo = std::min(lo, a.x);
                        hi = std::max(hi, a.x);
                    }
                    for (double y : {ylo, yhi})
                        if ((a.y < y) != (b.y < y)) {
                            const double x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                            lo = std::min(lo, x);
                            hi = std::max(hi, x);
                        }
                }
                if (lo > hi)
                    continue;
            }
            for (int i = column(lo - slackX), i1 = column(hi + slackX); i <= i1; ++i)
                visit(keyOf(i, j));
        }
    };

    // First the cells and how many triangles each holds, the table growing
    // as cells come; then the triangles into their cells' runs.
    std::vector<std::uint32_t> counts;
    std::size_t occupied = 0;
    const auto grow = [&](int bits) {
        std::vector<std::uint64_t> keys(std::size_t{1} << bits, emptyKey);
        std::vector<std::uint32_t> held(keys.size(), 0);
        const std::size_t mask = keys.size() - 1;
        for (std::size_t s = 0; s < keys_.size(); ++s)
            if (keys_[s] != emptyKey) {
                std::size_t at = hashOf(keys_[s], bits);
                while (keys[at] != emptyKey)
                    at = (at + 1) & mask;
                keys[at] = keys_[s];
                held[at] = counts[s];
            }
        keys_ = std::move(keys);
        counts = std::move(held);
        slotBits_ = bits;
    };
    grow(std::max(4, static_cast<int>(std::ceil(std::log2(count)))));
    for (const tin::Triangle& t : mesh.triangles)
        forCells(t, [&](std::uint64_t key) {
            std::size_t at = slotOf(key);
            if (keys_[at] == emptyKey) {
                if (4 * (occupied + 1) > 3 * keys_.size()) {
                    grow(slotBits_ + 1);
                    at = slotOf(key);
                }
                keys_[at] = key;
                ++occupied;
            }
            ++counts[at];
        });
    cellStart_.assign(keys_.size() + 1, 0);
    for (std::size_t s = 0; s < keys_.size(); ++s)
        cellStart_[s + 1] = cellStart_[s] + counts[s];
    entries_.resize(cellStart_.back());
    std::copy(cellStart_.begin(), cellStart_.end() - 1, counts.begin());
    for (std::uint32_t k = 0; k < mesh.triangles.size(); ++k)
        forCells(mesh.triangles[k], [&](std::uint64_t key) { entries_[counts[slotOf(key)]++] = k; });
}

std::size_t TriangleLocator::slotOf(std::uint64_t key) const
{
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = hashOf(key, slotBits_);
    while (keys_[at] != key && keys_[at] != emptyKey)
        at = (at + 1) & mask;
    return at;
}

std::span<const std::uint32_t> TriangleLocator::cell(int column, int row) const
{
    const std::size_t at = slotOf(keyOf(column, row));
    return {entries_.data() + cellStart_[at], entries_.data() + cellStart_[at + 1]};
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
    // A point on the surface's edge is on the surface: the rounding of its
    // coordinates (a few last places of the largest of them) may put it
    // just outside.
    const double rounding = 64.0 * std::numeric_limits<double>::epsilon() * std::max({1.0, std::abs(x), std::abs(y)});
    const double slackX = std::max(cellWidth_ * 1e-9, rounding), slackY = std::max(cellHeight_ * 1e-9, rounding);
    if (x < x0_ - slackX || y < y0_ - slackY || x > x0_ + cellWidth_ * columns_ + slackX ||
        y > y0_ + cellHeight_ * rows_ + slackY)
        return std::nullopt;
    for (std::uint32_t k : cell(column(x), row(y))) {
        const tin::Triangle& t = mesh.triangles[k];
        const tin::Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
        // Cheap rejection by bounding box before the exact test.
        if (x < std::min({p.x, q.x, r.x}) - slackX || x > std::max({p.x, q.x, r.x}) + slackX ||
            y < std::min({p.y, q.y, r.y}) - slackY || y > std::max({p.y, q.y, r.y}) + slackY)
            continue;
        const Barycentric w = barycentric(p, q, r, x, y);
        if (w.inside())
            return k;
        // That rounding in weights grows as the triangle's height shrinks.
        const double det = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        const auto squared = [](const tin::Point3& a, const tin::Point3& b) {
            return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        };
        const double longest = std::sqrt(std::max({squared(p, q), squared(q, r), squared(r, p)}));
        const double slack = det > 0.0 ? rounding * longest / det : 0.0;
        if (w.a >= -slack && w.b >= -slack && w.c >= -slack)
            return k;
    }
    return std::nullopt;
}

std::span<const std::uint32_t> TriangleLocator::inCellOf(double x, double y) const
{
    if (columns_ == 0 || !(x >= x0_ && y >= y0_ && x <= x0_ + cellWidth_ * columns_ && y <= y0_ + cellHeight_ * rows_))
        return {};
    return cell(column(x), row(y));
}

void TriangleLocator::nearBox(double x1, double y1, double x2, double y2, std::vector<std::uint32_t>& found) const
{
    if (columns_ == 0 || x2 < x0_ || y2 < y0_ || x1 > x0_ + cellWidth_ * columns_ || y1 > y0_ + cellHeight_ * rows_)
        return;
    const int c0 = column(x1), c1 = column(x2);
    for (int j = row(y1), r1 = row(y2); j <= r1; ++j)
        for (int i = c0; i <= c1; ++i) {
            const auto in = cell(i, j);
            found.insert(found.end(), in.begin(), in.end());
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
            const auto in = cell(i, j);
            found.insert(found.end(), in.begin(), in.end());
        }
    }
    // A few cells of a few triangles each: the sort costs little.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

} // namespace vantor::civil::detail
