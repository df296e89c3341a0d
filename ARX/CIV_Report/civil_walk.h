#pragma once
// Walking the civil automation's collections by index (a 32-bit integer
// variant per item), the texts and ids of its objects, and the alignment
// lookup the three collectors share.

#include "acad/dbid.h"
#include "civil/aecc_interfaces.h"
#include "win/atlcom.h"
#include "win/mfc.h"
#include "win/oleauto.h"

#include <vector>

namespace report {

inline VARIANT IndexVariant(long index)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

// visit(item) for every item that the collection hands out, in index order;
// visit answers false to stop.
template <class Item, class Collection, class Visit>
void ForEachItem(Collection* collection, Visit visit)
{
    long count = 0;
    if (collection == nullptr || FAILED(collection->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        CComPtr<Item> item;
        if (FAILED(collection->Item(IndexVariant(i), &item)) || !item)
            continue;
        if (!visit(static_cast<Item*>(item)))
            return;
    }
}

// The text of a BSTR getter; empty when the call fails.
template <class Object, class Owner>
CString TextOf(Object* object, HRESULT (Owner::*getter)(BSTR*))
{
    BSTR text = nullptr;
    if (object == nullptr || FAILED((object->*getter)(&text)))
        return CString();
    CString result(text != nullptr ? text : L"", static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return result;
}

inline AcDbObjectId ObjectIdOf(IAcadObject* object)
{
    LONG_PTR old = 0;
    AcDbObjectId id;
    if (object != nullptr && SUCCEEDED(object->get_ObjectID(&old)))
        id.setFromOldId(old);
    return id;
}

// The values of a VARIANT holding a one-dimensional array of doubles or
// 32-bit integers (directly or by reference), with its bounds; false for
// anything else.
bool ArrayValues(const VARIANT& value, std::vector<double>& out, LONG* lower = nullptr,
                 LONG* upper = nullptr);

// The handle of the object as hexadecimal text, read from the drawing;
// empty when it cannot be opened.
CString EntityHandleText(AcDbObjectId id);

// The first alignment of that name (case-sensitive): among the siteless ones
// when IsSitelessName(site), else in the first site of that name. A counted
// reference in out, or false.
bool FindAlignment(IAeccDocument* document, IAeccDatabase* database, const wchar_t* site,
                   const wchar_t* alignment, IAeccAlignment** out);

}  // namespace report
