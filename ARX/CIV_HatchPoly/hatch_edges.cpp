#include <cmath>
#include <memory>
#include <vector>

#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "acad/dbopen.h"
#include "corner_lines.h"
#include "drawing_helpers.h"
#include "edge_pairing.h"
#include "edge_polylines.h"
#include "hatch_poly.h"
#include "hatch_records.h"
#include "plan_polyline.h"

namespace {

using PolylineList = std::vector<std::unique_ptr<AcDbPolyline>>;

PolylineList EdgePolylines(const CString& handles)
{
    PolylineList out;
    CStringArray texts;
    SplitText(handles, L";", &texts);
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    for (INT_PTR i = 0; i < texts.GetSize() && db; ++i) {
        AcDbObjectId id;
        if (db->getAcDbObjectId(id, false, AcDbHandle(texts[i].GetString())) != Acad::eOk || id.isNull())
            continue;
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbPolyline* polyline = nullptr;
        EntityToPolylines(entity, &polyline);
        entity->close();
        if (polyline)
            out.emplace_back(polyline);
    }
    return out;
}

// Shorter than this an edge, or a difference between two edges, is none.
constexpr double kNoLength = 1e-6;

double LengthOf(const AcDbPolyline& polyline)
{
    double end = 0.0, length = 0.0;
    if (polyline.getEndParam(end) != Acad::eOk || polyline.getDistAtParam(end, length) != Acad::eOk)
        return 0.0;
    return length;
}

// The same path, vertex by vertex, either way round.
bool SamePath(const AcDbPolyline& a, const AcDbPolyline& b)
{
    const auto& va = a.vertexData();
    const auto& vb = b.vertexData();
    if (va.size() != vb.size() || a.isClosed() != b.isClosed())
        return false;
    const size_t n = va.size();
    auto near = [](const AcDbPolyline::Vertex& p, const AcDbPolyline::Vertex& q) {
        return std::hypot(p.x - q.x, p.y - q.y) <= kNoLength;
    };
    bool forward = true, backward = !a.isClosed();
    for (size_t i = 0; i < n; ++i) {
        forward = forward && near(va[i], vb[i]) && std::fabs(va[i].bulge - vb[i].bulge) <= 1e-9;
        backward = backward && near(va[i], vb[n - 1 - i]) &&
                   (i + 1 == n || std::fabs(va[i].bulge + vb[n - 2 - i].bulge) <= 1e-9);
    }
    return forward || backward;
}

// Whether two edges cross in plan away from their ends: between such edges
// the slope changes sides and a strip's fill would run outside both. Edges
// that meet at an end (a slope running out) do not cross.
bool Cross(const AcDbPolyline& a, const AcDbPolyline& b)
{
    AcGePoint3dArray points;
    if (PlanCrossings(&a, &b, AcDb::kOnBothOperands, points) != Acad::eOk)
        return false;
    auto atEnd = [](const AcDbPolyline& p, const AcGePoint3d& x) {
        if (p.isClosed() || p.numVerts() == 0)
            return false;
        AcGePoint2d first, last;
        p.getPointAt(0, first);
        p.getPointAt(p.numVerts() - 1, last);
        return std::hypot(x.x - first.x, x.y - first.y) <= kNoLength ||
               std::hypot(x.x - last.x, x.y - last.y) <= kNoLength;
    };
    for (int i = 0; i < points.length(); ++i)
        if (!atEnd(a, points[i]) && !atEnd(b, points[i]))
            return true;
    return false;
}

// Edges between which no slope can lie: one without length, the same line
// picked twice, a closed edge against an open one, or edges that cross.
bool Degenerate(const PolylineList& upper, const PolylineList& lower)
{
    for (const auto& u : upper)
        if (LengthOf(*u) <= kNoLength)
            return true;
    for (const auto& d : lower) {
        if (LengthOf(*d) <= kNoLength)
            return true;
        for (const auto& u : upper)
            if (u->isClosed() != d->isClosed() || SamePath(*u, *d) || Cross(*u, *d))
                return true;
    }
    return false;
}

}  // namespace

bool CHatchPoly::hatchEdgePair(AcDbPolyline* reference, AcDbPolyline* opposite)
{
    double d1 = 0.0, d2 = 0.0;
    AcGePoint3d p1, p2;
    const EdgePairing pairing = PairEdgePolylines(m_perpendicularLines != 0, reference, opposite, d1, p1, d2, p2);
    if (pairing == EdgePairing::kNothingFaces)
        return true;
    AngleBisectorList corners;
    bool built = pairing == EdgePairing::kPaired;
    if (built && m_considerAngleBisectors)
        built = BuildAngleBisectors(reference, opposite, d1, d2, corners);
    if (built && m_patternLines) {
        const double paired = d2;
        built = createLines(reference, opposite, d1, d2, p1, p2, corners);
        // Where no line was drawn the solid still covers the paired range.
        if (d2 < 0.0)
            d2 = paired;
    }
    if (built && m_patternSolid)
        built = createSolid(reference, opposite, d1, d2, p1, p2);
    ClearAngleBisectors(corners);
    // A hatching drawn from a station the host never gave would look right
    // and be wrong: none is better.
    if (!built)
        eraseDrawn();
    return built;
}

int CHatchPoly::createHatchFromEdges()
{
    m_handles.Empty();
    double density = 0.0, longScale = 0.0, shortScale = 0.0;
    if (!readNumbers(density, longScale, shortScale))
        return 1;
    PolylineList upper = EdgePolylines(m_holderHandlesEdgesUp);
    if (upper.empty())
        return 1;
    PolylineList lower = EdgePolylines(m_holderHandlesEdgesDown);
    if (lower.empty() || Degenerate(upper, lower))
        return 1;
    // A density far finer than the edges would run for minutes and fill the
    // drawing with lines nobody can see apart: refused before anything is made.
    if (m_patternLines) {
        double length = 0.0;
        for (const auto& reference : m_cut ? lower : upper)
            length += LengthOf(*reference);
        if (length / density > kMaxSlopeLines)
            return 2;
    }
    EnsureLayer(m_layer, 7);
    for (auto& u : upper)
        for (auto& d : lower)
            if (!hatchEdgePair(m_cut ? d.get() : u.get(), m_cut ? u.get() : d.get()))
                return 1;
    if (!m_handles.IsEmpty())
        m_handles = m_handles.Left(m_handles.GetLength() - 1);
    // A record without entities could never be found again by edit or delete.
    if (m_handles.IsEmpty())
        return 1;
    copyToDCT_N();
    markDrawn();
    copyToDCT_LDD();
    if (m_mode != 2)
        attachToHolders();
    return 0;
}
