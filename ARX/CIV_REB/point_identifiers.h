#pragma once
// The identifiers points are written under: their names or their numbers,
// as the user chose (0 names, 1 numbers). Written into each point's name.

#include "reb/records.h"

namespace civreb {

constexpr int kUseNames = 0;
constexpr int kUseNumbers = 1;

// True when a point without a name has a number that another point's name
// reads as: names would then mix two points up.
bool NamesConflict(const reb::PointArray& points);

// The point-group export: numbers, or names with the number standing in for
// a missing name.
void AssignPointIdentifiers(reb::PointArray& points, int nameMode);

// The surface export: as above, and points without a number get fresh ones
// above every number and numeric name in use.
void AssignSurfaceIdentifiers(reb::PointArray& points, int nameMode);

// The first fresh number of the surface export: above every number and
// numeric name of the points.
long long FirstFreshNumber(const reb::PointArray& points);
// Whether the surface export keeps the point's name; else it is written under
// its number, or a fresh one when it has none.
bool KeepsName(const reb::tpoint& point, int nameMode);

}  // namespace civreb
