#pragma once
// What kind of change an object's persistent reactors are told of: one that
// may alter what the object shows, or one only of what it stores besides
// (extended data, persistent reactors, extension dictionary, a value it keeps
// but does not show, such as an alignment's design speed). Reactors that
// rebuild from an object's geometry need not run for the latter.

#include "acad/dbobject.h"

// True while the object's modified notification is sent (or it is open for
// write) when a change of the open may alter what it shows.
bool acdbIsModifiedGraphics(const AcDbObject* obj);

// assertWriteEnabled for a change of a value the object stores but does not
// show: acdbIsModifiedGraphics stays as the open's other changes made it.
void acdbAssertStoredValueWrite(AcDbObject* obj, bool autoUndo = true);
