// Finding the item a collection's Item(index) names: an integer VARIANT
// (0-based), or a text VARIANT with the item's name.
#pragma once

#include "variant_arguments.h"

#include "civil/com_object.h"
#include "civil/object_view.h"

#include "acad/dbid.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

// False when index is no integer or lies outside [0, n).
inline bool itemIndex(const VARIANT& index, size_t n, size_t& at)
{
    long position = 0;
    if (!indexOf(index, static_cast<long>(n), position))
        return false;
    at = static_cast<size_t>(position);
    return true;
}

// Position named by an index VARIANT (also one passed by reference): an
// integer, or a name that nameAt(i) gives (first match, exact). -1 when out
// of range or not found.
template <class NameAt>
int itemPosition(const VARIANT& given, size_t count, NameAt&& nameAt)
{
    const VARIANT* v = &given;
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    const VARIANT& index = *v;
    if (index.vt == VT_BSTR) {
        const std::wstring name = textOf(index.bstrVal);
        for (size_t i = 0; i < count; ++i)
            if (nameAt(i) == name)
                return static_cast<int>(i);
        return -1;
    }
    size_t at = 0;
    return itemIndex(index, count, at) ? static_cast<int>(at) : -1;
}

// The name of an object of class T, read under a read open (empty when it
// cannot be opened).
template <class T>
std::wstring nameOf(AcDbObjectId id)
{
    OpenedObject<T> object(id, AcDb::kForRead);
    return object ? object->name() : std::wstring();
}

// The name of an object of class T as it is, also while another caller has it
// open (collections listed from model space see their items that way).
template <class T>
std::wstring nameAsIs(AcDbObjectId id)
{
    const T* object = id.isValid() ? T::cast(id.stub()->object) : nullptr;
    return object ? object->name() : std::wstring();
}

// The item of a list of ids; nameOf(id) gives an item's name. E_INVALIDARG
// when nothing matches.
template <class NameOf>
HRESULT findItem(const std::vector<AcDbObjectId>& items, const VARIANT& index, NameOf&& nameOf,
                 AcDbObjectId& found)
{
    const int at = itemPosition(index, items.size(), [&](size_t i) { return nameOf(items[i]); });
    if (at < 0)
        return E_INVALIDARG;
    found = items[static_cast<size_t>(at)];
    return S_OK;
}

} // namespace vantor::civil::detail
