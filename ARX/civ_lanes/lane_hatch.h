#pragma once
// The solid hatch between the outermost lane boundaries of an alignment.

#include "win/mfc.h"

// Draws one new hatch between the alignment's outermost left and right lane
// boundaries (or a boundary and the alignment itself), tags it and sends it
// to the back. A layer that is missing is made with the colour, and the
// hatch then takes its colour from the layer. Returns the number of outline
// vertices (the closing one included), 0 when nothing was drawn (a boundary
// with arcs in a slanted plane is named as not in plan and nothing is drawn).
int HatchLanes(const wchar_t* alignmentHandle, int colorIndex, const wchar_t* layer);
