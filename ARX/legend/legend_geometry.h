#pragma once
// How a legend is measured: symbol extents, description widths and the rows
// stacked from the bottom up, before anything is drawn.

#include <vector>

#include "acad/dbextents.h"
#include "acad/dbid.h"
#include "acad/gevec2d.h"
#include "acad/gevec3d.h"
#include "win/mfc.h"

struct LegendRowInput {
    bool found = false;  // the drawing defines the block
    AcDbObjectId blockId;
    AcDbExtents extents;  // of the block's entities, in block coordinates
    double spacing = 0.0;
    double textWidth = 0.0;
    double textHeight = 0.0;  // the room the description needs, lines and the space to the next row's
};

struct LegendRowPlace {
    AcGeVector3d offset;  // from the rows' lower left corner to the insertion point
    double height = 0.0;  // the larger of the block's and the description's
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
// Width and height of a description as a middle-left multi-line text of that
// style and text height.
AcGeVector2d MeasuredTextSize(const CString& text, AcDbObjectId style, double height);
// The room a description of that size needs in its row: three quarters of a
// text height stay between the texts of neighbouring rows, more than between
// the lines of one description, so each row's lines read as one.
double DescriptionRoom(double measuredHeight, double textHeight);
// Rows missing from the drawing take no room; a row is as high as its block
// or its description, whichever needs more, the block centred on its text.
// The frame is at least as wide as the title (titleWidth) and a gap on
// each side of it.
LegendLayout MeasureLegend(const std::vector<LegendRowInput>& rows, double titleHeight, double gap,
                           double titleWidth = 0.0);
