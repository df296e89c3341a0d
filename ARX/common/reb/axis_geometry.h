#pragma once
// Geometry of axis elements as the REB alignment records need it: bearings,
// element classification, end points and the spiral parameter.

#include <optional>

#include "reb/records.h"

namespace reb {

// Bearing in gon (clockwise from north) to a direction in [0, 2π) and back.
double DirectionFromBearing(double gon);
double BearingFromDirection(double direction);
double NormalizeDirection(double direction);

// Classifies an element read with a spiral marker (type kElementSpiralIn) or
// without one (kElementUnclassified) by the radius of its successor.
void ClassifyElement(taxel& element, const taxel& next);

// Classifies a last element that carries a spiral marker from its own
// values: its start radius, the spiral parameter a as read (its sign gives the
// turn) and its length. Only one reading may fit: a spiral from a straight,
// one to a straight (A² = R·L), or one tightening to less than half its start
// radius. False otherwise (the element is left as it was).
bool ClassifyLastSpiral(taxel& element, double a);

// Sets endDirection, endX and endY from the start of a line, arc or spiral.
void ComputeElementEnd(taxel& element);

// Radius written for the element's start and end (file sign: right turns
// positive).
double RecordRadiusAtStart(const taxel& element);
double RecordRadiusAtEnd(const taxel& element);

// The clothoid parameter A of a spiral (negative for a left turn), 0 for
// lines and arcs; empty for a spiral between two equal radii, which has none.
std::optional<double> SpiralParameter(const taxel& element);

}  // namespace reb
