#pragma once
// Entities of the working drawing by id and by entity name.

#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/resbuf.h"
#include "win/mfc.h"

#include <vector>

// The entity open in that mode (the caller closes it), or null.
AcDbEntity* OpenEntity(AcDbObjectId id, AcDb::OpenMode mode);

// id receives the entity's id and dxfName the DXF name of its class (empty
// when the class has none or the entity cannot be opened); both are cleared
// first. Returns id.
AcDbObjectId GetEntityDxfName(AcDbObjectId& id, CString& dxfName, const ads_name entity);

// Ids of every entity of the drawing that passes filter (the caller keeps
// the filter), in selection order; empty when none does.
std::vector<AcDbObjectId> SelectAllMatching(const resbuf* filter);

// Upper-case hexadecimal text of the handle ("0" for the null handle).
CString HandleToText(const AcDbHandle& handle);

// The handle of any object (not only entities: sample-line groups live in a
// dictionary) as hexadecimal text; empty when it cannot be opened.
CString EntityHandleText(AcDbObjectId id);

// Whether the object's class files under this DXF name (AECC_ALIGNMENT, ...);
// false for null.
bool HasDxfName(const AcDbObject* object, const wchar_t* name);
