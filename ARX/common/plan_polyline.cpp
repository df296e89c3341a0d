/*
 * Copies a picked curve into a new lightweight polyline that the caller owns. PlanPolylineOf sends
 * alignments and feature lines through ThroughCivil, which holds the civil connection while one
 * reader copies x, y and bulge, and leaves other entities to PlanPolylineOfDrawing. Failure at any
 * stage gives null.
 */
#include "plan_polyline.h"

#include <cwchar>

#include "acad/rxobject.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_object.h"
#include "entity_access.h"
#include "win/atlcom.h"

namespace {

using Owned = std::unique_ptr<AcDbPolyline>;

void Add(AcDbPolyline& polyline, double x, double y, double bulge)
{
    polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(x, y), bulge, -1.0, -1.0);
}

// The civil object of a drawing entity through the connection's document;
// the connection is given back on every path.
template <class Interface, class Read>
Owned ThroughCivil(const AcDbEntity& entity, Read read)
{
    IAeccDocument* document = nullptr;
    // Only a return of 1 is paired with the release below, so this early return has nothing to
    // give back.
    if (kelua_c3d_getAeccObject(&document, nullptr) != 1)
        return nullptr;
    Owned result;
    CComPtr<IDispatch> object;
    if (document != nullptr && SUCCEEDED(document->ObjectIdToObject(entity.objectId().asOldId(), &object)) &&
        object) {
        CComPtr<Interface> civil;
        if (SUCCEEDED(object->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&civil))) && civil)
            result = read(*civil);
    }
    kelua_c3d_releaseAeccObject();
    return result;
}

Owned FromAlignment(IAeccAlignment& alignment)
{
    CComPtr<IAcadLWPolyline> traced;
    if (FAILED(alignment.GetPolyline(&traced)) || !traced)
        return nullptr;
    auto out = std::make_unique<AcDbPolyline>();
    VARIANT coordinates;
    VariantInit(&coordinates);
    if (SUCCEEDED(traced->get_Coordinates(&coordinates)) && (coordinates.vt & VT_ARRAY) &&
        coordinates.parray != nullptr) {
        // These start values make size 0, so nothing is read if the bounds cannot be had.
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(coordinates.parray, 1, &lower);
        SafeArrayGetUBound(coordinates.parray, 1, &upper);
        const LONG size = upper - lower + 1;
        double* values = nullptr;
        if (size >= 2 && SUCCEEDED(SafeArrayAccessData(coordinates.parray, reinterpret_cast<void**>(&values)))) {
            // The array holds x, y pairs: size 6 gives vertices 0 to 2, and an odd last value is
            // left out because its partner would lie past the end.
            for (LONG i = 0; 2 * i + 1 < size; ++i) {
                // Reset for each vertex, so that a bulge that cannot be read gives a straight
                // segment and not the arc of the vertex before.
                double bulge = 0.0;
                traced->GetBulge(i, &bulge);
                Add(*out, values[2 * i], values[2 * i + 1], bulge);
            }
            // The access lock has to go before VariantClear, which cannot free a locked array.
            SafeArrayUnaccessData(coordinates.parray);
        }
    }
    VariantClear(&coordinates);
    // The trace was added to the drawing only to be read here.
    traced->Delete();
    // Tested only after the cleanup, so that a trace without readable coordinates is deleted from
    // the drawing too.
    if (out->numVerts() == 0)
        return nullptr;
    return out;
}

Owned FromFeatureLine(IAeccFeatureLine& featureLine)
{
    AcGePoint3dArray points;
    AcArray<double> bulges;
    kelua_c3d_getflineptsp(&featureLine, &points, &bulges);
    if (points.isEmpty())
        return nullptr;
    auto out = std::make_unique<AcDbPolyline>();
    // Heights are dropped, and points beyond the end of bulges start straight segments.
    for (int i = 0; i < points.length(); ++i)
        Add(*out, points[i].x, points[i].y, i < bulges.length() ? bulges[i] : 0.0);
    return out;
}

}  // namespace

std::unique_ptr<AcDbPolyline> PlanPolylineOf(const AcDbEntity* entity)
{
    if (entity == nullptr)
        return nullptr;
    if (HasDxfName(entity, L"AECC_ALIGNMENT"))
        return ThroughCivil<IAeccAlignment>(*entity, FromAlignment);
    if (HasDxfName(entity, L"AECC_FEATURE_LINE"))
        return ThroughCivil<IAeccFeatureLine>(*entity, FromFeatureLine);
    return PlanPolylineOfDrawing(entity);
}
