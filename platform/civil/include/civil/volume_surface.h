// A TIN volume surface: the difference comparison − base over the area both
// surfaces cover, on the common refinement of their triangles.
#pragma once

#include "civil/tin_surface.h"

#include <array>
#include <vector>

namespace vantor::civil {

struct VolumeStatistics {
    double cut = 0.0;  // volume where the comparison lies below the base (>= 0)
    double fill = 0.0; // volume where it lies above (>= 0)
    double net = 0.0;  // fill − cut: the integral of comparison − base
};

class TinVolumeSurface {
public:
    TinVolumeSurface() = default;
    TinVolumeSurface(const TinSurface& base, const TinSurface& comparison);

    // Elevations are the differences; exact on every triangle, as both
    // surfaces are linear on each.
    const TinSurface& difference() const { return difference_; }
    const VolumeStatistics& volumes() const { return volumes_; }
    // Pieces of the line where the difference is 0, one per triangle it crosses.
    std::vector<std::array<Point3, 2>> zeroLine() const;

private:
    TinSurface difference_;
    VolumeStatistics volumes_;
};

} // namespace vantor::civil
