#pragma once
// Walking the civil automation's collections by index (a 32-bit integer
// variant per item), the texts and ids of its objects, and the alignment
// lookup the three collectors share.

#include "acad/dbid.h"
#include "civil/aecc_interfaces.h"
#include "com_walk.h"
#include "entity_access.h"
#include "win/atlcom.h"
#include "win/mfc.h"
#include "win/oleauto.h"

#include <string>
#include <vector>

namespace report {

using comwalk::ForEachItem;
using comwalk::IndexVariant;

// The text of a BSTR getter as the CString the report records hold; empty
// when the call fails.
template <class Object, class Owner>
CString TextOf(Object* object, HRESULT (Owner::*getter)(BSTR*))
{
    const std::wstring text = comwalk::TextOf(object, getter);
    return CString(text.c_str(), static_cast<int>(text.size()));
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

// The first alignment of that name (case-sensitive): among the siteless ones
// when IsSitelessName(site), else in the first site of that name. A counted
// reference in out, or false.
bool FindAlignment(IAeccDocument* document, IAeccDatabase* database, const wchar_t* site,
                   const wchar_t* alignment, IAeccAlignment** out);

}  // namespace report
