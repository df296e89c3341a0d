#pragma once
// Small readers of the host's pipe-network objects shared by the file types.

#include "civil/aecc_pipes.h"
#include "win/atlcom.h"
#include "win/combase.h"
#include "win/mfc.h"
#include "win/oleauto.h"

#include "acad/dbid.h"

#include <cmath>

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

// A structure's name as a file may hold it when the plain name is not found:
// padded with blanks to ten columns, then ".".
inline CString PaddedStructureName(const CString& name)
{
    CString padded = name;
    while (padded.GetLength() < 10)
        padded += L' ';
    padded += L'.';
    return padded;
}

inline bool PositionOf(IAeccStructure* structure, double& x, double& y, double* z)
{
    CComPtr<IAeccPoint3d> point;
    if (!structure || FAILED(structure->get_Position(&point)) || !point || FAILED(point->get_X(&x)) ||
        FAILED(point->get_Y(&y)))
        return false;
    return !z || SUCCEEDED(point->get_Z(z));
}

// The pipe's inner height in metres, 0 when unreadable: a circle's is its
// diameter, whatever height its size may also carry.
inline double InnerHeightOf(IAeccPipe* pipe)
{
    long shape = 0;
    double height = 0.0, width = 0.0;
    if (!pipe)
        return 0.0;
    const bool circle = SUCCEEDED(pipe->get_CrossSectionalShape(&shape)) && shape == 2;
    if ((circle || FAILED(pipe->get_InnerHeight(&height)) || height <= 0.0) &&
        SUCCEEDED(pipe->get_InnerDiameterOrWidth(&width)))
        height = width;
    return height > 0.0 ? height : 0.0;
}

// A pipe is placed on its centre line from the file's inverts and a height
// of placedHeight metres; the part the catalog gave it may be higher or
// lower, so it is moved until its inverts are the file's again.
inline void KeepInverts(IAeccPipe* pipe, double placedHeight)
{
    const double shift = 0.5 * (InnerHeightOf(pipe) - placedHeight);
    if (pipe && std::fabs(shift) > 1e-9)
        pipe->Move(PointVariant(0.0, 0.0, 0.0), PointVariant(0.0, 0.0, shift));
}


}  // namespace isybau
