// The library's rule for choosing among candidate points: examined in the
// host's order, a candidate replaces the choice only when strictly better.
#pragma once

#include <acad/arx.h>

#include <optional>

namespace civ_geolib {

// The point of `points` nearest to `reference`; none for an empty array.
inline std::optional<AcGePoint3d> nearestTo(const AcGePoint3dArray& points, const AcGePoint3d& reference) {
  std::optional<AcGePoint3d> best;
  double bestDist = 1e20;
  for (int i = 0; i < points.length(); ++i) {
    const double d = points[i].distanceTo(reference);
    if (d < bestDist) {
      bestDist = d;
      best = points[i];
    }
  }
  return best;
}

// Deletes the heap curves a host service handed out.
inline void deleteCurves(AcDbVoidPtrArray& curves) {
  for (int i = 0; i < curves.length(); ++i) delete static_cast<AcDbEntity*>(curves[i]);
  curves.setLogicalLength(0);
}

}  // namespace civ_geolib
