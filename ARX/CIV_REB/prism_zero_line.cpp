/*
 * Finds where a triangulated surface has z 0 and draws that as separate line entities.
 * DrawZeroLine runs the steps in order: the surface's flat array of doubles becomes triangles, the
 * triangles are cut into pieces, and the pieces go to model space. While cutting, a cell index
 * kept beside the piece list holds back pieces that neighbouring triangles share, so list and
 * index must grow together. Without a surface or triangles the run ends before the drawing is
 * touched.
 */
#include "prism_zero_line.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "acad/dbline.h"
#include "acad/dbdatabase.h"
#include "drawing_helpers.h"
#include "drawing_entities.h"
#include "model_space.h"
#include "win/atlcom.h"
#include "win/oleauto.h"

namespace civreb {

namespace {

constexpr double kFlatTolerance = 1e-12;
constexpr double kSameTolerance = 1e-6;

// Only a is compared with 0; b follows from being near a, and so lies at most 2e-12 from 0.
bool InZeroPlane(double a, double b)
{
    return b - kFlatTolerance < a && a < b + kFlatTolerance && -kFlatTolerance < a &&
           a < kFlatTolerance;
}

// Needs exactly one end below 0, which keeps the divisor above 0. It interpolates from the
// non-negative end whichever way the edge is passed, so triangles sharing an edge get the same
// point. With z 3 at x 0 and z -1 at x 8, f is 3 / 4 and x is 6.
ZeroPoint ZeroOnEdge(const ZeroPoint& a, const ZeroPoint& b)
{
    const ZeroPoint& n = a.z < 0.0 ? b : a;
    const ZeroPoint& d = a.z < 0.0 ? a : b;
    const double f = n.z / (n.z - d.z);
    return {n.x + f * (d.x - n.x), n.y + f * (d.y - n.y), 0.0};
}

// The pieces found so far, found again by the grid cell of their start. A
// cell is as wide as the tolerance, so a match lies in a neighbouring cell:
// the same answer as scanning every piece, without the quadratic cost.
class PieceIndex {
public:
    explicit PieceIndex(const std::vector<ZeroPiece>& lines) : lines_(lines)
    {
        for (size_t i = 0; i < lines.size(); ++i)
            Add(i);
    }
    // Keeps the position and not an address, as the vector may move its pieces when it grows.
    // Piece i must already be in the list.
    void Add(size_t i) { cells_.emplace(Key(Cell(lines_[i].start.x), Cell(lines_[i].start.y)), i); }
    bool Exists(const ZeroPoint& a, const ZeroPoint& b) const
    {
        return Find(a, b) || Find(b, a);
    }

private:
    // Floor keeps cells equally wide across 0: -0.5e-6 falls in cell -1 and 0.5e-6 in cell 0,
    // where a plain cast would put both in 0.
    static std::int64_t Cell(double v) { return static_cast<std::int64_t>(std::floor(v / kSameTolerance)); }
    static std::uint64_t Key(std::int64_t cx, std::int64_t cy)
    {
        // Two cells may share a key. That costs only extra comparisons, since Find checks the
        // coordinates themselves.
        return static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(cy);
    }
    bool Find(const ZeroPoint& s, const ZeroPoint& e) const
    {
        const std::int64_t cx = Cell(s.x), cy = Cell(s.y);
        // Starts at x 0.9e-6 and 1.1e-6 match but lie in cells 0 and 1, hence the step to each
        // side.
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                auto range = cells_.equal_range(Key(cx + dx, cy + dy));
                for (auto it = range.first; it != range.second; ++it) {
                    const ZeroPiece& piece = lines_[it->second];
                    if (NearlyEqualXY(s, piece.start, kSameTolerance) &&
                        NearlyEqualXY(e, piece.end, kSameTolerance))
                        return true;
                }
            }
        return false;
    }

    const std::vector<ZeroPiece>& lines_;
    std::unordered_multimap<std::uint64_t, size_t> cells_;
};

bool HasLength(const ZeroPoint& a, const ZeroPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) > 0.0;
}

}  // namespace

bool NearlyEqualXY(const ZeroPoint& p, const ZeroPoint& q, double tolerance)
{
    return q.x - tolerance < p.x && p.x < q.x + tolerance && q.y - tolerance < p.y &&
           p.y < q.y + tolerance;
}

int ReadVolumeTriangles(const VARIANT& output, std::vector<ZeroTriangle>& triangles)
{
    triangles.clear();
    if (!(output.vt & VT_ARRAY) || !output.parray || SafeArrayGetDim(output.parray) != 1)
        return 0;
    // These bounds give a count of 0 if the calls below leave them unset.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(output.parray, 1, &lower);
    SafeArrayGetUBound(output.parray, 1, &upper);
    // Rounds down to whole triangles: 20 values give 18, so two triangles.
    const LONG count = (upper - lower + 1) / 9 * 9;
    std::vector<double> values(static_cast<size_t>(count > 0 ? count : 0));
    for (LONG i = 0; i < count; ++i) {
        LONG at = lower + i;
        SafeArrayGetElement(output.parray, &at, &values[static_cast<size_t>(i)]);
    }
    triangles.reserve(values.size() / 9);
    for (size_t i = 0; i + 9 <= values.size(); i += 9) {
        ZeroTriangle t{{values[i], values[i + 1], values[i + 2]},
                       {values[i + 3], values[i + 4], values[i + 5]},
                       {values[i + 6], values[i + 7], values[i + 8]}};
        // Twice the signed area in plan, negative when clockwise. Corners (0,0), (0,1), (1,0) give
        // -1, so the last two change places.
        const double c = (t.p2.x - t.p1.x) * (t.p3.y - t.p1.y) - (t.p3.x - t.p1.x) * (t.p2.y - t.p1.y);
        if (c < 0.0)
            std::swap(t.p2, t.p3);
        triangles.push_back(t);
    }
    return static_cast<int>(triangles.size());
}

int ReadVolumeTriangles(IAeccSurface* surface, std::vector<ZeroTriangle>& triangles)
{
    triangles.clear();
    if (!surface)
        return 0;
    CComVariant output;
    if (FAILED(surface->GetTriangles(&output)))
        return 0;
    return ReadVolumeTriangles(output, triangles);
}

void CutTrianglesAtZero(const std::vector<ZeroTriangle>& triangles, std::vector<ZeroPiece>& lines)
{
    PieceIndex index(lines);
    auto add = [&](const ZeroPoint& s, const ZeroPoint& e) {
        if (!HasLength(s, e) || index.Exists(s, e))
            return;
        // The piece goes into the list first, because the index reads its start from there.
        lines.push_back({s, e});
        index.Add(lines.size() - 1);
    };
    for (const ZeroTriangle& t : triangles) {
        if (InZeroPlane(t.p1.z, t.p2.z))
            add(t.p1, t.p2);
        if (InZeroPlane(t.p2.z, t.p3.z))
            add(t.p2, t.p3);
        if (InZeroPlane(t.p1.z, t.p3.z))
            add(t.p1, t.p3);

        // A corner at exactly 0 counts as not below. With z 0, 0, -1 the flat edge is added above
        // and the cut then yields the same piece reversed, which add drops; with 0, -1, -2 both
        // cut points are corner 1, a piece of no length.
        const bool b1 = t.p1.z < 0.0, b2 = t.p2.z < 0.0, b3 = t.p3.z < 0.0;
        if (b1 == b2 && b2 == b3)
            continue;
        ZeroPoint s, e;
        if (b1 != b2) {
            s = ZeroOnEdge(t.p1, t.p2);
            // The two edges cut are those meeting at the corner that stands alone: corner 1 when
            // b2 equals b3, otherwise corner 2.
            e = b2 == b3 ? ZeroOnEdge(t.p1, t.p3) : ZeroOnEdge(t.p2, t.p3);
        } else {
            s = ZeroOnEdge(t.p2, t.p3);
            e = ZeroOnEdge(t.p1, t.p3);
        }
        add(s, e);
    }
}

void AppendLinesToModelSpace(const wchar_t* layer, const std::vector<ZeroPiece>& lines)
{
    EnsureLayer(layer, kNewLayerColor);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (const ZeroPiece& piece : lines) {
        auto* line = new AcDbLine(AcGePoint3d(piece.start.x, piece.start.y, piece.start.z),
                                  AcGePoint3d(piece.end.x, piece.end.y, piece.end.z));
        if (layer)
            line->setLayer(layer);
        AcDbObjectId id;
        // Once appended, the line belongs to the database and is only closed; a refused one is
        // still owned here and must be deleted.
        if (AppendToModelSpace(db, line, id) != Acad::eOk) {
            delete line;
            continue;
        }
        line->close();
    }
}

int DrawZeroLine(const wchar_t* layer, IAeccSurface* surface)
{
    if (!surface)
        return 0;
    CComPtr<IAeccSurface> held(surface);
    std::vector<ZeroTriangle> triangles;
    if (ReadVolumeTriangles(held, triangles) == 0)
        return 0;
    std::vector<ZeroPiece> lines;
    CutTrianglesAtZero(triangles, lines);
    AppendLinesToModelSpace(layer, lines);
    // Also 1 when no triangle reaches 0 and the list of pieces is empty.
    return 1;
}

}  // namespace civreb
