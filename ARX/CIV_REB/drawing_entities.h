#pragma once
// Model-space entities and a registry value the plug-in's commands share; layers
// come from the common drawing_helpers.h.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/resbuf.h"
#include "win/mfc.h"
#include "win/registry.h"

namespace civreb {

constexpr int kNewLayerColor = 7;

// -1 when the key cannot be opened, 0 when the value cannot be read, 1 when
// it was read; text is set only for a REG_SZ value.
int ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, CString& text);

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
