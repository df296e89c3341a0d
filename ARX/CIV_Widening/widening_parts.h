#pragma once
// The opening, straight and closing parts of a widening, each built from a
// start distance on the base and appending its points to the outline.

#include "acad/dbpolyline.h"
#include "acad/gearrays.h"
#include "outline_geometry.h"
#include "widening_records.h"

// The base a build runs along, with its measures.
struct WideningBase {
    const AcDbPolyline* polyline = nullptr;
    const PolylinePath* path = nullptr;
    double length = 0.0;
};

enum class PartRole { Opening, Closing };

// Each returns true with end set to the distance on the base where the part
// ends; false, end left at d0, when the part cannot be built.
bool BuildTransitionPart(const WideningBase& base, const twidening& record, PartRole role, bool exact, double d0,
                         AcGePoint3dArray& outline, double& end);
bool BuildStraightPart(const WideningBase& base, const twidening& record, bool exact, double d0,
                       AcGePoint3dArray& outline, double& end);

// Helpers the engine shares: the first crossing of the perpendicular to the
// base at distance d (half length h) with a curve, and the distance on a
// curve of its point closest to p.
bool PerpendicularHit(const WideningBase& base, double d, double h, const AcDbCurve& curve, bool extendCurve,
                      AcGePoint3d& hit);
bool ClosestDistance(const AcDbCurve& curve, const AcGePoint3d& p, double& distance, AcGePoint3d* onCurve = nullptr);
