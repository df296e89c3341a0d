#include "mesh_overlay.h"

#include "civil/tin_surface.h"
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
    double x, y;
    std::uint32_t place;
    std::uint8_t i, j;
    Point3 at() const { return {x, y, 0.0}; }
};

// The corners of the overlap of triangles a and b (both counter-clockwise,
// with their places), counter-clockwise; none when their interiors do not
// meet. They are the corners of each inside the other and the crossings of
// their edges, all decided by exact orientation, so that neighbouring
// pieces agree on them. inA[i][j]: side of b's edge j that a's corner i is
// on; inB[j][i]: side of a's edge i that b's corner j is on.
int overlapCorners(const Point3 (&a)[3], const std::uint32_t (&pa)[3], const Point3 (&b)[3],
                   const std::uint32_t (&pb)[3], const int (&inA)[3][3], const int (&inB)[3][3], Corner (&out)[12])
{
    // An edge of either with the other wholly on or outside it separates them.
    for (int j = 0; j < 3; ++j)
        if (inA[0][j] <= 0 && inA[1][j] <= 0 && inA[2][j] <= 0)
            return 0;
    for (int i = 0; i < 3; ++i)
        if (inB[0][i] <= 0 && inB[1][i] <= 0 && inB[2][i] <= 0)
            return 0;

    // Written always, kept or not: which are kept is as often one way as the
    // other, a branch on it would mostly be guessed wrong.
    int n = 0;
    bool inside[3];
    for (int i = 0; i < 3; ++i) {
        inside[i] = (inA[i][0] >= 0) & (inA[i][1] >= 0) & (inA[i][2] >= 0);
        out[n] = {a[i].x, a[i].y, pa[i], 0, 0};
        n += inside[i];
    }
    for (int j = 0; j < 3; ++j) {
        // A corner both have is taken once.
        const bool twice = (inside[0] & (pa[0] == pb[j])) | (inside[1] & (pa[1] == pb[j])) |
                           (inside[2] & (pa[2] == pb[j]));
        out[n] = {b[j].x, b[j].y, pb[j], 0, 0};
        n += (inB[j][0] >= 0) & (inB[j][1] >= 0) & (inB[j][2] >= 0) & !twice;
    }
    unsigned crossed = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            crossed |= unsigned((inA[i][j] * inA[(i + 1) % 3][j] < 0) & (inB[j][i] * inB[(j + 1) % 3][i] < 0))
                       << (3 * i + j);
    for (; crossed != 0; crossed &= crossed - 1) {
        const int i = std::countr_zero(crossed) / 3, j = std::countr_zero(crossed) % 3;
        const Point3 at = crossing(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3]);
        // A crossing next to an end of either edge can round onto it: then
        // it is that place, or there would be two there.
        std::uint32_t place = noIndex;
        for (const auto& [p, q] : {std::pair{a[i], pa[i]}, std::pair{a[(i + 1) % 3], pa[(i + 1) % 3]},
                                   std::pair{b[j], pb[j]}, std::pair{b[(j + 1) % 3], pb[(j + 1) % 3]}})
            if (p.x == at.x && p.y == at.y)
                place = q;
        out[n++] = {at.x, at.y, place, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)};
    }

    // Counter-clockwise around the lowest corner (the overlap is convex).
    int low = 0;
    for (int k = 1; k < n; ++k)
        if (out[k].y < out[low].y || (out[k].y == out[low].y && out[k].x < out[low].x))
            low = k;
    std::swap(out[0], out[low]);
    const Point3 o = out[0].at();
    const auto before = [&o](const Point3& p, const Point3& q) {
        const int turn = tin::orientation(o, p, q);
        if (turn != 0)
            return turn > 0;
        return std::abs(p.x - o.x) + std::abs(p.y - o.y) < std::abs(q.x - o.x) + std::abs(q.y - o.y);
    };
    for (int k = 2; k < n; ++k)
        for (int m = k; m > 1 && before(out[m].at(), out[m - 1].at()); --m)
            std::swap(out[m], out[m - 1]);
    return n;
}

std::uint64_t edgeKey(std::uint32_t u, std::uint32_t v)
{
    return u < v ? std::uint64_t(u) << 32 | v : std::uint64_t(v) << 32 | u;
}

// Corners and places of a triangle of the second mesh in one cache line:
// the triangles met lie scattered over the mesh's arrays.
struct alignas(64) Other {
    double x[3], y[3];
    std::uint32_t place[3];
};

constexpr std::uint32_t noNeighbour = noIndex;

// For each edge of each triangle of `others` (edge c from corner c to c + 1):
// 3 * t + c' of the edge of the triangle t on its other side, noNeighbour
// where it has none. Edges that more than two triangles share, or two on
// the same side, count as having none: only a plain mesh is walked across.
std::vector<std::array<std::uint32_t, 3>> neighbours(const std::vector<Other>& others, std::uint32_t placeCount)
{
    // The edges leaving each place: where they go, which they are.
    std::vector<std::uint32_t> start(placeCount + 1, 0);
    for (const Other& o : others)
        for (std::uint32_t p : o.place)
            ++start[p + 1];
    for (std::size_t i = 1; i < start.size(); ++i)
        start[i] += start[i - 1];
    struct Leaving {
        std::uint32_t to, edge;
    };
    std::vector<Leaving> leaving(start.back());
    {
        std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
        for (std::uint32_t t = 0; t < others.size(); ++t)
            for (std::uint32_t c = 0; c < 3; ++c)
                leaving[fill[others[t].place[c]]++] = {others[t].place[(c + 1) % 3], 3 * t + c};
    }
    std::vector<std::array<std::uint32_t, 3>> across(others.size());
    for (std::uint32_t t = 0; t < others.size(); ++t)
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t u = others[t].place[c], v = others[t].place[(c + 1) % 3];
            int same = 0, back = 0;
            std::uint32_t found = noNeighbour;
            for (std::uint32_t k = start[u]; k < start[u + 1]; ++k)
                same += leaving[k].to == v;
            for (std::uint32_t k = start[v]; k < start[v + 1]; ++k)
                if (leaving[k].to == u) {
                    ++back;
                    found = leaving[k].edge;
                }
            across[t][c] = same == 1 && back == 1 ? found : noNeighbour;
        }
    return across;
}

} // namespace

MeshOverlay overlayMeshes(const tin::Mesh& first, const tin::Mesh& second, bool secondCoversOnce)
{
    MeshOverlay result;
    if (first.triangles.empty() || second.triangles.empty())
        return result;
    const TriangleLocator locator(second);
    const Places places(first, second);
    std::vector<std::uint32_t> vertexOfPlace(places.count, noIndex);
    std::vector<Point3>& vertices = result.mesh.vertices;
    // Overlays of unrelated meshes have a few vertices and some four or five
    // triangles for each triangle given; pages reserved but not reached cost
    // nothing, growing costs a copy.
    const std::size_t given = first.triangles.size() + second.triangles.size();
    vertices.reserve(3 * given);
    result.mesh.triangles.reserve(5 * given);

    // A crossing is a corner of the pieces of the triangles on both sides of
    // its edge of the first mesh: made at the first of them, it waits here
    // for the second. Within one triangle its pieces share them directly.
    PairTable waiting(1024);
    struct Made {
        std::uint64_t edgeB;
        std::uint32_t vertex;
        std::uint8_t edgeA; // of this triangle
    };
    std::vector<Made> madeHere;

    std::vector<Other> others(second.triangles.size());
    for (std::size_t k = 0; k < others.size(); ++k)
        for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = second.triangles[k][c];
            others[k].x[c] = second.vertices[v].x;
            others[k].y[c] = second.vertices[v].y;
            others[k].place[c] = places.ofSecond[v];
        }
    // The triangles of the second that a triangle of the first overlaps are
    // found by walking from one of them across the edges that pass through
    // its inside; that finds them all where the second covers the plan once.
    std::vector<std::array<std::uint32_t, 3>> across;
    if (secondCoversOnce)
        across = neighbours(others, places.count);

    // Each triangle of the second is met once per triangle of the first.
    std::vector<std::uint32_t> lastMet(second.triangles.size(), noIndex);
    // A corner of the second belongs to several triangles met: its sides
    // of the first's edges are worked out once per triangle of the first.
    struct Sides {
        std::uint32_t triangle = noIndex, place = noIndex;
        int side[3];
    };
    Sides known[64];
    // A triangle to be met, with the sides of the first's corners of the
    // edge it was reached across (that edge's sides from the other side).
    struct Reached {
        std::uint32_t triangle;
        int edge;
        int sides[3];
    };
    std::vector<Reached> toMeet;
    bool flat = false;
    std::vector<std::uint32_t> near;
    for (std::uint32_t ia = 0; ia < first.triangles.size(); ++ia) {
        const tin::Triangle& ta = first.triangles[ia];
        const Point3 a[3] = {first.vertices[ta[0]], first.vertices[ta[1]], first.vertices[ta[2]]};
        const std::uint32_t pa[3] = {places.ofFirst[ta[0]], places.ofFirst[ta[1]], places.ofFirst[ta[2]]};
        madeHere.clear();

        // Cuts triangle ib of the second out of this one; false when they do
        // not overlap. Also answers the sides found, for the walk.
        int inA[3][3], inB[3][3];
        const auto meet = [&](std::uint32_t ib, const Reached* from) {
            lastMet[ib] = ia;
            const Other& o = others[ib];
            const Point3 b[3] = {{o.x[0], o.y[0], 0.0}, {o.x[1], o.y[1], 0.0}, {o.x[2], o.y[2], 0.0}};
            const std::uint32_t(&pb)[3] = o.place;
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    inA[i][j] = from && from->edge == j ? from->sides[i]
                                                        : tin::orientation(b[j], b[(j + 1) % 3], a[i]);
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
            const int n = overlapCorners(a, pa, b, pb, inA, inB, corners);
            if (n < 3)
                return false;
            const tin::Triangle& tb = second.triangles[ib];
            const auto newVertex = [&](const Point3& at) {
                const double z = planeElevation(second.vertices[tb[0]], second.vertices[tb[1]],
                                                second.vertices[tb[2]], at.x, at.y) -
                                 planeElevation(a[0], a[1], a[2], at.x, at.y);
                vertices.push_back({at.x, at.y, z});
                return static_cast<std::uint32_t>(vertices.size() - 1);
            };

            std::uint32_t index[12];
            for (int k = 0; k < n; ++k) {
                const Corner& c = corners[k];
                if (c.place != noIndex) {
                    std::uint32_t& v = vertexOfPlace[c.place];
                    if (v == noIndex)
                        v = newVertex(c.at());
                    index[k] = v;
                    continue;
                }
                const std::uint64_t edgeB = edgeKey(pb[c.j], pb[(c.j + 1) % 3]);
                const auto here = std::find_if(madeHere.begin(), madeHere.end(), [&](const Made& m) {
                    return m.edgeB == edgeB && m.edgeA == c.i;
                });
                if (here != madeHere.end()) {
                    index[k] = here->vertex;
                    continue;
                }
                const std::uint64_t edgeA = edgeKey(pa[c.i], pa[(c.i + 1) % 3]);
                std::uint32_t v = waiting.take(edgeA, edgeB);
                if (v == noIndex) {
                    v = newVertex(c.at());
                    waiting.findOrAdd(edgeA, edgeB, v);
                }
                madeHere.push_back({edgeB, v, c.i});
                index[k] = v;
            }
            // A fan: all corners lie on the convex outline. Pieces thinner
            // than rounding can leave a flat triangle; it holds nothing.
            for (int k = 1; k + 1 < n; ++k) {
                if (index[k] != index[0] && index[k + 1] != index[0] && index[k] != index[k + 1] &&
                    tin::orientation(corners[0].at(), corners[k].at(), corners[k + 1].at()) > 0)
                    result.mesh.triangles.push_back({index[0], index[k], index[k + 1]});
                else
                    flat = true;
            }
            return true;
        };

        // Puts the neighbours of the triangle just met across its edges that
        // pass through this triangle's inside (unless one of its edges or the
        // line of the edge keeps them apart) on the list; false when such an
        // edge is on the second's border.
        const auto reach = [&](std::uint32_t ib) {
            bool inside = true;
            unsigned through = 0;
            for (int j = 0; j < 3; ++j) {
                const int k = (j + 1) % 3;
                through |= unsigned(!((inA[0][j] >= 0) & (inA[1][j] >= 0) & (inA[2][j] >= 0)) &
                                    !((inB[j][0] <= 0) & (inB[k][0] <= 0)) & !((inB[j][1] <= 0) & (inB[k][1] <= 0)) &
                                    !((inB[j][2] <= 0) & (inB[k][2] <= 0)))
                           << j;
            }
            for (; through != 0; through &= through - 1) {
                const int j = std::countr_zero(through);
                const std::uint32_t next = across[ib][j];
                if (next == noNeighbour) {
                    inside = false;
                } else if (lastMet[next / 3] != ia) {
                    lastMet[next / 3] = ia;
                    toMeet.push_back({next / 3, static_cast<int>(next % 3), {-inA[0][j], -inA[1][j], -inA[2][j]}});
                }
            }
            return inside;
        };
        // The walk starts where this triangle's centre is; where that is off
        // the second, or the walk meets the second's border inside this
        // triangle, the grid gives the rest.
        bool complete = false;
        if (secondCoversOnce) {
            // Any triangle the centre lies in or on will do: it overlaps this one.
            const Point3 centre{(a[0].x + a[1].x + a[2].x) / 3.0, (a[0].y + a[1].y + a[2].y) / 3.0, 0.0};
            std::uint32_t seed = noIndex;
            for (std::uint32_t ib : locator.inCellOf(centre.x, centre.y)) {
                const Other& o = others[ib];
                const Point3 b[3] = {{o.x[0], o.y[0], 0.0}, {o.x[1], o.y[1], 0.0}, {o.x[2], o.y[2], 0.0}};
                if (tin::orientation(b[0], b[1], centre) >= 0 && tin::orientation(b[1], b[2], centre) >= 0 &&
                    tin::orientation(b[2], b[0], centre) >= 0) {
                    seed = ib;
                    break;
                }
            }
            if (seed != noIndex && meet(seed, nullptr)) {
                toMeet.clear();
                complete = reach(seed);
                while (!toMeet.empty()) {
                    const Reached r = toMeet.back();
                    toMeet.pop_back();
                    if (meet(r.triangle, &r) && !reach(r.triangle))
                        complete = false;
                }
            }
        }
        if (complete)
            continue;
        const double ax0 = std::min({a[0].x, a[1].x, a[2].x}), ax1 = std::max({a[0].x, a[1].x, a[2].x});
        const double ay0 = std::min({a[0].y, a[1].y, a[2].y}), ay1 = std::max({a[0].y, a[1].y, a[2].y});
        near.clear();
        locator.nearBox(ax0, ay0, ax1, ay1, near);
        for (std::uint32_t ib : near) {
            if (lastMet[ib] == ia)
                continue;
            const Other& o = others[ib];
            if (std::max({o.x[0], o.x[1], o.x[2]}) <= ax0 || std::min({o.x[0], o.x[1], o.x[2]}) >= ax1 ||
                std::max({o.y[0], o.y[1], o.y[2]}) <= ay0 || std::min({o.y[0], o.y[1], o.y[2]}) >= ay1) {
                lastMet[ib] = ia;
                continue;
            }
            meet(ib, nullptr);
        }
    }

    // Vertices of none but flat pieces are left out (where no triangle was
    // flat, every corner is in one).
    if (!flat)
        return result;
    result.mesh = withoutUnusedVertices(std::move(result.mesh));
    return result;
}

} // namespace vantor::civil::detail
