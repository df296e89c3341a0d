#include "acad/db2dpolyline.h"
#include "acad/dbpolyline.h"
#include "acad/world_curve.h"
#include "plan_polyline.h"

// The host's one reading of a user's curve, so that a kind it knows (a
// spline-fit polyline's frame vertices left out, a plane level within the
// round-off of rotations) is read alike by every plug-in and by the host's
// own commands.
std::unique_ptr<AcDbPolyline> PlanPolylineOfDrawing(const AcDbEntity* entity)
{
    const std::optional<vantor::curves::WorldPath> path = vantor::curves::worldPathOf(entity);
    if (!path)
        return nullptr;
    auto out = std::make_unique<AcDbPolyline>(static_cast<unsigned int>(path->vertices.size()));
    for (const vantor::curves::WorldVertex& v : path->vertices)
        out->addVertexAt(out->numVerts(), AcGePoint2d(v.point.x, v.point.y), v.bulge, -1.0, -1.0);
    // A polyline drawn in a level plane keeps that plane's height; lines,
    // arcs, 3D polylines and slanted planes give a plan at height 0.
    const auto* lw = AcDbPolyline::cast(entity);
    const auto* old = AcDb2dPolyline::cast(entity);
    if ((lw && vantor::curves::isLevelNormal(lw->normal())) || (old && vantor::curves::isLevelNormal(old->normal())))
        out->setElevation(path->vertices.front().point.z);
    out->setClosed(path->closed);
    return out;
}

bool PlanPolylineRefusedAsNotInPlan(const AcDbEntity* entity)
{
    return vantor::curves::isNotInPlan(entity);
}

Acad::ErrorStatus PlanCrossings(const AcDbEntity* a, const AcDbEntity* b, AcDb::Intersect mode,
                                AcGePoint3dArray& points)
{
    return vantor::curves::intersectInPlan(a, b, mode, points);
}
