#pragma once
// How a legend is measured: symbol extents, description widths and the rows
// stacked from the bottom up, before anything is drawn.

#include <vector>

#include "acad/dbextents.h"
#include "acad/dbid.h"
#include "acad/gevec3d.h"
#include "win/mfc.h"

struct LegendRowInput {
    bool found = false;  // the drawing defines the block
    AcDbObjectId blockId;
    AcDbExtents extents;  // of the block's entities, in block coordinates
    double spacing = 0.0;
    double textWidth = 0.0;
};

struct LegendRowPlace {
    AcGeVector3d offset;  // from the rows' lower left corner to the insertion point
    double height = 0.0;
    double top = 0.0;
};

struct LegendLayout {
    std::vector<LegendRowPlace> rows;
    double rowsHeight = 0.0;  // R
    double blockWidth = 0.0;  // wB
    double textWidth = 0.0;   // wT
    double width = 0.0;       // the frame's
    double height = 0.0;
};

// Extents of the block definition's entities; a block without entities is a
// point at its origin (width and height 0), so its row is still drawn.
AcDbExtents BlockExtents(AcDbObjectId blockId);
// The decimal number at the start of text, 0 when there is none or it is
// not finite.
double LeadingNumber(const wchar_t* text);
// Width of a description as a middle-left multi-line text of that style and height.
double MeasuredTextWidth(const CString& text, AcDbObjectId style, double height);
// Rows missing from the drawing take no room.
LegendLayout MeasureLegend(const std::vector<LegendRowInput>& rows, double titleHeight, double gap);
