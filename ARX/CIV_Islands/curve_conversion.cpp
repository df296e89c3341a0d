/*
 * Passes ownership of PlanPolylineOf's result on as a raw pointer.
 */
#include "curve_conversion.h"

#include "plan_polyline.h"

bool EntityToPolyline(AcDbEntity* entity, AcDbPolyline*& polyline)
{
    polyline = PlanPolylineOf(entity).release();
    return polyline != nullptr;
}
