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
    // Elevations are second − first, from the planes of the triangles of
    // each that the vertex was first found in.
    tin::Mesh mesh;
};

// Pieces meet edge to edge, each place (a vertex of either mesh, a crossing
// of their edges) is one vertex, found by its plan position, so that meshes
// whose triangles repeat their corners give the same result.
// `secondCoversOnce`: no two triangles of the second overlap (as in a
// triangulation), so that the pieces are found by walking across its
// edges; otherwise every nearby pair is tried.
MeshOverlay overlayMeshes(const tin::Mesh& first, const tin::Mesh& second, bool secondCoversOnce);

} // namespace vantor::civil::detail
