#pragma once
// The prism volumes between two surfaces of the drawing, or a surface and a
// plane, after their dialog: numbering, prisms, the volume surface's cut and
// fill and zero line, the report and the labels. Needs the civil connection.

#include "prism_labels.h"

namespace civreb {

struct SurfacePrismRequest {
    bool upperIsSurface = true, lowerIsSurface = false;
    CString upperName, lowerName;          // empty for a plane
    double upperValue = 0.0, lowerValue = 0.0;  // Z of a plane, dZ of a surface
    CString reportPath;
    int pointNaming = 0;  // 0 names, 1 numbers
    int drawZeroLine = 0;
    CString zeroLineLayer;
    LabelSettings labels[2];  // upper, lower
    // Results.
    double mass = 0.0;
    double cut = 0.0, fill = 0.0;
    bool volumeSurfaceBuilt = false;
    bool reportWritten = false;
};

void RunSurfacePrisms(SurfacePrismRequest& request);

}  // namespace civreb
