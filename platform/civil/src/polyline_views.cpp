// Lightweight polylines as automation objects (the alignment's polyline form,
// ObjectIdToObject of a polyline).
#include "automation_objects.h"

#include "civil/object_view.h"

#include "acad/dbpolyline.h"

namespace vantor::civil::detail {

namespace {

// The getters share one pattern: refuse a null out pointer, then open the polyline for reading
// through read, whose callback supplies the HRESULT.
class LWPolyline final : public AcadEntityView<IAcadLWPolyline> {
public:
    using AcadEntityView::AcadEntityView;

    // Returns one flat array of doubles, x before y for each vertex: three vertices give six
    // elements, with vertex 2 at indices 4 and 5. The caller owns the array and frees it with
    // VariantClear.
    HRESULT get_Coordinates(VARIANT* coordinates) override
    {
        if (!coordinates)
            return E_POINTER;
        // Emptied first, so that the caller holds a valid VARIANT even when the polyline cannot be
        // read.
        VariantInit(coordinates);
        return read<AcDbPolyline>([&](const AcDbPolyline& p) {
            SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 2 * p.numVerts());
            if (!array)
                return E_OUTOFMEMORY;
            for (unsigned i = 0; i < p.numVerts(); ++i) {
                AcGePoint2d at;
                p.getPointAt(i, at);
                LONG index = static_cast<LONG>(2 * i);
                SafeArrayPutElement(array, &index, &at.x);
                ++index;
                SafeArrayPutElement(array, &index, &at.y);
            }
            coordinates->vt = VT_ARRAY | VT_R8;
            coordinates->parray = array;
            return S_OK;
        });
    }
    HRESULT get_Elevation(double* elevation) override
    {
        if (!elevation)
            return E_POINTER;
        return read<AcDbPolyline>([&](const AcDbPolyline& p) { return valueOut(p.elevation(), elevation); });
    }
    HRESULT GetBulge(long index, double* bulge) override
    {
        if (!bulge)
            return E_POINTER;
        return read<AcDbPolyline>([&](const AcDbPolyline& p) {
            // Valid indices run from 0 to the vertex count less one; others are refused before
            // getBulgeAt is called.
            if (index < 0 || static_cast<unsigned>(index) >= p.numVerts())
                return E_INVALIDARG;
            return p.getBulgeAt(static_cast<unsigned>(index), *bulge) == Acad::eOk ? S_OK : E_FAIL;
        });
    }
};

// Gives the typed constructor the IDispatch signature that registration needs.
IDispatch* polylineView(AcDbObjectId id)
{
    return newLWPolyline(id);
}

} // namespace

IAcadLWPolyline* newLWPolyline(AcDbObjectId polyline)
{
    return new LWPolyline(polyline);
}

void registerPolylineViews()
{
    registerObjectView(L"AcDbPolyline", &polylineView);
}

} // namespace vantor::civil::detail
