#pragma once
// The islands' helpers around the working drawing: handles as text, entities
// appended to model space, layers, handle lists and their erasure, and the
// outline polyline from bulge points. Results only; nothing is shown.

#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "win/mfc.h"

// Upper-case hexadecimal text of the object's or the handle's value.
CString GetHandleString(AcDbObjectId id);
CString HandleToString(const AcDbHandle& handle);

// Appends the entity (not in a drawing) to model space and closes it: true
// with id set. On failure the entity is deleted and id is null; the caller
// never deletes it after the call.
bool AddToModelSpace(AcDbObjectId& id, AcDbEntity* entity);

// Creates the layer (on, thawed, unlocked, with the colour): true with id
// set. False with a null id when the layer exists (left as it is) or cannot
// be added.
bool MakeLayer(AcDbObjectId& id, const wchar_t* name, int colorIndex);

// Appends the tokens of text between any of the separator characters,
// trimmed; a trailing separator gives a last empty token, an empty text one
// empty token.
void SplitString(CString text, CString separators, CStringArray& tokens);

// Erases the entities of the handle texts: true when every one was erased;
// texts that do not resolve are passed over.
bool EraseByHandles(const CStringArray& handles);

// A lightweight polyline in model space through the bulge points (z is the
// bulge of the segment that starts there) on the layer; colour set only
// below 255. id and the result are the new polyline's id, null on failure.
AcDbObjectId AppendPolyline(AcDbObjectId& id, const AcGePoint3dArray& points, const wchar_t* layer, int colorIndex,
                            bool closed);
