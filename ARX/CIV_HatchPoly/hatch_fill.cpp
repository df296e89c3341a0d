/*
 * Builds solid fills between two polylines and, inside a four-cornered polygon, a solid fill,
 * ruled lines of alternating length factor, or both. The four-point path takes its corners from
 * m_boundingPoints or, in mode 2, from a polyline already in the drawing, checks them, settles the
 * holder polygon and then draws. Handles recorded on the way gather in m_handles, which that path
 * empties at the start and passes on through the copyToDCT calls at the end. createSolid adds to
 * the same list without emptying it.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "acad/acdocman.h"
#include "acad/actrans.h"
#include "acad/dbdatabase.h"
#include "acad/dbhandle.h"
#include "acad/dbhatch.h"
#include "acad/dbopen.h"
#include "drawing_helpers.h"
#include "edge_pairing.h"
#include "edge_polylines.h"
#include "hatch_geometry.h"
#include "hatch_poly.h"
#include "polyline_stations.h"

namespace {

// Four points that coincide or lie on one line enclose nothing to hatch. The
// area is taken about the first point, so national-grid coordinates keep
// their digits.
bool EnclosesNothing(const AcGePoint3d (&p)[4])
{
    // area2 sums cross products and ends as twice the signed area: a 10 by 10 square gives 200
    // with an extent of 14.14. Corners in a symmetric bow-tie order cancel to 0 and are rejected
    // too.
    double area2 = 0.0, extent = 0.0;
    for (int i = 0; i < 4; ++i) {
        const AcGeVector3d a = p[i] - p[0], b = p[(i + 1) % 4] - p[0];
        area2 += a.x * b.y - a.y * b.x;
        extent = std::max(extent, std::hypot(a.x, a.y));
    }
    // The area limit grows with the square of the extent, so the verdict does not depend on
    // drawing scale: an extent of 100 sets the limit at 1e-5.
    return extent <= 1e-6 || std::fabs(area2) <= 1e-9 * extent * extent;
}

void AppendPolylineLoop(AcDbHatch* hatch, const AcDbPolyline* polyline, Adesk::Int32 type)
{
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    for (const auto& v : polyline->vertexData()) {
        points.append(AcGePoint2d(v.x, v.y));
        bulges.append(v.bulge);
    }
    // The loop is closed by repeating the first vertex, so four vertices become five points. The
    // last real vertex keeps its bulge, which shapes the closing segment; the repeated one starts
    // no segment and gets 0.
    if (!points.isEmpty()) {
        const AcGePoint2d first = points.first();
        points.append(first);
        bulges.append(0.0);
    }
    hatch->appendLoop(type, points, bulges);
}

void FlushGraphics()
{
    if (acDocManager == nullptr)
        return;
    if (AcApDocument* document = acDocManager->curDocument())
        if (AcTransactionManager* transactions = document->transactionManager())
            transactions->flushGraphics();
}

// Gives a null id for empty text, a missing database or a handle that is not found, so callers
// need just one isNull test. The false argument keeps the lookup from creating an entry for an
// unknown handle.
AcDbObjectId ResolveHandle(const CString& text)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (!db || text.IsEmpty() || db->getAcDbObjectId(id, false, AcDbHandle(text.GetString())) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

double Dist2d(const AcGePoint3d& a, const AcGePoint3d& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// With a = (0,0), b = (10,0) and p = (15,3), t is 1.5 and the result is (15,0), or (10,0) when
// clamped. If a and b coincide, t stays 0 and the result is a.
AcGePoint3d ProjectOnLine(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p, bool clampToSegment)
{
    const AcGeVector3d d(b.x - a.x, b.y - a.y, 0.0);
    const double dd = d.x * d.x + d.y * d.y;
    double t = dd > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / dd : 0.0;
    if (clampToSegment)
        t = std::clamp(t, 0.0, 1.0);
    return AcGePoint3d(a.x + t * d.x, a.y + t * d.y, 0.0);
}

}  // namespace

bool CHatchPoly::createSolid(AcDbPolyline* reference, AcDbPolyline* opposite, double& d1, double& d2,
                             AcGePoint3d& p1, AcGePoint3d& p2)
{
    auto hatch = std::make_unique<AcDbHatch>();
    hatch->setNormal(AcGeVector3d(0.0, 0.0, 1.0));
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    hatch->setHatchStyle(AcDbHatch::kNormal);
    hatch->setColorIndex(Adesk::UInt16(m_solidColor));
    hatch->setLayer(m_layer);
    // Two closed polylines form a ring: with the normal hatch style, the inner of two nested loops
    // stays unfilled. Otherwise one strip outline is built from stations d1 to d2 on the reference
    // and the matching stretch of the opposite polyline.
    if (reference->isClosed() && opposite->isClosed()) {
        AppendPolylineLoop(hatch.get(), reference, AcDbHatch::kExternal);
        AppendPolylineLoop(hatch.get(), opposite, AcDbHatch::kDefault);
    } else {
        AcGePoint3d onP1 = ClosestPoint(opposite, p1);
        AcGePoint3d onP2 = ClosestPoint(opposite, p2);
        double u1 = 0.0, u2 = 0.0;
        // getParamAtPoint needs a point on the curve, so it is given the closest points and not p1
        // and p2 themselves. An early return here lets the unique_ptr delete the unfinished hatch.
        if (opposite->getParamAtPoint(opposite->toWorld(onP1.x, onP1.y), u1) != Acad::eOk ||
            opposite->getParamAtPoint(opposite->toWorld(onP2.x, onP2.y), u2) != Acad::eOk)
            return false;
        AcArray<AcGePoint2d> points;
        AcArray<double> bulges;
        if (!BuildStripBoundary(reference, ParamAtStation(reference, d1), ParamAtStation(reference, d2), opposite, u1,
                                u2, points, bulges))
            return false;
        hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
    }
    // The fill is computed from the loops, so this has to follow appendLoop. After release below,
    // the unique_ptr no longer deletes the hatch, whatever AppendToModelSpace returns.
    hatch->evaluateHatch();
    AcDbObjectId id;
    if (!AppendToModelSpace(id, hatch.release()))
        return true;
    appendHandle(id);
    SendEntityToBack(id, false);
    FlushGraphics();
    return true;
}

// Returns 0 on success, 2 when the spacing would give too many lines, and 1 for other unusable
// input, a holder that cannot be added, or an empty handle list.
int CHatchPoly::createHatchFrom4BoundingPts()
{
    m_handles.Empty();
    double density = 0.0, longScale = 0.0, shortScale = 0.0;
    if (!readNumbers(density, longScale, shortScale))
        return 1;
    // Mode 2 discards the stored corners and rereads them from the holder, so an edited holder is
    // followed. At most its first four vertices are used; an unresolved holder or a shorter
    // polyline fails the length test below.
    if (m_mode == 2) {
        m_boundingPoints.removeAll();
        AcDbEntity* entity = nullptr;
        const AcDbObjectId holder = ResolveHandle(m_holderHandle4BoundingPoints);
        if (!holder.isNull() && acdbOpenObject(entity, holder, AcDb::kForRead) == Acad::eOk) {
            AcDbPolyline* polyline = nullptr;
            EntityToPolylines(entity, &polyline);
            entity->close();
            std::unique_ptr<AcDbPolyline> owned(polyline);
            for (unsigned int i = 0; owned && i < owned->numVerts() && i < 4; ++i)
                m_boundingPoints.append(VertexAt(owned.get(), i));
        }
    }
    if (m_boundingPoints.length() != 4)
        return 1;
    AcGePoint3d p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = AcGePoint3d(m_boundingPoints[i].x, m_boundingPoints[i].y, 0.0);
    if (EnclosesNothing(p))
        return 1;
    // The base line used later is a projection of the corners, so it is no longer than their
    // greatest distance. Extent over density therefore bounds the line count: 100 at a spacing of
    // 0.5 means at most 200. The test runs before the layer and holder are made.
    if (m_patternLines) {
        double extent = 0.0;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < i; ++j)
                extent = std::max(extent, std::hypot(p[i].x - p[j].x, p[i].y - p[j].y));
        if (extent / density > kMaxSlopeLines)
            return 2;
    }
    EnsureLayer(m_layer, 7);

    auto* polygon = new AcDbPolyline(4);
    for (unsigned int i = 0; i < 4; ++i)
        polygon->addVertexAt(i, AcGePoint2d(p[i].x, p[i].y), 0.0);
    polygon->setClosed(true);
    std::unique_ptr<AcDbPolyline> working;
    // In mode 2 the holder is already in the drawing, so the new polygon serves as working
    // geometry alone and is freed on return.
    if (m_mode == 2) {
        working.reset(polygon);
        const AcDbObjectId holder = ResolveHandle(m_holderHandle4BoundingPoints);
        if (!holder.isNull())
            appendHandle(holder);
    } else {
        // The drawing keeps the holder, so the working geometry is a copy.
        working = std::make_unique<AcDbPolyline>(4);
        for (unsigned int i = 0; i < 4; ++i)
            working->addVertexAt(i, AcGePoint2d(p[i].x, p[i].y), 0.0);
        working->setClosed(true);
        AcDbObjectId holder;
        if (!addEntity(polygon, &holder))
            return 1;
        m_holderHandle4BoundingPoints = HandleText(holder);
        // Reactors are off while the notifier is attached. The flag is then set to 1, not put back
        // to its earlier value.
        g_reactorsEnabled = 0;
        AttachNotifierByHandle(m_holderHandle4BoundingPoints);
        g_reactorsEnabled = 1;
    }

    if (m_patternLines) {
        const AcGePoint3d a = m_cut ? p[3] : p[0];
        const AcGePoint3d b = m_cut ? p[2] : p[1];
        // The base must span the whole polygon, also where far corners overhang. With a base from
        // (0,0) to (10,0) and far corners at (12,5) and (-2,5), the sorted ends are x = -2 and x =
        // 12.
        AcGePoint3d span[4] = {a, b, ProjectOnLine(a, b, m_cut ? p[0] : p[3], false),
                               ProjectOnLine(a, b, m_cut ? p[1] : p[2], false)};
        std::sort(std::begin(span), std::end(span), [](const AcGePoint3d& l, const AcGePoint3d& r) {
            return l.x < r.x || (l.x == r.x && l.y < r.y);
        });
        const AcGePoint3d baseStart = span[0];
        const AcGePoint3d baseEnd = span[3];
        const AcGeVector3d side = b - a;
        const AcGeVector3d direction(-side.y, side.x, 0.0);
        const double baseLength = Dist2d(baseStart, baseEnd);
        // The small cut keeps a line off the far end: a base of 10 with spacing 2 gets lines at 2,
        // 4, 6 and 8, not at 10. A base of zero length gets none.
        const double len = baseLength - 1e-6;
        bool longLine = false;
        for (double s = density; s <= len; s += density) {
            const AcGePoint3d q = baseStart + (s / baseLength) * (baseEnd - baseStart);
            HatchPointList hits;
            // direction is as long as the chosen side, so dividing by its length makes the probe
            // reach 1e9 units each way.
            const double reach = 1e9 / std::max(direction.length(), 1e-12);
            IntersectSegmentWithPolyline(q - reach * direction, q + reach * direction, working.get(), hits, true, 1e-6);
            if (hits.length() >= 2) {
                const double g0 = Dist2d(hits[0], ProjectOnLine(baseStart, baseEnd, hits[0], true));
                const double g1 = Dist2d(hits[1], ProjectOnLine(baseStart, baseEnd, hits[1], true));
                // Cutting switches the base to the p3-p2 side and also flips this test, so lines
                // start towards the p0-p1 side either way.
                const bool startAtFirst = m_cut ? g0 > g1 : g0 < g1;
                const AcGePoint3d start = startAtFirst ? hits[0] : hits[1];
                const AcGePoint3d end = startAtFirst ? hits[1] : hits[0];
                const double scale = longLine ? longScale : shortScale;
                addEntity(new AcDbLine(start, start + scale * (end - start)));
            }
            // The flag flips even when a station gave no line, so long and short follow the
            // station number. The first station is short.
            longLine = !longLine;
        }
    }

    if (m_patternSolid) {
        auto hatch = std::make_unique<AcDbHatch>();
        hatch->setNormal(AcGeVector3d(0.0, 0.0, 1.0));
        hatch->setElevation(0.0);
        hatch->setAssociative(false);
        hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
        hatch->setHatchStyle(AcDbHatch::kNormal);
        hatch->setColorIndex(Adesk::UInt16(m_solidColor));
        hatch->setLayer(m_layer);
        AcGePoint2dArray points;
        AcGeDoubleArray bulges;
        for (int i = 0; i <= 4; ++i) {
            points.append(AcGePoint2d(p[i % 4].x, p[i % 4].y));
            bulges.append(0.0);
        }
        hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
        hatch->evaluateHatch();
        AcDbObjectId id;
        if (AppendToModelSpace(id, hatch.release())) {
            appendHandle(id);
            SendEntityToBack(id, false);
        }
    }

    // Drops one trailing character, which relies on appendHandle ending each entry with a single
    // separator.
    if (!m_handles.IsEmpty())
        m_handles = m_handles.Left(m_handles.GetLength() - 1);
    if (m_handles.IsEmpty())
        return 1;
    copyToDCT_N();
    markDrawn();
    copyToDCT_LDD();
    return 0;
}
