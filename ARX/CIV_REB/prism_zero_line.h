#pragma once
// The zero line of a TIN volume surface: where its elevation differences are
// 0, cut turns into fill. Drawn as single lines in model space.

#include <vector>

#include "civil/aecc_surfaces.h"

namespace civreb {

struct ZeroPoint {
    double x = 0.0, y = 0.0, z = 0.0;
};

// Counter-clockwise in plan after ReadVolumeTriangles (or degenerate).
struct ZeroTriangle {
    ZeroPoint p1, p2, p3;
};

struct ZeroPiece {
    ZeroPoint start, end;
};

// Strictly within tolerance in x and y; z is not compared.
bool NearlyEqualXY(const ZeroPoint& p, const ZeroPoint& q, double tolerance);

// The triangles of the surface's triangle output (nine doubles each; values
// left over are ignored), clockwise ones turned by swapping corners 2 and 3.
// The list is emptied first; result the number read.
int ReadVolumeTriangles(IAeccSurface* surface, std::vector<ZeroTriangle>& triangles);
// The same from the output array itself.
int ReadVolumeTriangles(const VARIANT& output, std::vector<ZeroTriangle>& triangles);

// Appends the pieces of every triangle: its edges lying in the zero plane,
// then the piece where it crosses it. A piece already listed in either
// direction (x and y within 1e-6) and a piece of no length are left out.
void CutTrianglesAtZero(const std::vector<ZeroTriangle>& triangles, std::vector<ZeroPiece>& lines);

// The pieces as lines on the layer (made with colour 7 when missing).
void AppendLinesToModelSpace(const wchar_t* layer, const std::vector<ZeroPiece>& lines);

// 1 when the surface gave triangles (the lines were then drawn), else 0.
int DrawZeroLine(const wchar_t* layer, IAeccSurface* surface);

}  // namespace civreb
