#pragma once
// Layers of the working database as the creating functions leave them.

#include "acad/cmcolor.h"
#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

// The colour index of the layer, or -1 when the drawing has no such layer.
inline int layerColour(const wchar_t* name)
{
    AcDbLayerTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getLayerTable(table, AcDb::kForRead);
    AcDbLayerTableRecord* layer = nullptr;
    int colour = -1;
    if (table->getAt(name, layer, AcDb::kForRead) == Acad::eOk) {
        colour = layer->color().colorIndex();
        layer->close();
    }
    table->close();
    return colour;
}
