// The polyline form of an alignment: vertices with bulges, spirals as chains
// of arcs whose vertices lie on the spiral.
#pragma once

#include "civil/alignment_geometry.h"

#include <vector>

namespace vantor::civil {

struct BulgeVertex {
    double x = 0.0;
    double y = 0.0;
    double bulge = 0.0; // of the segment that starts here
};

// Lines give one segment, arcs one bulged segment, a spiral of length L
// max(10, floor(L / 5)) arcs, each turning as the spiral does between its
// ends. Joints closer than 1e-9 share a vertex; empty elements add nothing.
std::vector<BulgeVertex> polylineForm(const AlignmentGeometry& geometry);

} // namespace vantor::civil
