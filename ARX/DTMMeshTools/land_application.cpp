/*
 * Reaches the land application and its objects through COM and looks up a colour in a surface's
 * elevation ranges. TinSurfaceOf goes through GetLandApplication on each call, with nothing
 * cached; a failed step there ends in a null pointer rather than an error code.
 */
#include "land_application.h"

#include "civil/aecc_ids.h"
#include "civil/aecc_surfaces.h"
#include "win/combase.h"

CComPtr<IAeccApplication> GetLandApplication()
{
    CComPtr<IAeccApplication> land;
    CLSID clsid;
    CComPtr<IUnknown> running;
    // GetActiveObject attaches to a running host and never starts one.
    if (FAILED(CLSIDFromProgID(vantor::civil::kAcadProgIds[0], &clsid)) ||
        FAILED(GetActiveObject(clsid, nullptr, &running)) || !running)
        return land;
    CComPtr<IAcadApplication> acad;
    if (FAILED(running->QueryInterface(vantor::civil::IID_IAcadApplication, reinterpret_cast<void**>(&acad))) ||
        !acad)
        return land;
    CComPtr<IDispatch> object;
    if (SUCCEEDED(acad->GetInterfaceObject(CComBSTR(vantor::civil::kLandApplicationProgId), &object)) && object)
        object->QueryInterface(vantor::civil::IID_IAeccApplication, reinterpret_cast<void**>(&land));
    return land;
}

CComPtr<IAeccTinSurface> TinSurfaceOf(AcDbObjectId id)
{
    CComPtr<IAeccTinSurface> surface;
    CComPtr<IAeccApplication> land = GetLandApplication();
    CComPtr<IAeccDocument> document;
    if (!land || FAILED(land->get_ActiveDocument(&document)) || !document)
        return surface;
    CComPtr<IDispatch> object;
    // The QueryInterface is the type test: an object of another kind leaves surface null.
    if (SUCCEEDED(document->ObjectIdToObject(static_cast<LONG_PTR>(id.asOldId()), &object)) && object)
        object->QueryInterface(__uuidof(IAeccTinSurface), reinterpret_cast<void**>(&surface));
    return surface;
}

long RangeColorForElevation(double z, IAeccSurfaceElevationRanges* ranges)
{
    long count = 0;
    if (!ranges || FAILED(ranges->get_Count(&count)))
        return 256;
    for (long i = 0; i < count; ++i) {
        CComPtr<IAeccSurfaceElevationRange> range;
        if (FAILED(ranges->Item(i, &range)) || !range)
            continue;
        // If both limits fail to read they stay 0 and the range holds no z. With ranges 10 to 20
        // and 20 to 30, z = 20 takes the first one's colour and z = 10 takes neither.
        double minimum = 0, maximum = 0;
        long color = 256;
        range->get_MinimumElevation(&minimum);
        range->get_MaximumElevation(&maximum);
        range->get_Color(&color);
        if (minimum < z && z <= maximum)
            return color;
    }
    return 256;
}
