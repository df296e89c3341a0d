#pragma once

// Curve entities seen as shared curve geometry: the geometry in the plane coordinates of the
// entity (its normal's frame) and the way back to the world.

#include "acad/dbcurve.h"
#include "acad/gecurve.h"

#include <memory>

namespace vantor::curves {

struct View {
    geom::Curve curve;      // plane coordinates
    AcGeMatrix3d toWorld;   // plane to world
    AcGeMatrix3d toPlane;   // world to plane
    AcGeVector3d normal;    // the plane's normal in the world
    bool planeBound = true; // arcs or bulges tie the geometry to its plane

    AcGePoint3d world(const AcGePoint3d& p) const { return toWorld * p; }
    AcGeVector3d world(const AcGeVector3d& v) const { return toWorld * v; }
    AcGePoint3d plane(const AcGePoint3d& p) const { return toPlane * p; }
};

using ViewPtr = std::shared_ptr<const View>;

// The geometry of a line, arc, circle or polyline of any kind; nullopt for other entities or
// empty polylines. With a normal, straight geometry is seen in that plane's frame; plane-bound
// geometry only when the normal is its own.
ViewPtr viewOf(const AcDbEntity* entity, const AcGeVector3d* normal = nullptr);

// The geometry seen along normal, in that plane's frame: straight geometry as viewOf gives it,
// plane-bound geometry whose plane is parallel to it (within what counts as level) from either
// side. Null where arcs lie in a plane slanted to it (seen along it they are ellipses).
ViewPtr viewAlong(const AcDbEntity* entity, const AcGeVector3d& normal);

// A new entity (outside any database) of the curve's kind, placed through frame, with the
// layer, colour and linetype of like.
AcDbCurve* makeEntity(const geom::Curve& curve, const View& frame, const AcDbEntity* like);

// Writes curve (in frame's plane coordinates, of the entity's own kind) into the entity.
Acad::ErrorStatus assign(AcDbCurve* entity, const geom::Curve& curve, const View& frame);

// The entity moved, turned, mirrored or scaled.
Acad::ErrorStatus transformEntity(AcDbCurve* entity, const AcGeMatrix3d& xform);

// Reversed direction, where the kind allows it.
Acad::ErrorStatus reverseEntity(AcDbCurve* entity);

}  // namespace vantor::curves
