#pragma once
// The base of a widening as a working polyline, and the stationing a
// widening's stations are given in.

#include "acad/dbid.h"
#include "acad/dbpolyline.h"
#include "picked_curve.h"

// 1 with *polyline set (the caller deletes it), 0 with it null: entity not
// openable, kind not handled, civil layer not available, civil object
// without geometry.
int EntityToPointList(AcDbObjectId id, AcDbPolyline** polyline);

// The kinds it handles, for the check at the pick.
constexpr unsigned kBaseCurveKinds =
    kPickLine | kPickArc | kPickLwPolyline | kPick2dPolyline | kPickAlignment | kPickFeatureLine;

// Stationing of a base: station = start + factor * distance, along the
// alignment polyline when the base is a lane boundary, else along the base.
struct BaseStationing {
    double start = 0.0;
    double factor = 1.0;
    AcDbPolyline* alignment = nullptr;  // owned by the holder
    ~BaseStationing() { delete alignment; }
};

// An axis named by LONG_AXIS, an alignment's own start station, or the
// alignment of a lane boundary; else plain distances.
void DeriveStationing(AcDbObjectId base, BaseStationing& stationing);
