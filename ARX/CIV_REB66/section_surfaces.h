#pragma once
// TIN surfaces from read cross sections: every point placed along the
// alignment, one point file per surface code beside the input file, one
// surface per code bounded by the sections' outline.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "section_set.h"
#include "win/cstring.h"

namespace civreb66 {

constexpr const wchar_t* kPointFileFormat = L"PENZ (space delimited)";
constexpr int kBoundaryLayerColor = 1;
constexpr int kByLayer = 256;

// The point file of a code: the input's folder, "DA66", its name without
// the last four characters, "SURF", the code and ".TXT".
CString PointFilePath(const CString& inputPath, const CString& code);

// Builds the surfaces (needs the civil connection, the document locked);
// the number of point lines written, or -1 without surface styles. Consumes
// the set's stations. Failures are reported on the command line.
int BuildReb66Surfaces(const CString& inputPath, tsectionset* set);

// An open simple 3D polyline in model space; the null id when none was made.
AcDbObjectId Create3dPolyline(const AcGePoint3dArray& points, const wchar_t* layerName,
                              int colorIndex);

}  // namespace civreb66
