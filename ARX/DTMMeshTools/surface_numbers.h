#pragma once
// Elevation or depth numbers of a TIN surface on the grid of the drawing
// limits, written once as texts of one new anonymous block.

#include <string>

#include "acad/dbid.h"
#include "acad/gepnt3d.h"

class AcDbBlockTableRecord;

// More grid points than this are refused: the block would be unusable.
constexpr long long kMaxGridPoints = 1000000;

// The grid counts along x and y of the limits and spacing (0 when none fit).
struct GridCounts {
    long long nx = 0, ny = 0;
};
GridCounts GridCountsOf(double x0, double y0, double x1, double y1, double gx, double gy);

// The text of one elevation: a sign ("+" for depth numbers above zero, "-"
// for elevation numbers below it), then |z| with precision decimals.
std::wstring GridNumberText(double z, bool depth, int precision);

// Writes the numbers of the surface; false (with a message) when nothing
// was written because the grid is too large or the surface cannot be had.
bool WriteSurfaceNumbers(AcDbObjectId surface, int depth);

// A number's baseline lies this many text heights below its grid point.
constexpr double kGridTextDrop = 1.25;

AcDbObjectId AddGridText(const AcGePoint3d& position, const wchar_t* text, double height, double rotation,
                         int color, AcDbBlockTableRecord* block);
