#pragma once
// The outline of a widening or bus bay along its base curve.

#include "acad/dbid.h"
#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "widening_records.h"

// What the placement jig hands over instead of a base: its polylines (not
// converted, not deleted) and its stationing.
struct PlacementContext {
    AcDbPolyline* base = nullptr;
    AcDbPolyline* alignment = nullptr;
    double start = 0.0;   // station at distance 0 of the measuring curve
    double factor = 1.0;  // +1 or -1
};

// What could not be built: the start's or the end's placement (a station
// off the base, or not a number) or a part, and the station at which it was
// to begin.
enum class WideningPart { None, Start, Opening, Straight, Closing, End };
struct WideningFailure {
    WideningPart part = WideningPart::None;
    double station = 0.0;
    // The part was to begin at the widening's start.
    bool atStart = false;
};

// The number of outline points (0 when nothing was built: no base polyline,
// no width), -1 when the placement or a part failed; only an outline above 0
// is whole. Writes back the placed stations or points and, for a widening
// defined by start and end, the lengths that follow from the span. exact 1:
// final geometry; 0: preview.
int BuildWideningOutline(AcDbObjectId base, twidening& record, AcGePoint3dArray& outline, int exact,
                         double* measuredLength = nullptr, const PlacementContext* context = nullptr,
                         WideningFailure* failure = nullptr);
