#pragma once
// Adding entities to the model space of a drawing.

#include "acad/dbentity.h"

class AcDbDatabase;

// Appends the entity to the model space of the database, which is closed
// again; the entity stays open, and on failure stays the caller's to delete.
Acad::ErrorStatus AppendToModelSpace(AcDbDatabase* database, AcDbEntity* entity, AcDbObjectId& id);
