#pragma once
// The second path of the prism volumes: two temporary TIN surfaces from
// horizon records, the TIN volume surface between them, its cut and fill and
// its zero line; the three surfaces are removed again. Needs the civil
// connection.

#include "reb/records.h"

namespace civreb {

struct PrismSurfaceJob {
    CString zeroLineLayer;
    CString baseHorizon;
    CString comparisonHorizon;
    reb::RebSurfaceData baseData;
    reb::RebSurfaceData comparisonData;
    // Added to every point's elevation; without points the plane's elevation.
    double baseElevation = 0.0;
    double comparisonElevation = 0.0;
    // Results, 0 until a volume surface was evaluated.
    double cutVolume = 0.0;
    double fillVolume = 0.0;
    double sharedArea = 0.0;  // in plan, where both surfaces lie
    int drawZeroLine = 0;
};

// Runs the whole pipeline on the job's own data, which it leaves empty.
// True when a volume surface was built and its cut and fill were read; false
// leaves both at 0.
bool RunPrismSurfaces(PrismSurfaceJob& job);

// -1 when the surface styles cannot be read (message 32 shown), else 0.
int CreateVolumeSurface(const CString& baseName, const CString& comparisonName);
// True when the volume surface was found: results[0] cut, results[1] fill,
// results[2] its area in plan (where both surfaces lie).
bool EvaluateVolumeSurface(const CString& zeroLineLayer, int drawZeroLine, const CString& baseName,
                           const CString& comparisonName, double* results);
// False when the surface collection cannot be had.
bool RemoveTemporarySurfaces(const CString& baseName, const CString& comparisonName);

// Names of the temporary surfaces that no surface of the drawing has:
// "AA", "BB" and "AA_BB", else with a number appended to the first two.
void FreeTemporaryNames(CString& baseName, CString& comparisonName);

}  // namespace civreb
