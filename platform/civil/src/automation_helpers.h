// Helpers of the automation views of profiles, profile views, feature lines
// and styles.
#pragma once

#include "variant_points.h"

#include "civil/object_view.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

// Position named by a collection's index VARIANT: an integer, or a name that
// nameAt(i) gives (first match). -1 when out of range or not found.
template <class NameAt>
int itemIndex(const VARIANT& index, size_t count, NameAt&& nameAt)
{
    if (index.vt == VT_BSTR) {
        const std::wstring name = textOf(index.bstrVal);
        for (size_t i = 0; i < count; ++i)
            if (nameAt(i) == name)
                return static_cast<int>(i);
        return -1;
    }
    long at = -1;
    return indexOf(index, static_cast<long>(count), at) ? static_cast<int>(at) : -1;
}

inline HRESULT countOut(size_t n, long* count) { return valueOut(static_cast<long>(n), count); }

// Refusals of the database layer as automation results.
inline HRESULT resultOf(Acad::ErrorStatus es)
{
    switch (es) {
    case Acad::eOk: return S_OK;
    case Acad::eInvalidInput:
    case Acad::eDuplicateKey:
    case Acad::eKeyNotFound: return E_INVALIDARG;
    default: return E_FAIL;
    }
}

// Owners of collections (alignments, sites) answer E_OBJECT_ERASED once gone.
inline HRESULT ownerAlive(AcDbObjectId owner)
{
    OpenedObject<AcDbObject> object(owner, AcDb::kForRead);
    return object ? S_OK : hresultOfOpen(object.status());
}

// Three doubles from a VARIANT array (any lower bound; at least three numbers).
bool pointFromVariant(const VARIANT& value, double xyz[3]);
// A one-dimensional VT_R8 array VARIANT.
HRESULT doublesOut(const std::vector<double>& values, VARIANT* out);

} // namespace vantor::civil::detail
