// Finding the item a collection's Item(index) names: an integer VARIANT
// (0-based), or a text VARIANT with the item's name.
#pragma once

#include "civil/com_object.h"

#include "acad/dbid.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

// False when index is no integer or lies outside [0, n).
inline bool itemIndex(const VARIANT& index, size_t n, size_t& at)
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)) || number.lVal < 0 ||
        static_cast<size_t>(number.lVal) >= n)
        return false;
    at = static_cast<size_t>(number.lVal);
    return true;
}

// nameOf(id) gives an item's name; E_INVALIDARG when nothing matches.
template <class NameOf>
HRESULT findItem(const std::vector<AcDbObjectId>& items, const VARIANT& index, NameOf&& nameOf,
                 AcDbObjectId& found)
{
    if (index.vt == VT_BSTR) {
        const std::wstring name = textOf(index.bstrVal);
        for (AcDbObjectId id : items)
            if (nameOf(id) == name) {
                found = id;
                return S_OK;
            }
        return E_INVALIDARG;
    }
    size_t at = 0;
    if (!itemIndex(index, items.size(), at))
        return E_INVALIDARG;
    found = items[at];
    return S_OK;
}

} // namespace vantor::civil::detail
