#pragma once
// The texts a TIN surface is drawn with: corner elevations and numbers, and
// triangle numbers. TriangleAnnotationTexts computes them from the surface's
// corner list (free of COM and the drawing); DrawTriangleAnnotation is the
// callback the custom-draw module calls while the host draws a surface.

#include "annotation_settings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IDispatch;

// Where a corner of surface elevation z is drawn: factor * z + offset.
struct DisplayTransform {
    double factor = 1.0;
    double offset = 0.0;
};

struct AnnotationText {
    double x = 0, y = 0, z = 0;
    std::wstring text;
    long color = 256;       // corner texts only; triangle numbers get none
    double height = 0;      // also the width the text is made with
    int attachment = 7;     // 7 bottom left (corners), 5 middle centre (triangles)
    bool corner = true;
};

struct AnnotationLayout {
    DisplayTransform transform;
    int precision = 4;       // LUPREC
    double scale = 1.0;      // paper units per drawing unit
    double tolerance = 1e-10;  // equal points
};

// Indices into the corner list (xyz, three doubles each) of the distinct
// corners in label order: first appearance for the REB/OKSTRA numbering,
// else ascending by x, then y.
std::vector<std::size_t> CornerOrder(const double* xyz, std::size_t cornerCount, bool okstra, double tolerance);

// Corner texts, then triangle numbers, as the settings ask. color maps an
// elevation to a colour index; null: by layer.
std::vector<AnnotationText> TriangleAnnotationTexts(const double* xyz, std::size_t cornerCount,
                                                    const TriangleAnnotationSettings& settings,
                                                    const AnnotationLayout& layout,
                                                    const std::function<long(double)>& color);

// The "%.*f" of value in the C locale.
std::wstring FormatFixed(double value, int precision);

// The custom-draw callback.
bool DrawTriangleAnnotation(std::int32_t* drawKind, IDispatch* drawnObject, IDispatch* drawContext);
