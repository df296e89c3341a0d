#pragma once
// Views of the editor: acedSetCurrentView makes a view the current one of the
// working drawing (its view system variables follow) and records it
// (vantor::host::displayEvents).
#include "acad/dbsymtb.h"

class AcDbViewport;

// eInvalidInput for a null view or a height or width that is not positive,
// eNoDatabase without a working drawing. The viewport argument is not supported
// (the current viewport is meant) and must be null.
Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);
