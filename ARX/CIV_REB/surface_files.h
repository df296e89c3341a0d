#pragma once
// The temporary files a TIN surface is built from: a LandXML 1.0 file of
// points and faces, or a point file ("number easting northing elevation")
// when there are no triangles. Free of the drawing.

#include <array>
#include <cstddef>
#include <vector>

#include "reb/compact_points.h"
#include "reb/records.h"
#include "reb/surface_records.h"

namespace civreb {

// One horizon, its points numbered without gaps: the triangles of that code
// with their corners in order of first use; all points (and no triangle)
// when the data has no triangle at all. It holds copies of the coordinates
// and lives only while its file is written.
struct Horizon {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;
};

void SelectHorizon(const reb::RebSurfaceData& source, const CString& code, Horizon& horizon);
void SelectHorizon(const reb::CompactPoints& points, const reb::CompactTriangles& triangles,
                   const CString& code, Horizon& horizon);

constexpr int kLastTemporarySuffix = 65534;

// "base.ext", else the first of "base_1.ext" ... "base_65534.ext" that cannot
// be opened for reading; empty when all are taken.
CString FreeTemporaryName(const CString& basePath, const wchar_t* extension);

// Called with the progress position after the points (2) and the faces (3).
using FileProgress = void (*)(int position);

// Both return false, with errno set, when the file cannot be created or
// written.
bool WritePointFile(const CString& path, const Horizon& horizon,
                    FileProgress progress = nullptr);
// faces receives the number of face lines written.
bool WriteLandXmlFile(const CString& path, const CString& surfaceName,
                      const Horizon& horizon, int& faces,
                      FileProgress progress = nullptr);

// The text as UTF-8 with the characters that end or open markup in an
// attribute escaped.
std::string XmlAttributeText(const CString& text);

}  // namespace civreb
