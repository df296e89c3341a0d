#pragma once
// The curve of a SPLINE filed by its fit points only: the cubic B-spline
// through them as drawing programs and other readers make it (global
// interpolation, chord-length parameters, natural knots, the end tangents
// filed with it or estimated from five points), as control points and knots
// for the display's NURBS evaluation.

#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"

#include <optional>
#include <vector>

namespace vantor::display {

struct FitSpline {
    int degree = 3;
    std::vector<double> knots;
    std::vector<AcGePoint3d> control;
};

// nullopt for fewer than two distinct points. Tangents are directions (their
// length does not matter); a zero one counts as not filed.
std::optional<FitSpline> splineThroughFitPoints(const std::vector<AcGePoint3d>& fit,
                                                std::optional<AcGeVector3d> startTangent,
                                                std::optional<AcGeVector3d> endTangent);

}  // namespace vantor::display
