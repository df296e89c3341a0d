// The body of a database object's setter: write access checked, the undo
// record and the modified notification set up, then the change.
#pragma once

#include "acad/dbobject.h"
#include "acad/graphics_change.h"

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

// The same for a value the object stores but does not show (a design speed):
// reactors that rebuild from the object's geometry are not asked to.
template <class F>
Acad::ErrorStatus changeStoredValue(AcDbObject* object, F&& f)
{
    if (!object->writeAllowed())
        return Acad::eNotOpenForWrite;
    acdbAssertStoredValueWrite(object);
    f();
    return Acad::eOk;
}

} // namespace vantor::civil::detail
