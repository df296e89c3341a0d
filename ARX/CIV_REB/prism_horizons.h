#pragma once
// The horizon surfaces of the REB-file prism volumes: one TIN surface per
// horizon a position uses, named after its code, and its point, triangle and
// side labels. Needs the civil connection.

#include "prism_labels.h"
#include "reb/records.h"
#include "site_tree.h"

namespace civreb {

// The code, with "-(1)" appended while a listed surface has the name.
CString HorizonSurfaceName(const CString& code, const SurfaceArray& surfaces);

struct HorizonSurfaceRequest {
    CString code;
    reb::RebSurfaceData* horizon = nullptr;  // its own points, triangles with prisms
    const EdgeList* edges = nullptr;
    reb::RebSurfaceData* input = nullptr;    // point flags: already labelled
    const SurfaceArray* surfaces = nullptr;
    CString styleName;
    CString surfaceLayer;
    CString folder, baseName;
    LabelSettings* labels = nullptr;
};

// Erases the labels of an earlier surface of the new name, builds the
// surface and draws the labels asked for.
void BuildHorizonSurface(const HorizonSurfaceRequest& request);

}  // namespace civreb
