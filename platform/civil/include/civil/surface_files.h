// Files surfaces are made from: point files and LandXML.
#pragma once

#include "civil/tin_surface.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::civil {

// A file that cannot be read; what() is "FILE:LINE: reason" (or "FILE: reason").
class SurfaceFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// True for the names of the point-file format "point number, easting,
// northing, elevation, separated by spaces" ("PENZ (space delimited)" and its
// localized names).
bool isPenzPointFormat(std::wstring_view formatName);

// The points of a point file in that format (Windows-1252 text, C-locale
// numbers, any line end; blank lines skipped, further columns ignored).
// Throws SurfaceFileError for an unknown format, a file that cannot be read
// or a line without four numbers.
std::vector<Point3> readPointFile(const std::filesystem::path& path, std::wstring_view formatName);

struct LandXmlSurface {
    std::wstring name;
    std::wstring description;
    Mesh mesh;                     // the points in file order and the visible faces
    std::vector<Polyline> breaklines;
    // What was left out, each "FILE:LINE: what": a point whose id an earlier
    // point has (the first is kept), a face of no area in plan. The first 20
    // in the file, then "<n> more such notes are not shown." when there are
    // more.
    std::vector<std::string> notes;
};

// The surfaces of a LandXML file (Surfaces/Surface/Definition with Pnts and
// Faces, SourceData/Breaklines); points are "northing easting elevation".
// Throws SurfaceFileError for a file that is not LandXML, a point without
// its three coordinates or a face that names a missing point.
std::vector<LandXmlSurface> readLandXml(const std::filesystem::path& path);

} // namespace vantor::civil
