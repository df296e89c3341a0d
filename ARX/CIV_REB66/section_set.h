#pragma once
// The cross sections one command run exports or imports: per station the
// sections of one or more surfaces, each named by a numeric surface code.
//
// Ownership: the set owns its stations and each station its sections; the
// writer and the import consume them (DeleteStations), and a set destroyed
// with entries left frees them.

#include <vector>

#include "win/carray.h"
#include "win/cstring.h"

namespace civreb66 {

struct tsurf {
    int code = 0;
    int pointCount = 0;      // points held in the four point arrays (import)
    double left[3] = {};     // x, y, z of the point of the smallest offset
    double right[3] = {};    // x, y, z of the point of the largest offset
    // Offset (positive right of the alignment), elevation and the plane
    // coordinates the import computes; as many as the section has points.
    std::vector<double> offsets;
    std::vector<double> elevations;
    std::vector<double> xs;
    std::vector<double> ys;
    // Offset, elevation, offset, ...; empty when the surface gave no section.
    std::vector<double> pairs;
};

struct tprof {
    double station = 0.0;
    CString name;  // the sample line's, named in the writer's refusals
    CTypedPtrArray<CPtrArray, tsurf*> sections;
    ~tprof();
};

struct tsectionset {
    CString siteName;
    CString alignmentName;
    CString groupName;
    CStringArray surfaceList;
    CTypedPtrArray<CPtrArray, tprof*> stationList;
    ~tsectionset();
};

// Frees every station with its sections and empties the list.
void DeleteStations(tsectionset& set);

}  // namespace civreb66
