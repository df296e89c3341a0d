#include "mesh_overlay.h"

#include "triangle_locator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace vantor::civil::detail {

namespace {

using tin::Point3;

constexpr std::uint32_t noIndex = std::numeric_limits<std::uint32_t>::max();

// Open addressing on a pair of 64-bit keys; entries can be taken out again
// (backward shift, no tombstones).
class PairTable {
public:
    explicit PairTable(std::size_t expected) { rehash(std::bit_ceil(std::max<std::size_t>(expected * 2, 64))); }

    // The value under (k1, k2); `value` is stored when there is none.
    std::uint32_t findOrAdd(std::uint64_t k1, std::uint64_t k2, std::uint32_t value)
    {
        std::size_t i = slotOf(k1, k2);
        for (;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.value == noIndex)
                break;
            if (s.k1 == k1 && s.k2 == k2)
                return s.value;
        }
        slots_[i] = {k1, k2, value};
        if (++used_ * 2 > slots_.size())
            rehash(slots_.size() * 2);
        return value;
    }

    // Takes out and answers the value under (k1, k2), noIndex if none.
    std::uint32_t take(std::uint64_t k1, std::uint64_t k2)
    {
        std::size_t i = slotOf(k1, k2);
        for (;; i = (i + 1) & mask_) {
            if (slots_[i].value == noIndex)
                return noIndex;
            if (slots_[i].k1 == k1 && slots_[i].k2 == k2)
                break;
        }
        const std::uint32_t value = slots_[i].value;
        // Later entries of the run move up so that every one stays reachable.
        for (std::size_t hole = i, j = (i + 1) & mask_;; j = (j + 1) & mask_) {
            if (slots_[j].value == noIndex) {
                slots_[hole] = Slot{};
                break;
            }
            const std::size_t home = slotOf(slots_[j].k1, slots_[j].k2);
            if (((j - home) & mask_) >= ((j - hole) & mask_)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        --used_;
        return value;
    }

private:
    struct Slot {
        std::uint64_t k1 = 0, k2 = 0;
        std::uint32_t value = noIndex;
    };

    std::size_t slotOf(std::uint64_t k1, std::uint64_t k2) const
    {
        std::uint64_t h = k1 * 0x9E3779B97F4A7C15ull ^ std::rotl(k2, 31) * 0xC2B2AE3D27D4EB4Full;
        return (h ^ (h >> 29)) & mask_;
    }
    void rehash(std::size_t size)
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        for (const Slot& s : old)
            if (s.value != noIndex) {
                std::size_t i = slotOf(s.k1, s.k2);
                while (slots_[i].value != noIndex)
                    i = (i + 1) & mask_;
                slots_[i] = s;
            }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0, used_ = 0;
};

std::uint64_t positionBits(double v) { return std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v); }

// One number per plan position over the vertices of both meshes (-0 and 0
// are one place): meshes whose triangles repeat their corners, and corners
// the two meshes share, are one place each.
struct Places {
    std::vector<std::uint32_t> ofFirst, ofSecond;
    std::uint32_t count = 0;

    Places(const tin::Mesh& first, const tin::Mesh& second)
    {
        PairTable table(first.vertices.size() + second.vertices.size());
        const auto number = [&](const std::vector<Point3>& vertices, std::vector<std::uint32_t>& of) {
            of.resize(vertices.size());
            for (std::size_t i = 0; i < vertices.size(); ++i) {
                of[i] = table.findOrAdd(positionBits(vertices[i].x), positionBits(vertices[i].y), count);
                count += of[i] == count;
            }
        };
        number(first.vertices, ofFirst);
        number(second.vertices, ofSecond);
    }
};

bool lexLess(const Point3& p, const Point3& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }

// Where segment pq crosses segment uw (their interiors cross at one point).
// Every piece that has this crossing asks with the same two segments: with
// the ends put in one order the answer is the same to the bit.
Point3 crossing(Point3 p, Point3 q, Point3 u, Point3 w)
{
    if (lexLess(q, p))
        std::swap(p, q);
    if (lexLess(w, u))
        std::swap(u, w);
    const double ux = w.x - u.x, uy = w.y - u.y;
    const double dp = ux * (p.y - u.y) - uy * (p.x - u.x);
    const double dq = ux * (q.y - u.y) - uy * (q.x - u.x);
    const double t = dp / (dp - dq);
    const double x = p.x + t * (q.x - p.x), y = p.y + t * (q.y - p.y);
    // Rounding must not carry it off either segment.
    return {std::clamp(x, std::max(std::min(p.x, q.x), std::min(u.x, w.x)),
                       std::min(std::max(p.x, q.x), std::max(u.x, w.x))),
            std::clamp(y, std::max(std::min(p.y, q.y), std::min(u.y, w.y)),
                       std::min(std::max(p.y, q.y), std::max(u.y, w.y))),
            0.0};
}

// A corner of a piece: a place of either mesh, or where edge i of the first
// triangle crosses edge j of the second.
// Left unset until written: a piece has few corners, pairs are tried by the million.
struct Corner {
    Point3 at;
    std::uint32_t place;
    int i, j;
};

// The corners of the overlap of triangles a and b (both counter-clockwise,
// with their places), counter-clockwise; none when their interiors do not
// meet. They are the corners of each inside the other and the crossings of
// their edges, all decided by exact orientation, so that neighbouring
// pieces agree on them.
int overlapCorners(const Point3 (&a)[3], const std::uint32_t (&pa)[3], const Point3 (&b)[3],
                   const std::uint32_t (&pb)[3], const int (&inB)[3][3], Corner (&out)[12])
{
    int inA[3][3]; // inA[i][j]: side of b's edge j that a's corner i is on
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i)
            inA[i][j] = tin::orientation(b[j], b[(j + 1) % 3], a[i]);
        // An edge of either with the other wholly on or outside it separates them.
        if (inA[0][j] <= 0 && inA[1][j] <= 0 && inA[2][j] <= 0)
            return 0;
    }
    // inB[j][i]: side of a's edge i that b's corner j is on
    for (int i = 0; i < 3; ++i)
        if (inB[0][i] <= 0 && inB[1][i] <= 0 && inB[2][i] <= 0)
            return 0;

    int n = 0;
    for (int i = 0; i < 3; ++i)
        if (inA[i][0] >= 0 && inA[i][1] >= 0 && inA[i][2] >= 0)
            out[n++] = {a[i], pa[i], 0, 0};
    for (int j = 0; j < 3; ++j)
        if (inB[j][0] >= 0 && inB[j][1] >= 0 && inB[j][2] >= 0 &&
            std::none_of(out, out + n, [&](const Corner& c) { return c.place == pb[j]; }))
            out[n++] = {b[j], pb[j], 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (inA[i][j] * inA[(i + 1) % 3][j] < 0 && inB[j][i] * inB[(j + 1) % 3][i] < 0)
                out[n++] = {crossing(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3]), noIndex, i, j};

    // Counter-clockwise around the lowest corner (the overlap is convex).
    int low = 0;
    for (int k = 1; k < n; ++k)
        if (lexLess({out[k].at.y, out[k].at.x}, {out[low].at.y, out[low].at.x}))
            low = k;
    std::swap(out[0], out[low]);
    const Point3 o = out[0].at;
    const auto before = [&o](const Point3& p, const Point3& q) {
        const int turn = tin::orientation(o, p, q);
        if (turn != 0)
            return turn > 0;
        return std::abs(p.x - o.x) + std::abs(p.y - o.y) < std::abs(q.x - o.x) + std::abs(q.y - o.y);
    };
    for (int k = 2; k < n; ++k)
        for (int m = k; m > 1 && before(out[m].at, out[m - 1].at); --m)
            std::swap(out[m], out[m - 1]);
    return n;
}

std::uint64_t edgeKey(std::uint32_t u, std::uint32_t v)
{
    return u < v ? std::uint64_t(u) << 32 | v : std::uint64_t(v) << 32 | u;
}

} // namespace

MeshOverlay overlayMeshes(const tin::Mesh& first, const tin::Mesh& second)
{
    MeshOverlay result;
    if (first.triangles.empty() || second.triangles.empty())
        return result;
    const TriangleLocator locator(second);
    const Places places(first, second);
    std::vector<std::uint32_t> vertexOfPlace(places.count, noIndex);
    std::vector<Point3>& vertices = result.mesh.vertices;
    result.mesh.triangles.reserve(2 * (first.triangles.size() + second.triangles.size()));
    result.sources.reserve(result.mesh.triangles.capacity());

    // A crossing is a corner of the pieces of the triangles on both sides of
    // its edge of the first mesh: made at the first of them, it waits here
    // for the second. Within one triangle its pieces share them directly.
    PairTable waiting(1024);
    struct Made {
        std::uint64_t edgeA, edgeB;
        std::uint32_t vertex;
    };
    std::vector<Made> madeHere;

    // Each triangle of the second is met once per triangle of the first. Its
    // corners and places in one cache line: the triangles met lie scattered
    // over the mesh's arrays.
    std::vector<std::uint32_t> lastMet(second.triangles.size(), noIndex);
    struct alignas(64) Other {
        double x[3], y[3];
        std::uint32_t place[3];
    };
    std::vector<Other> others(second.triangles.size());
    for (std::size_t k = 0; k < others.size(); ++k)
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = second.triangles[k][c];
            others[k].x[c] = second.vertices[v].x;
            others[k].y[c] = second.vertices[v].y;
            others[k].place[c] = places.ofSecond[v];
        }
    // A corner of the second belongs to several triangles met: its sides
    // of the first's edges are worked out once per triangle of the first.
    struct Sides {
        std::uint32_t triangle = noIndex, place = noIndex;
        int side[3];
    };
    Sides known[64];
    std::vector<std::uint32_t> near;
    for (std::uint32_t ia = 0; ia < first.triangles.size(); ++ia) {
        const tin::Triangle& ta = first.triangles[ia];
        const Point3 a[3] = {first.vertices[ta[0]], first.vertices[ta[1]], first.vertices[ta[2]]};
        const std::uint32_t pa[3] = {places.ofFirst[ta[0]], places.ofFirst[ta[1]], places.ofFirst[ta[2]]};
        const double ax0 = std::min({a[0].x, a[1].x, a[2].x}), ax1 = std::max({a[0].x, a[1].x, a[2].x});
        const double ay0 = std::min({a[0].y, a[1].y, a[2].y}), ay1 = std::max({a[0].y, a[1].y, a[2].y});
        madeHere.clear();
        near.clear();
        locator.nearBox(ax0, ay0, ax1, ay1, near);
        for (std::uint32_t ib : near) {
            if (lastMet[ib] == ia)
                continue;
            lastMet[ib] = ia;
            const Other& o = others[ib];
            if (std::max({o.x[0], o.x[1], o.x[2]}) <= ax0 || std::min({o.x[0], o.x[1], o.x[2]}) >= ax1 ||
                std::max({o.y[0], o.y[1], o.y[2]}) <= ay0 || std::min({o.y[0], o.y[1], o.y[2]}) >= ay1)
                continue;
            const Point3 b[3] = {{o.x[0], o.y[0], 0.0}, {o.x[1], o.y[1], 0.0}, {o.x[2], o.y[2], 0.0}};
            const std::uint32_t(&pb)[3] = o.place;
            int inB[3][3];
            for (int j = 0; j < 3; ++j) {
                Sides& k = known[pb[j] & 63];
                if (k.triangle != ia || k.place != pb[j]) {
                    k.triangle = ia;
                    k.place = pb[j];
                    for (int i = 0; i < 3; ++i)
                        k.side[i] = tin::orientation(a[i], a[(i + 1) % 3], b[j]);
                }
                std::copy(k.side, k.side + 3, inB[j]);
            }
            Corner corners[12];
            const int n = overlapCorners(a, pa, b, pb, inB, corners);
            if (n < 3)
                continue;

            std::uint32_t index[12];
            for (int k = 0; k < n; ++k) {
                const Corner& c = corners[k];
                if (c.place != noIndex) {
                    std::uint32_t& v = vertexOfPlace[c.place];
                    if (v == noIndex) {
                        v = static_cast<std::uint32_t>(vertices.size());
                        vertices.push_back({c.at.x, c.at.y, 0.0});
                    }
                    index[k] = v;
                    continue;
                }
                const std::uint64_t edgeA = edgeKey(pa[c.i], pa[(c.i + 1) % 3]);
                const std::uint64_t edgeB = edgeKey(pb[c.j], pb[(c.j + 1) % 3]);
                const auto here = std::find_if(madeHere.begin(), madeHere.end(), [&](const Made& m) {
                    return m.edgeA == edgeA && m.edgeB == edgeB;
                });
                if (here != madeHere.end()) {
                    index[k] = here->vertex;
                    continue;
                }
                std::uint32_t v = waiting.take(edgeA, edgeB);
                if (v == noIndex) {
                    v = static_cast<std::uint32_t>(vertices.size());
                    vertices.push_back({c.at.x, c.at.y, 0.0});
                    waiting.findOrAdd(edgeA, edgeB, v);
                }
                madeHere.push_back({edgeA, edgeB, v});
                index[k] = v;
            }
            // A fan: all corners lie on the convex outline. Pieces thinner
            // than rounding can leave a flat triangle; it holds nothing.
            for (int k = 1; k + 1 < n; ++k)
                if (index[k] != index[0] && index[k + 1] != index[0] && index[k] != index[k + 1] &&
                    tin::orientation(corners[0].at, corners[k].at, corners[k + 1].at) > 0) {
                    result.mesh.triangles.push_back({index[0], index[k], index[k + 1]});
                    result.sources.push_back({ia, ib});
                }
        }
    }
    return result;
}

} // namespace vantor::civil::detail
