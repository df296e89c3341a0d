/*
 * Hands the entity's plan polyline to the caller, who then owns it.
 */
#include "edge_polylines.h"

#include "plan_polyline.h"

bool EntityToPolylines(AcDbEntity* entity, AcDbPolyline** result)
{
    if (result == nullptr)
        return false;
    *result = PlanPolylineOf(entity).release();
    return *result != nullptr;
}
