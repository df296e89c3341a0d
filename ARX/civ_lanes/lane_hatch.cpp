/*
 * Fills the area between the outermost lane boundaries with a solid hatch. The tags tell which
 * boundaries belong to the alignment and which lie furthest out; a side without one is replaced by
 * the alignment's own geometry. The outline runs forward along the left side and back along the
 * right one, with each point's bulge carried in z until points and bulges are split for the hatch
 * loop. The new hatch gets tags of its own, by which it can be found again.
 */
#include "lane_hatch.h"

#include "KeluaXdata.h"
#include "acad/dbhatch.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/gepnt2d.h"
#include "civ_lib.h"
#include "checked_format.h"
#include "civil_connection.h"
#include "drawing_helpers.h"
#include "lane_entities.h"
#include "lane_table.h"
#include "lanes_msg.h"
#include "model_space.h"
#include "plan_polyline.h"
#include "win/atlcom.h"

namespace {

constexpr int kNotInPlanMessage = 10149;
constexpr const wchar_t* kNotInPlanDefault =
    L"\nLane boundary %s is not in plan (its arcs lie in a slanted plane); the lanes are not hatched.\n";

// A boundary turned out of the plan would drop out of the outline and leave a
// hatch of one side only: it is named instead.
bool RefusedAsNotInPlan(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    // A null id stands for a side without a boundary, which is no reason to refuse.
    if (id.isNull() || acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return false;
    const bool refused = PlanPolylineRefusedAsNotInPlan(entity);
    entity->close();
    if (refused)
        acutPrintf(CheckedFormat(GetMsg('D', kNotInPlanMessage), kNotInPlanDefault), HandleTextOf(id).GetString());
    return refused;
}

// The geometry of an alignment as points with the bulge in z; empty when it
// cannot be read.
AcGePoint3dArray AlignmentBulgePoints(AcDbObjectId id)
{
    AcGePoint3dArray points;
    CivilConnection connection(false, true);
    if (!connection.Ok())
        return points;
    IDispatch* object = connection.ObjectOf(id);
    if (IAeccAlignment* alignment = AsAlignment(object)) {
        CPtrArray elements;
        kelua_c3d_gethelemp(alignment, nullptr, &elements, &points);
        // Only the points are wanted here; the elements delivered along with them belong to this
        // function and are deleted.
        for (int i = 0; i < elements.GetSize(); ++i)
            delete static_cast<taxel*>(elements[i]);
        alignment->Release();
    }
    if (object != nullptr)
        object->Release();
    return points;
}

// A boundary's vertices with the bulge in z, in its own order.
AcGePoint3dArray BoundaryBulgePoints(AcDbObjectId id)
{
    AcGePoint3dArray points;
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return points;
    const wchar_t* dxf = entity->isA()->dxfName();
    if (entity->isA() == AcDbPolyline::desc()) {
        // Where it stands in the plan, should a mirror have turned its plane over.
        const std::unique_ptr<AcDbPolyline> polyline = PlanPolylineOf(entity);
        entity->close();
        if (polyline)
            for (const AcDbPolyline::Vertex& v : polyline->vertexData())
                points.append(AcGePoint3d(v.x, v.y, v.bulge));
    } else if (dxf != nullptr && CString(dxf) == L"AECC_ALIGNMENT") {
        entity->close();
        points = AlignmentBulgePoints(id);
    } else {
        entity->close();
    }
    return points;
}

// Backwards: each vertex takes the negated bulge of the segment that ends at it.
void AppendReversed(const AcGePoint3dArray& side, AcGePoint3dArray& outline)
{
    const int n = side.length();
    // A segment's bulge sits on its first vertex, and reversing the segment turns the sign. Bulges
    // 0.2, 0.5, 0 on three vertices come out as -0.5, -0.2, 0, last vertex first. The last
    // vertex's own bulge goes to the end of the run, where it shapes the closing link.
    for (int k = n - 1; k >= 0; --k) {
        const double bulge = k > 0 ? side[k - 1].z : side[n - 1].z;
        outline.append(AcGePoint3d(side[k].x, side[k].y, -bulge));
    }
}

}  // namespace

int HatchLanes(const wchar_t* alignmentHandle, int colorIndex, const wchar_t* layer)
{
    const CString handle(alignmentHandle);
    AcDbObjectId left;
    AcDbObjectId right;
    int smallest = 0;
    int greatest = 0;
    // Numbers -1, -2, 1 and 3 make -2 the left and 3 the right boundary. An object numbered 0 is
    // taken for neither side, and of equal numbers the first one selected stays.
    for (const AcDbObjectId& id : SelectTagged(kLaneTag)) {
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (TaggedAlignmentHandle(object) == handle) {
            const int number = TaggedLaneNumber(object);
            if (number < smallest) {
                smallest = number;
                left = id;
            } else if (number > greatest) {
                greatest = number;
                right = id;
            }
        }
        object->close();
    }
    if (left.isNull() && right.isNull())
        return 0;
    if (RefusedAsNotInPlan(left) || RefusedAsNotInPlan(right))
        return 0;
    AcGePoint3dArray axis;
    // The alignment is read through the civil connection only when a side has no boundary.
    if (left.isNull() || right.isNull())
        axis = AlignmentBulgePoints(ObjectIdOfHandle(handle));
    AcGePoint3dArray outline;
    outline.append(left.isNull() ? axis : BoundaryBulgePoints(left));
    AppendReversed(right.isNull() ? axis : BoundaryBulgePoints(right), outline);
    if (outline.isEmpty())
        return 0;
    // The first vertex is repeated to close the loop, so 3 left and 4 right vertices make an
    // outline of 8.
    outline.append(outline[0]);

    AcGePoint2dArray vertices;
    AcGeDoubleArray bulges;
    for (int i = 0; i < outline.length(); ++i) {
        vertices.append(AcGePoint2d(outline[i].x, outline[i].y));
        bulges.append(outline[i].z);
    }
    if (EnsureLayer(layer, colorIndex) > 0)
        colorIndex = -1;
    // Owned here until the database takes it; from then on it is closed, not deleted.
    auto* hatch = new AcDbHatch;
    hatch->setNormal(AcGeVector3d(0, 0, 1));
    hatch->setElevation(0.0);
    hatch->setAssociative(false);
    hatch->setPattern(AcDbHatch::kPreDefined, L"SOLID");
    hatch->setHatchStyle(AcDbHatch::kNormal);
    hatch->setLayer(layer);
    if (colorIndex >= 0)
        hatch->setColorIndex(static_cast<Adesk::UInt16>(colorIndex));
    hatch->appendLoop(AcDbHatch::kDefault, vertices, bulges);
    hatch->evaluateHatch();
    AcDbObjectId hatchId;
    if (AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), hatch, hatchId) != Acad::eOk) {
        delete hatch;
        return outline.length();
    }
    {
        // The block ends the extended-data object before the hatch is closed.
        KeluaXdata xdata(hatch);
        xdata.SetValue(kLaneHatchTag, 0);
        xdata.SetValue(kAlignmentHandleTag, alignmentHandle);
    }
    hatch->close();
    SendEntityToBack(hatchId);
    return outline.length();
}
