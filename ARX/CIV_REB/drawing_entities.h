#pragma once
// Model-space entities the plug-in's commands share; layers
// come from the common drawing_helpers.h.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/resbuf.h"
#include "win/mfc.h"

namespace civreb {

constexpr int kNewLayerColor = 7;

// A simple open 3D polyline in model space; the null id when none was made.
AcDbObjectId Create3dPolyline(const AcGePoint3dArray* points, const wchar_t* layerName);

// Text parameters: height, width factor, justification code (units digit 0
// centre, 1 left, -1 right; tens digit 0 middle, 1 baseline, 2 bottom, 3 top).
struct TextParameters {
    double height = 1.0;
    double widthFactor = 1.0;
    double justification = 0.0;
};
// Extended data, when given, are set before the text joins the drawing.
AcDbObjectId CreateText(const AcGePoint3d& position, double rotation, const TextParameters& style,
                        const wchar_t* text, const wchar_t* layerName,
                        const resbuf* xdata = nullptr);

}  // namespace civreb
