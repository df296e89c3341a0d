#pragma once
// The temporary files a TIN surface is built from: a LandXML 1.0 file of
// points and faces, or a point file ("number easting northing elevation")
// when there are no triangles. Free of the drawing.

#include <array>
#include <vector>

#include "reb/records.h"
#include "reb/surface_records.h"

namespace civreb {

// One horizon, its points numbered without gaps: the triangles of that code
// with their corners in order of first use; all points (and no triangle)
// when the data has no triangle at all. It points into the records it was
// made from, which must outlive it; a million-point surface is not copied.
struct Horizon {
    std::vector<const reb::tpoint*> points;
    std::vector<std::array<int, 3>> triangles;
};

// Triangles, when given, stand for source's.
void SelectHorizon(const reb::RebSurfaceData& source, const CString& code, Horizon& horizon,
                   const reb::CompactTriangles* triangles = nullptr);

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
