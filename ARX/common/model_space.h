#pragma once
// Adding entities to the model space of a drawing.

#include "acad/dbentity.h"

class AcDbDatabase;

// Appends the entity to the model space of the database, which is closed
// again; the entity stays open, and on failure stays the caller's to delete.
Acad::ErrorStatus AppendToModelSpace(AcDbDatabase* database, AcDbEntity* entity, AcDbObjectId& id);

// The working drawing's form: id receives the appended entity's id, or stays
// null when the entity is null or the append fails (the entity is then the
// caller's to delete). With close set the appended entity is closed.
AcDbObjectId AppendToModelSpace(AcDbObjectId& id, AcDbEntity* entity, bool close);
