/*
 * Draws or updates the lane boundaries of one alignment, left lanes outward first and then the
 * right ones. For each lane DrawLanes computes points and bulges, puts them into the object given
 * for it or into a new polyline or lane alignment, and tags the result with lane number and base
 * handle. The two arrays are shared by all lanes and refilled for each. The hatch comes last
 * because it finds its boundaries through those tags.
 */
#include "lane_output.h"

#include <cmath>

#include "KeluaXdata.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "drawing_helpers.h"
#include "fixed_arcs.h"
#include "lane_boundary.h"
#include "lane_entities.h"
#include "lane_hatch.h"
#include "lane_reactors.h"
#include "lane_table.h"
#include "reactor_switches.h"
#include "win/atlcom.h"

namespace {

constexpr int kBoundaryColor = 7;

// The returned variant owns its array, so the caller has to clear it with VariantClear.
VARIANT PointVariant(double x, double y)
{
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    const double xyz[3] = {x, y, 0.0};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&xyz[i]));
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

// A plain number owns no memory, so this variant needs no clearing.
VARIANT IndexVariant(long index)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

// Replaces every vertex of an open polyline; the host keeps a polyline's
// last vertex, so the old one left over goes after the new ones are in.
void RewritePolyline(AcDbPolyline* polyline, const AcGePoint3dArray& points, const AcGeDoubleArray& bulges)
{
    // From the end: the same vertices go, without moving the rest each time.
    const unsigned old = polyline->numVerts();
    for (unsigned i = 0; i < old; ++i)
        polyline->removeVertexAt(polyline->numVerts() - 1);
    // The new vertices are inserted from index 0 on and push a kept old vertex behind them. Points
    // without a matching bulge become the start of a straight segment.
    for (int i = 0; i < points.length(); ++i) {
        const double bulge = i < bulges.length() ? bulges[i] : 0.0;
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points[i].x, points[i].y), bulge, -1.0, -1.0);
    }
    // With 3 new points and a count of 4, the vertex at index 3 is the old one left over.
    if (old > 0 && polyline->numVerts() > static_cast<unsigned>(points.length()))
        polyline->removeVertexAt(polyline->numVerts() - 1);
}

// One entity per boundary segment; an arc by its bulge, which tells a loop
// of more than half a turn from its short complement.
void ReplaceAlignmentGeometry(IAeccAlignment* lane, const AcGePoint3dArray& points, const AcGeDoubleArray& bulges)
{
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(lane->get_Entities(&entities)) || !entities)
        return;
    // Taken before anything is added, since it marks where the old entities end. If the count
    // cannot be read it stays 0 and no old entity is removed.
    long oldCount = 0;
    entities->get_Count(&oldCount);
    for (int k = 0; k + 1 < points.length(); ++k) {
        const double z = points[k].z;
        const double bulge = k < bulges.length() ? bulges[k] : 0.0;
        // An arc needs both a z that is not practically zero and a bulge; a segment lacking either
        // becomes a fixed line.
        if (std::fabs(z) >= 1e-6 && bulge != 0.0) {
            fixedarcs::AddFixedArcs(entities, AcGePoint2d(points[k].x, points[k].y),
                                    AcGePoint2d(points[k + 1].x, points[k + 1].y), z, bulge, nullptr);
            continue;
        }
        VARIANT start = PointVariant(points[k].x, points[k].y);
        VARIANT end = PointVariant(points[k + 1].x, points[k + 1].y);
        CComPtr<IAeccAlignmentEntity> added;
        entities->AddFixedLine(start, end, &added);
        VariantClear(&start);
        VariantClear(&end);
    }
    // The old entities are expected at the indices below oldCount, in front of the new ones. Going
    // from the back keeps the remaining indices valid: a count of 3 removes 2, 1 and 0.
    for (long k = oldCount - 1; k >= 0; --k)
        entities->Remove(IndexVariant(k));
}

CString BaseHandleText(IAeccAlignment* base)
{
    LONG_PTR oldId = 0;
    if (FAILED(base->get_ObjectID(&oldId)))
        return CString();
    AcDbObjectId id;
    id.setFromOldId(oldId);
    return HandleTextOf(id);
}

// A missing alignment or a failed query gives a null id, which TagBoundary passes over.
AcDbObjectId IdOf(IAeccAlignment* alignment)
{
    LONG_PTR oldId = 0;
    AcDbObjectId id;
    if (alignment != nullptr && SUCCEEDED(alignment->get_ObjectID(&oldId)))
        id.setFromOldId(oldId);
    return id;
}

bool TaggedFor(AcDbObjectId id, const CString& baseHandle)
{
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
        return false;
    // An alignment without the tag reads as empty text and so does not match the handle of a base.
    const bool ours = TaggedAlignmentHandle(object) == baseHandle;
    object->close();
    return ours;
}

// A lane alignment of this base under the name, made when missing. A name
// that an unrelated alignment holds is not taken over: the lane alignment
// gets the first free name "name (2)", "name (3)", ...
IAeccAlignment* LaneAlignment(const CString& site, const CString& name, const CString& baseHandle,
                              const wchar_t* style, const wchar_t* labelSet, const wchar_t* layer)
{
    for (int attempt = 1; attempt < 1000; ++attempt) {
        CString candidate = name;
        if (attempt > 1)
            candidate.Format(L"%s (%d)", static_cast<const wchar_t*>(name), attempt);
        // Creation is tried first for every candidate name, and its result tells a fresh alignment
        // from one that was there before.
        const bool made = kelua_c3d_createAlignment(site, candidate, 0.0, style, labelSet, layer) == 1;
        IAeccAlignment* found = nullptr;
        if (kelua_c3d_getAlignmentPtr(site, candidate, &found) != 1 || found == nullptr) {
            // A lane alignment was made but cannot be fetched: stopping here avoids making another
            // one under the next name.
            if (made)
                return nullptr;
            continue;
        }
        // A fresh alignment carries no tag yet, since DrawLanes tags it later, so only one that
        // already existed is checked. The reference returned here passes to the caller, while a
        // rejected candidate is released.
        if (made || TaggedFor(IdOf(found), baseHandle))
            return found;
        found->Release();
    }
    return nullptr;
}

// The lane number rather than the side alone, so that the hatching can tell
// the outermost boundary of a side. A boundary that carries its tags and
// watcher already is not opened for write: each write tells the boundary's
// dependants once more that it changed.
void TagBoundary(AcDbObjectId id, int number, const CString& baseHandle, bool outermost)
{
    AcDbObject* boundary = nullptr;
    if (id.isNull() || acdbOpenAcDbObject(boundary, id, AcDb::kForRead) != Acad::eOk)
        return;
    const bool tagged = TaggedLaneNumber(boundary) == number && TaggedAlignmentHandle(boundary) == baseHandle;
    // Inner boundaries need no watcher and count as watched, so a missing one does not cause a
    // write.
    const bool watched = !outermost || WatchedByLaneHatch(boundary);
    if ((!tagged || !watched) && boundary->upgradeOpen() == Acad::eOk) {
        if (!tagged) {
            KeluaXdata xdata(boundary);
            xdata.SetValue(kLaneTag, number);
            xdata.SetValue(kAlignmentHandleTag, static_cast<const wchar_t*>(baseHandle));
            // Closed before the reactor is attached to the same object.
            xdata.Close();
        }
        if (!watched)
            AttachLaneHatchReactor(boundary);
    }
    boundary->close();
}

// What differs between the two passes of DrawLanes. The mark is the sign of the lane numbers, and
// previousBase is where the side starts in the list of previous ids: with 2 left lanes the first
// right lane is entry 2.
struct Side {
    const CStringArray* lanes;
    const CString* layer;
    int mark;
    LaneSide side;
    int previousBase;
};

}  // namespace

CString LaneAlignmentName(const CString& nameBase, const CString& laneName)
{
    return nameBase + L" - " + laneName;
}

int DrawLanes(IAeccAlignment* base, const TaxelArray* elements, double startStation, double direction,
              const CStringArray* leftLanes, const CStringArray* rightLanes, const TrazArray* widenings,
              CString leftLayer, CString rightLayer, const AcDbObjectIdArray* previous, const wchar_t* siteName,
              const wchar_t* nameBase, const wchar_t* style, const wchar_t* labelSet, bool hatch,
              int hatchColor, const wchar_t* hatchLayer)
{
    // This text is the tag of the boundaries, the key of the reactor switch and the handle the
    // hatch is drawn for, so all three have to use the same one.
    const CString baseHandle = BaseHandleText(base);
    const bool asAlignments = nameBase != nullptr && nameBase[0] != L'\0';
    const AxisQuery axis = AlignmentAxisQuery(base);
    AcGePoint3dArray points;
    AcGeDoubleArray bulges;
    int counter = 0;
    const int leftCount = static_cast<int>(leftLanes[0].GetSize());
    const Side sides[2] = {{leftLanes, &leftLayer, -1, LaneSide::Left, 0},
                           {rightLanes, &rightLayer, 1, LaneSide::Right, leftCount}};
    for (const Side& side : sides) {
        const int count = static_cast<int>(side.lanes[0].GetSize());
        for (int i = 0; i < count; ++i) {
            BuildLaneBoundary(side.side, i, axis, elements, startStation, direction, side.lanes, widenings,
                              &points, &bulges);
            ++counter;
            AcDbObjectId boundaryId;
            CComPtr<IAeccAlignment> lane;
            const int index = side.previousBase + i;
            if (previous != nullptr && index < previous->length())
                boundaryId = previous->at(index);
            AcDbEntity* entity = nullptr;
            // An existing object that opens is updated in place and keeps its kind, whatever
            // nameBase says. One that cannot be opened is treated like a missing one and drawn
            // anew.
            if (!boundaryId.isNull() && acdbOpenAcDbEntity(entity, boundaryId, AcDb::kForRead) == Acad::eOk) {
                const wchar_t* dxf = entity->isA()->dxfName();
                if (dxf != nullptr && CString(dxf) == L"AECC_ALIGNMENT") {
                    CivilConnection connection(false, true);
                    IDispatch* object = connection.ObjectOf(boundaryId);
                    // Assigning to p takes over the reference without adding one; lane releases it
                    // at the end of the pass. The reference held by object is separate and is
                    // released here.
                    lane.p = AsAlignment(object);
                    if (object != nullptr)
                        object->Release();
                } else if (entity->isA() == AcDbPolyline::desc()) {
                    if (entity->upgradeOpen() == Acad::eOk) {
                        RewritePolyline(static_cast<AcDbPolyline*>(entity), points, bulges);
                        entity->downgradeOpen();
                    }
                }
                // Closed before the lane alignment is changed below, because an object still open
                // for read cannot be opened for write elsewhere.
                entity->close();
            } else if (!asAlignments) {
                // The layer has to exist before the polyline is put on it.
                EnsureLayer(*side.layer, kBoundaryColor);
                boundaryId = AddModelSpacePolyline(&points, *side.layer, 255, &bulges);
            } else {
                CivilConnection connection;
                if (connection.Ok()) {
                    lane.p = LaneAlignment(siteName, LaneAlignmentName(nameBase, side.lanes[1][i]), baseHandle,
                                           style, labelSet, *side.layer);
                }
            }
            if (lane) {
                // The base's reactor must not rebuild while the lane alignment
                // changes; afterwards its own setting holds again.
                const int previousSwitch = ReadAlignmentReactorSwitch(baseHandle);
                WriteAlignmentReactorSwitch(baseHandle, 0);
                ReplaceAlignmentGeometry(lane, points, bulges);
                // A lane alignment made in this pass has no id yet, and the tagging needs one.
                boundaryId = IdOf(lane);
                WriteAlignmentReactorSwitch(baseHandle, previousSwitch);
                CComBSTR linetype;
                if (SUCCEEDED(lane->get_Linetype(&linetype)))
                    lane->put_Linetype(linetype);
            }
            // Left lanes get -1, -2 and so on, right lanes 1, 2 and so on. The last lane of a side
            // is its outermost and the one to be watched.
            TagBoundary(boundaryId, side.mark * (i + 1), baseHandle, i == count - 1);
        }
    }
    if (hatch)
        HatchLanes(baseHandle, hatchColor, hatchLayer);
    return counter;
}
