// The body of a database object's setter: write access checked, the undo
// record and the modified notification set up, then the change.
#pragma once

#include "acad/dbobject.h"

namespace vantor::civil::detail {

template <class F>
Acad::ErrorStatus changeObject(AcDbObject* object, F&& f)
{
    if (!object->writeAllowed())
        return Acad::eNotOpenForWrite;
    object->assertWriteEnabled();
    f();
    return Acad::eOk;
}

} // namespace vantor::civil::detail
