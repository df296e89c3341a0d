#pragma once
// Small readers of the host's pipe-network objects shared by the file types.

#include "civil/aecc_pipes.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/mfc.h"
#include "win/oleauto.h"

#include "acad/dbid.h"

namespace isybau {

inline CComVariant Index(long i) { return CComVariant(i); }

inline CComVariant PointVariant(double x, double y, double z)
{
    CComVariant value;
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    double* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    data[0] = x;
    data[1] = y;
    data[2] = z;
    SafeArrayUnaccessData(array);
    value.vt = VT_ARRAY | VT_R8;
    value.parray = array;
    return value;
}

inline AcDbObjectId IdOf(LONG_PTR oldId)
{
    AcDbObjectId id;
    id.setFromOldId(oldId);
    return id;
}

template <class Part>
inline LONG_PTR ObjectIdOf(Part* part)
{
    LONG_PTR id = 0;
    return part && SUCCEEDED(part->get_ObjectID(&id)) ? id : 0;
}

template <class Part>
inline bool NameOf(Part* part, CString& name)
{
    CComBSTR text;
    if (!part || FAILED(part->get_Name(&text)))
        return false;
    name = text.m_str ? text.m_str : L"";
    return true;
}

inline bool PositionOf(IAeccStructure* structure, double& x, double& y, double* z)
{
    CComPtr<IAeccPoint3d> point;
    if (!structure || FAILED(structure->get_Position(&point)) || !point || FAILED(point->get_X(&x)) ||
        FAILED(point->get_Y(&y)))
        return false;
    return !z || SUCCEEDED(point->get_Z(z));
}


}  // namespace isybau
