#pragma once
// Views of the editor: acedSetCurrentView makes a view the current one of the
// working drawing (its view system variables follow) and records it
// (vantor::host::displayEvents).
#include "acad/dbsymtb.h"
#include "acad/gemat3d.h"

class AcDbViewport;

// eInvalidInput for a null view or a height or width that is not positive,
// eNoDatabase without a working drawing. The viewport argument is not supported
// (the current viewport is meant) and must be null.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);

// The current user coordinate system of the working drawing as the matrix
// from user to world coordinates (identity: the world system). Not stored in
// the drawing file.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& mat);
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& mat);
