// The rename rule the civil drawing functions share.
#pragma once

#include "civil/object_view.h"

#include <string>

namespace vantor::civil::detail {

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
