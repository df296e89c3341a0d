/*
 * Offsets, clips, intersects, reverses and extends plan curves, mostly on plain vertex lists with
 * bulges. IntersectClippedOffsets joins the parts: it cuts a window from each curve with
 * ClipCurveToWindow, moves the piece with OffsetCurve and collects the crossings. These three
 * leave their source curves as they are and build new ones, while ReversePolyline and
 * ExtendPolylineEnds change the polyline they are given.
 */
#include "curve_operations.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "acad/gecontext.h"
#include "bulge_arc.h"
#include "curve_conversion.h"
#include "plan_polyline.h"

namespace {

// Offsets smaller than this count as no offset.
constexpr double kOffsetTolerance = 1e-6;

// The host's tolerance as the offsets need it, for the life of one call.
class OffsetTolerance {
public:
    OffsetTolerance() : saved_(AcGeContext::gTol)
    {
        AcGeContext::gTol.setEqualPoint(1e-10);
        AcGeContext::gTol.setEqualVector(1e-13);
    }
    // gTol is global to the host, so it must be put back on every return path; the destructor sees
    // to that.
    ~OffsetTolerance() { AcGeContext::gTol = saved_; }
    OffsetTolerance(const OffsetTolerance&) = delete;
    OffsetTolerance& operator=(const OffsetTolerance&) = delete;

private:
    AcGeTol saved_;
};

std::vector<bulge::Vertex> VerticesOf(const AcDbPolyline& polyline)
{
    std::vector<bulge::Vertex> vertices;
    vertices.reserve(polyline.numVerts());
    for (const AcDbPolyline::Vertex& v : polyline.vertexData())
        vertices.push_back({v.x, v.y, v.bulge});
    return vertices;
}

// Directions of travel at the ends, from the first and the last segment that
// has a length; false for a polyline without one.
bool EndDirections(const AcDbPolyline& polyline, AcGeVector2d& atStart, AcGeVector2d& atEnd)
{
    const std::vector<AcDbPolyline::Vertex>& v = polyline.vertexData();
    const size_t n = v.size();
    // Needs at least one vertex, since n - 1 would wrap around for none; ExtendPolylineEnds checks
    // this first. A single vertex gives no segments and the result false.
    const size_t segments = polyline.isClosed() && n > 1 ? n : n - 1;
    // The modulo closes the ring: with four vertices, closed segment 3 runs from vertex 3 to
    // vertex 0.
    auto point = [&](size_t i) { return AcGePoint2d(v[i % n].x, v[i % n].y); };
    size_t i = 0;
    for (; i < segments; ++i) {
        atStart = bulge::StartDirection(point(i), point(i + 1), v[i].bulge);
        if (atStart.length() > 0.0)
            break;
    }
    if (i == segments)
        return false;
    // This search must succeed, because the loop above already found a segment with a length.
    for (size_t k = segments; k > 0; --k) {
        atEnd = bulge::EndDirection(point(k - 1), point(k), v[k - 1].bulge);
        if (atEnd.length() > 0.0)
            break;
    }
    return true;
}

}  // namespace

// Returns 1 with a new curve that the caller must delete, or 0 with curve untouched.
int OffsetCurve(AcDbEntity* entity, double distance, AcDbCurve*& curve)
{
    OffsetTolerance tolerance;
    AcDbPolyline* converted = nullptr;
    if (!EntityToPolyline(entity, converted))
        return 0;
    // The host is not asked for a zero offset; the converted copy is already the answer.
    if (std::fabs(distance) < kOffsetTolerance) {
        curve = converted;
        return 1;
    }
    AcDbVoidPtrArray offsets;
    converted->getOffsetCurves(distance, offsets);
    delete converted;
    if (offsets.length() == 1) {
        curve = static_cast<AcDbCurve*>(offsets[0]);
        return 1;
    }
    // An offset that falls into several pieces is no single curve, so the pieces are freed and the
    // call fails.
    for (int i = 0; i < offsets.length(); ++i)
        delete static_cast<AcDbCurve*>(offsets[i]);
    return 0;
}

// Takes distances from the curve's start. A null out receives a new polyline; one passed in gets
// the piece appended behind its vertices. On failure out stays as it was.
bool ClipCurveToWindow(double d0, double d1, AcDbPolyline* polyline, AcDbPolyline*& out)
{
    if (polyline == nullptr)
        return false;
    std::vector<bulge::Vertex> piece;
    if (polyline->isClosed()) {
        const std::vector<bulge::Vertex> walk = bulge::Walk(VerticesOf(*polyline), true);
        piece = bulge::Piece(walk, bulge::Distances(walk), d0, d1);
    } else {
        // Only the vertices about the window are copied, and only their
        // distances kept: the builds cut short windows from curves of many
        // thousand vertices again and again, and an array over the whole
        // curve is fresh memory each time.
        const std::vector<AcDbPolyline::Vertex>& v = polyline->vertexData();
        if (v.size() < 2)
            return false;
        auto length = [&v](size_t i) {
            return bulge::SegmentLength(AcGePoint2d(v[i].x, v[i].y), AcGePoint2d(v[i + 1].x, v[i + 1].y), v[i].bulge);
        };
        double total = 0.0;
        for (size_t i = 0; i + 1 < v.size(); ++i)
            total += length(i);
        // The clamp needs the whole length first. A window wholly past the end shrinks to a point
        // there, leaves one vertex in the walk and gives false.
        d0 = std::clamp(d0, 0.0, total);
        d1 = std::clamp(d1, 0.0, total);
        const double low = std::min(d0, d1), high = std::max(d0, d1);
        // The last vertex at or before low and the first at or beyond high
        // (the last vertex when none is).
        size_t lo = 0;
        double at = 0.0, atLo = 0.0;
        // With vertices at 0, 10, 20 and 30 and a window of 12 to 18, lo stops at the vertex at
        // 10, and the loop below adds only the one at 20.
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            const double next = at + length(i);
            if (!(next <= low))
                break;
            at = next;
            lo = i + 1;
        }
        atLo = at;
        std::vector<bulge::Vertex> walk{{v[lo].x, v[lo].y, v[lo].bulge}};
        // Distances still count from the start of the whole curve, so d0 and d1 fit them without a
        // shift.
        std::vector<double> distances{atLo};
        for (size_t i = lo; !(at >= high) && i + 1 < v.size(); ++i) {
            at += length(i);
            walk.push_back({v[i + 1].x, v[i + 1].y, v[i + 1].bulge});
            distances.push_back(at);
        }
        if (walk.size() < 2)
            return false;
        piece = bulge::Piece(walk, distances, d0, d1);
    }
    if (piece.empty())
        return false;
    if (out == nullptr)
        out = new AcDbPolyline(static_cast<unsigned>(piece.size()));
    for (const bulge::Vertex& v : piece)
        out->addVertexAt(out->numVerts(), AcGePoint2d(v.x, v.y), v.bulge, -1.0, -1.0);
    return true;
}

// Pass points empty: the result only says whether it holds anything at the end.
bool IntersectClippedOffsets(AcDbPolyline* a, double a0, double a1, double aOffset, AcDbPolyline* b, double b0,
                             double b1, double bOffset, AcGePoint3dArray& points)
{
    auto piece = [](AcDbPolyline* source, double d0, double d1, double offset) -> std::unique_ptr<AcDbCurve> {
        // Must start null so that the clip makes a new polyline. It stays owned here and is freed
        // on return when the offset gives a separate curve.
        AcDbPolyline* cut = nullptr;
        if (!ClipCurveToWindow(d0, d1, source, cut))
            return nullptr;
        std::unique_ptr<AcDbCurve> owned(cut);
        if (std::fabs(offset) <= kOffsetTolerance)
            return owned;
        AcDbCurve* moved = nullptr;
        if (OffsetCurve(cut, offset, moved) != 1)
            return nullptr;
        return std::unique_ptr<AcDbCurve>(moved);
    };
    const std::unique_ptr<AcDbCurve> first = piece(a, a0, a1, aOffset);
    const std::unique_ptr<AcDbCurve> second = piece(b, b0, b1, bOffset);
    if (first && second)
        PlanCrossings(first.get(), second.get(), AcDb::kOnBothOperands, points);
    return !points.isEmpty();
}

bool ReversePolyline(AcDbPolyline* polyline)
{
    if (polyline == nullptr)
        return false;
    // The reversed list is complete before the first write, so no vertex is overwritten before it
    // is read.
    const std::vector<bulge::Vertex> reversed = bulge::Reversed(VerticesOf(*polyline), polyline->isClosed());
    for (unsigned i = 0; i < reversed.size(); ++i) {
        polyline->setPointAt(i, AcGePoint2d(reversed[i].x, reversed[i].y));
        polyline->setBulgeAt(i, reversed[i].bulge);
    }
    return true;
}

// Mode -1 extends the start, 1 the end and 2 both; other modes do nothing, nor does a polyline
// whose segments have no length.
void ExtendPolylineEnds(AcDbPolyline* polyline, int mode, double length)
{
    if (polyline == nullptr || polyline->numVerts() == 0 || (mode != -1 && mode != 1 && mode != 2))
        return;
    // The tangents of the end segments are the curve's first derivatives
    // there, without asking the host to build the whole curve.
    AcGeVector2d u, v;
    if (!EndDirections(*polyline, u, v))
        return;
    // Copies, because adding a vertex changes which ones are first and last.
    const AcDbPolyline::Vertex first = polyline->vertexData().front();
    const AcDbPolyline::Vertex last = polyline->isClosed() ? first : polyline->vertexData().back();
    if (mode == 1 || mode == 2)
        polyline->addVertexAt(polyline->numVerts(), AcGePoint2d(last.x + length * v.x, last.y + length * v.y), 0.0,
                              -1.0, -1.0);
    // The start moves against its direction of travel: from (0, 0) with u = (1, 0) and length 5
    // the new first vertex is (-5, 0).
    if (mode == -1 || mode == 2)
        polyline->addVertexAt(0, AcGePoint2d(first.x - length * u.x, first.y - length * u.y), 0.0, -1.0, -1.0);
}
