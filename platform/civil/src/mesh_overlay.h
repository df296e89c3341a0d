// The common refinement of two triangle meshes in plan, over the area both
// cover: every piece where a triangle of one overlaps a triangle of the
// other, cut into triangles.
#pragma once

#include "civil_tin/triangulation.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vantor::civil::detail {

struct MeshOverlay {
    tin::Mesh mesh; // elevations 0: callers evaluate the meshes
    // For each triangle of `mesh`: the triangle of the first and of the
    // second mesh it lies in.
    std::vector<std::array<std::uint32_t, 2>> sources;
};

// Pieces meet edge to edge, each place (a vertex of either mesh, a crossing
// of their edges) is one vertex, found by its plan position, so that meshes
// whose triangles repeat their corners give the same result.
MeshOverlay overlayMeshes(const tin::Mesh& first, const tin::Mesh& second);

} // namespace vantor::civil::detail
