#pragma once
// Building a named TIN surface from one horizon of a REB surface through a
// temporary LandXML or point file. Needs the civil connection and the
// document locked for writing.

#include <array>
#include <vector>

#include "acad/gearrays.h"
#include "reb/records.h"
#include "reb/surface_records.h"

namespace civreb {

// The point-file format the surface is given (point number, easting,
// northing, elevation separated by blanks).
constexpr const wchar_t* kPointFileFormat = L"PENZ (space delimited)";

// Result: the faces written to a LandXML file; 0 when a point file was used
// or nothing was built. A temporary file that cannot be written is reported
// (message 157 with its path and the reason), removed, and nothing is built.
// workFile receives the temporary file written (empty when none is left):
// the file stays, as a surface built from a point file refers to it, so a
// caller that removes the surface again removes the file too.
int CreateSurfaceFromFile(const CString& surfaceName, const CString& styleName,
                          CString horizonCode, const CString& tempBasePath,
                          const reb::RebSurfaceData* surfaceData,
                          const AcGePoint3dArray* boundaryPoints, const wchar_t* surfaceLayer,
                          const wchar_t* breaklineLayer, const wchar_t* boundaryLayer,
                          CString* workFile = nullptr);

// The two steps of CreateSurfaceFromFile, for a caller that gives back the
// records before the surfaces are built from their files: the file of one
// horizon written, with the vertices of the horizon's breaklines taken from
// the records (false, with nothing left, when nothing is to be built or the
// file could not be written, which is reported); then the surface built
// from it.
// A breakline's vertices; positions outside the point list are passed over.
template <class Points>
AcGePoint3dArray BreaklineVertices(const Points& points, const reb::tbreakline& line)
{
    AcGePoint3dArray vertices;
    for (INT_PTR i = 0; i < line.points.GetSize(); ++i) {
        const size_t p = static_cast<size_t>(line.points[i]);
        if (p < reb::PointCount(points)) {
            const std::array<double, 3> xyz = reb::PointCoordinates(points, p);
            vertices.append(AcGePoint3d(xyz[0], xyz[1], xyz[2]));
        }
    }
    return vertices;
}

struct SurfaceFile {
    CString path;
    bool pointFile = false;
    int faces = 0;
    bool anyBreakline = false;  // of the horizon, also one too short to draw
    std::vector<AcGePoint3dArray> breaklines;
};

bool WriteSurfaceFile(const CString& surfaceName, const CString& horizonCode,
                      const CString& tempBasePath, const reb::RebSurfaceData* surfaceData,
                      const wchar_t* surfaceLayer, SurfaceFile& file);
// The same from what the surface import keeps.
bool WriteSurfaceFile(const CString& surfaceName, const CString& horizonCode,
                      const CString& tempBasePath, const reb::CompactPoints& points,
                      const reb::CompactTriangles& triangles,
                      const reb::BreaklineArray& breaklines, const wchar_t* surfaceLayer,
                      SurfaceFile& file);
int BuildSurfaceFromFile(const SurfaceFile& file, const CString& surfaceName,
                         const CString& styleName, const AcGePoint3dArray* boundaryPoints,
                         const wchar_t* surfaceLayer, const wchar_t* breaklineLayer,
                         const wchar_t* boundaryLayer);

}  // namespace civreb
