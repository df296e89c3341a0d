// The solid hatch of the corner a rounding cuts off, at the bottom of the
// draw order.
#include "rounding.h"

#include "KeluaXdata.h"
#include "acad/dbhatch.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/variant_arrays.h"
#include "drawing_helpers.h"
#include "plan_polyline.h"
#include "rounding_xdata.h"
#include "tractrix_frame.h"
#include "win/atlcom.h"

namespace {

using PolylineList = CArray<AcDbPolyline*, AcDbPolyline*>;

// Built once on the first call and shared afterwards. createShape joins two pieces only where
// their ends agree within 1e-6: ends 0.0000005 apart count as one point, ends 0.001 apart do not.
const AcGeTol& JoinTolerance()
{
    static const AcGeTol tolerance = [] {
        AcGeTol t;
        t.setEqualPoint(1e-6);
        t.setEqualVector(1e-6);
        return t;
    }();
    return tolerance;
}

// The status of the call is dropped, so a curve without a start point yields the origin;
// createShape tests numVerts() before it relies on the result.
AcGePoint3d StartOf(const AcDbPolyline* p)
{
    AcGePoint3d point;
    p->getStartPoint(point);
    return point;
}

AcGePoint3d EndOf(const AcDbPolyline* p)
{
    AcGePoint3d point;
    p->getEndPoint(point);
    return point;
}

// False when the host cannot place the point along the curve: the cut-off
// corner is then not outlined from distance 0.
bool DistanceAlong(const AcDbPolyline* curve, const AcGePoint3d& point, double& distance)
{
    // The point may lie beside the curve, because createShape can pass one taken from another
    // curve. It is projected first, since getDistAtPoint fails for a point off the curve. The
    // false keeps the projection on the curve itself instead of its extension.
    AcGePoint3d on;
    return curve->getClosestPointTo(point, on, false) == Acad::eOk &&
           curve->getDistAtPoint(on, distance) == Acad::eOk;
}

// The rounding's curve from the alignment's own geometry, or null.
AcDbPolyline* CurveOfAlignment(const CString& site, const CString& name)
{
    // This return skips the release call below, which is reached only after a successful
    // connection.
    if (kelua_c3d_getAeccObject(nullptr, nullptr) != 1)
        return nullptr;
    // Stays null unless the coordinates could be read; otherwise the polyline is never added to
    // the drawing and the caller has to delete it.
    AcDbPolyline* curve = nullptr;
    CComPtr<IAeccAlignment> alignment;
    if (kelua_c3d_getAlignmentPtr(site, name, &alignment) == 1 && alignment) {
        CComPtr<IAcadLWPolyline> temporary;
        if (SUCCEEDED(alignment->GetPolyline(&temporary)) && temporary) {
            CComVariant coordinates;
            std::vector<double> xy;
            if (SUCCEEDED(temporary->get_Coordinates(&coordinates)) &&
                vantor::civil::doublesOf(coordinates, xy)) {
                curve = new AcDbPolyline();
                // The coordinates are a flat x, y list: six values give i = 0, 2, 4 and so the
                // vertices 0, 1, 2. The test on i + 1 drops an unpaired last value.
                for (size_t i = 0; i + 1 < xy.size(); i += 2) {
                    const auto index = static_cast<unsigned>(i / 2);
                    curve->addVertexAt(index, AcGePoint2d(xy[i], xy[i + 1]), 0.0, -1.0, -1.0);
                    // Preset to 0 so that a bulge that cannot be read leaves a straight segment.
                    double bulge = 0.0;
                    temporary->GetBulge(static_cast<long>(index), &bulge);
                    curve->setBulgeAt(index, bulge);
                }
            }
            // GetPolyline leaves an entity in the drawing, so it is erased whether or not its
            // coordinates could be read.
            temporary->Delete();
        }
    }
    kelua_c3d_releaseAeccObject();
    return curve;
}

}  // namespace

// Either branch hands over a curve that is deleted here at the end, while the two edge polylines
// stay with the object. False means that no hatch was added to the drawing.
bool keluaZaokrozitev::DrawHatch()
{
    AcDbPolyline* curve = nullptr;
    if (m_asPolyline != 0)
        createPoly(curve);
    else
        curve = CurveOfAlignment(m_site, m_alignmentName);
    if (curve == nullptr)
        return false;
    bool made = false;
    PolylineList list;
    // The order decides the distances in createShape: the rounding first, then the input and the
    // output edge.
    list.Add(curve);
    list.Add(m_inputPoly);
    list.Add(m_outputPoly);
    // The null test has to come before createShape, which uses every entry unchecked. On success
    // the list no longer holds the three curves but only the outline.
    if (m_inputPoly != nullptr && m_outputPoly != nullptr && createShape(&list)) {
        AcDbPolyline* boundary = list.GetAt(0);
        made = CreateHatch(m_hatchLayer, &list) == Acad::eOk;
        // The outline was only a template for the hatch loop and never joined the drawing, so it
        // is freed even when the hatch failed.
        delete boundary;
    }
    list.RemoveAll();
    delete curve;
    return made;
}

// Cuts from each curve the part between its meeting points with the other two and chains the parts
// into one closed outline. On success the list holds just that outline, which the caller must
// delete; on failure the list is unchanged and nothing is left allocated.
bool keluaZaokrozitev::createShape(PolylineList* list)
{
    AcDbPolyline* shape = new AcDbPolyline();
    for (INT_PTR i = 0; i < list->GetSize(); ++i) {
        AcDbPolyline* curve = list->GetAt(i);
        double distances[2] = {0.0, 0.0};
        int taken = 0;
        // Collects one distance for each other curve. With the rounding at 0 and the edges at 1
        // and 2, the input edge gets its distance to the rounding first and then the one to the
        // output edge.
        for (INT_PTR j = 0; j < list->GetSize() && taken < 2; ++j) {
            if (j == i)
                continue;
            AcDbPolyline* other = list->GetAt(j);
            AcGePoint3dArray hits;
            AcGePoint3d point;
            if (PlanCrossings(curve, other, AcDb::kOnBothOperands, hits) == Acad::eOk && hits.length() > 0) {
                point = hits[0];
            } else {
                // Without a crossing the curves may still just miss each other at an end, and a
                // curve with fewer than two vertices has no two ends to compare.
                if (curve->numVerts() < 2) {
                    delete shape;
                    return false;
                }
                const AcGePoint3d start = StartOf(curve);
                const AcGePoint3d end = EndOf(curve);
                AcGePoint3d nearStart, nearEnd;
                if (other->getClosestPointTo(start, nearStart, false) != Acad::eOk ||
                    other->getClosestPointTo(end, nearEnd, false) != Acad::eOk) {
                    delete shape;
                    return false;
                }
                // Takes the end with the smaller gap: 0.002 at the start against 35 at the end
                // selects the start. The point lies on the other curve, so DistanceAlong brings it
                // back onto this one.
                point = nearStart.distanceTo(start) < nearEnd.distanceTo(end) ? nearStart : nearEnd;
            }
            if (!DistanceAlong(curve, point, distances[taken++])) {
                delete shape;
                return false;
            }
        }
        AcDbPolyline* piece = nullptr;
        // The distances follow list order, not size, so the first can be the larger. The joining
        // below therefore compares ends and does not presume a direction.
        getPolylineSegment(distances[0], distances[1], curve, piece);
        if (piece == nullptr || piece->numVerts() < 2) {
            delete piece;
            delete shape;
            return false;
        }
        if (shape->numVerts() == 0) {
            setPoints(shape, piece, 0);
            delete piece;
            continue;
        }
        // The ends are read before anything is reversed. If no case below applies, the piece goes
        // behind the shape as it is, which fits when it starts where the shape ends.
        const AcGePoint3d s0 = StartOf(shape), s1 = EndOf(shape);
        const AcGePoint3d p0 = StartOf(piece), p1 = EndOf(piece);
        AcDbPolyline* first = shape;
        AcDbPolyline* second = piece;
        // Both run towards the same end point, so the piece is turned round to start there.
        if (p1.isEqualTo(s1, JoinTolerance())) {
            getReversedPolyline(piece);
            // Both start at the same point: the turned piece ends there and must come first.
            second = piece;
        } else if (p0.isEqualTo(s0, JoinTolerance())) {
            getReversedPolyline(piece);
            first = piece;
            second = shape;
        } else if (p1.isEqualTo(s0, JoinTolerance())) {
            first = piece;
            second = shape;
        }
        // The joint is the last vertex of one part and the first of the other, so one copy is
        // dropped. The bulge of the segment leading to it sits on the vertex before and survives.
        first->removeVertexAt(first->numVerts() - 1);
        setPoints(first, second, 0);
        // Only the merged polyline lives on, and it may be the former piece, hence the
        // reassignment of shape.
        delete second;
        shape = first;
    }
    shape->setClosed(Adesk::kTrue);
    list->RemoveAll();
    list->Add(shape);
    return true;
}

Acad::ErrorStatus keluaZaokrozitev::CreateHatch(CString layer, PolylineList* list)
{
    if (list == nullptr || list->GetSize() < 1 || list->GetAt(0) == nullptr)
        return Acad::eInvalidInput;
    auto* hatch = new AcDbHatch();
    hatch->setNormal(AcGeVector3d::kZAxis);
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setHatchStyle(AcDbHatch::kNormal);
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    hatch->setPatternAngle(0.0);
    hatch->setPatternScale(0.5);
    // Setting a layer by name fails while the layer does not exist, so it is created and set
    // again.
    if (hatch->setLayer(layer) != Acad::eOk) {
        createLayer(layer, static_cast<unsigned>(m_hatchColor));
        hatch->setLayer(layer);
    }
    hatch->setColorIndex(static_cast<Adesk::UInt16>(m_hatchColor));

    const AcDbPolyline* boundary = list->GetAt(0);
    AcGePoint2dArray points;
    AcGeDoubleArray bulges;
    // Points and bulges must stay parallel, as bulge i shapes the segment that leaves point i.
    for (unsigned i = 0; i < boundary->numVerts(); ++i) {
        AcGePoint2d point;
        double bulge = 0.0;
        boundary->getPointAt(i, point);
        boundary->getBulgeAt(i, bulge);
        points.append(point);
        bulges.append(bulge);
    }
    hatch->appendLoop(AcDbHatch::kExternal, points, bulges);
    hatch->evaluateHatch();

    // The hatch counts as made only when it is in the drawing: one that
    // cannot be added is deleted and the failure reported.
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
        // Until the append succeeds the hatch belongs to this method, so each failure exit deletes
        // it and closes what was opened before.
        delete hatch;
        return Acad::eNotOpenForRead;
    }
    if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) != Acad::eOk) {
        table->close();
        delete hatch;
        return Acad::eNotOpenForWrite;
    }
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, hatch) != Acad::eOk) {
        space->close();
        table->close();
        delete hatch;
        return Acad::eNotOpenForWrite;
    }
    AcDbObjectId mainId;
    // The main element gets the hatch in its list of sub-entities, along with the settings
    // LoadRounding reads back. Without a main handle the hatch is still drawn, but unlinked.
    if (!m_mainHandle.isNull() && db->getAcDbObjectId(mainId, false, m_mainHandle) == Acad::eOk && !mainId.isNull()) {
        KeluaXdata data(mainId, AcDb::kForWrite);
        data.AddValue(kSubElem, id.handle());
        data.SetValue(kHatchCheck, m_hatchCheck);
        data.SetValue(kHatchColor, m_hatchColor);
        data.SetValue(kHatchLayer, layer.GetString());
        data.Close();
    }
    // The hatch carries the rounding's mark, as its other sub-entities do.
    if (!m_mainHandle.isNull()) {
        // Written through the pointer because the hatch is still open here; from the append on the
        // database owns it, so it is closed and not deleted.
        KeluaXdata sub(hatch);
        sub.SetValue(kMainElem, m_mainHandle);
        sub.Close();
    }
    hatch->close();
    space->close();
    table->close();
    // Works by id once the hatch, model space and block table are closed, so none of them is still
    // held open for write.
    SendBack(id);
    RefreshScreen();
    return Acad::eOk;
}

void keluaZaokrozitev::SendBack(AcDbObjectId id) { SendEntityToBack(id, false); }

AcDbSortentsTable* keluaZaokrozitev::get_sortents_table_of(AcDbEntity* entity)
{
    return GetSortentsTable(entity);
}
