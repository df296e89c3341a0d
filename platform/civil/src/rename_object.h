// The rename and name-in-use rules the civil drawing functions share.
#pragma once

#include "civil/object_view.h"

#include <functional>
#include <string>
#include <vector>

namespace vantor::civil::detail {

// Whether an object of class T among ids, other than except, bears name as
// same compares names (exactly unless given). An object that cannot be
// opened for read is passed over.
template <class T, class Same = std::equal_to<std::wstring>>
bool nameInUse(const std::vector<AcDbObjectId>& ids, const std::wstring& name, AcDbObjectId except,
               Same same = {})
{
    for (AcDbObjectId id : ids) {
        if (id == except)
            continue;
        OpenedObject<T> object(id, AcDb::kForRead);
        if (object && same(object->name(), name))
            return true;
    }
    return false;
}

// Renames an object of class T: its own name again is no change; an empty
// name, or one that inUse(object) reports taken, is refused.
template <class T, class InUse>
Acad::ErrorStatus renameObject(AcDbObjectId id, const std::wstring& name, InUse&& inUse)
{
    OpenedObject<T> object(id, AcDb::kForWrite);
    if (!object)
        return object.status();
    if (object->name() == name)
        return Acad::eOk;
    if (name.empty())
        return Acad::eInvalidInput;
    if (inUse(static_cast<const T&>(*object)))
        return Acad::eDuplicateRecordName;
    return object->setName(name);
}

} // namespace vantor::civil::detail
