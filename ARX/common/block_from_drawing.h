#pragma once
// Block definitions taken from drawing files on the support path.

#include "acad/dbid.h"

class AcDbDatabase;

// Reads the drawing at path (a template or block drawing found on the
// support path) into side. One that does not read is named on the command
// line with the reason, once per reading, and false.
bool ReadSupportDrawing(const wchar_t* path, AcDbDatabase& side);

// id receives the block table record of that name in the working drawing;
// when the drawing lacks it, the drawing file name + ".dwg" found on the
// support path is inserted as that block first. Null when neither exists or
// a step fails (a drawing that does not read is named). Returns id.
AcDbObjectId GetBlockFromDwg(AcDbObjectId& id, const wchar_t* blockName);
