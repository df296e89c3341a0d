#pragma once
// Block definitions taken from drawing files on the support path.

#include "acad/dbid.h"

// id receives the block table record of that name in the working drawing;
// when the drawing lacks it, the drawing file name + ".dwg" found on the
// support path is inserted as that block first. Null when neither exists or
// a step fails. Returns id.
AcDbObjectId GetBlockFromDwg(AcDbObjectId& id, const wchar_t* blockName);
