// One arc of the given radius tangent to both edges.
#include "TR_Geolib.h"
#include "edge_geometry.h"
#include "rounding.h"
#include "solution_codes.h"

// Finds the arc's centre where two curves cross, each holding the centres of circles of radius r
// that touch one edge. GetOrientation has to run first, since the sides, directions and corner
// used here come from it. Edges along +x and +y with r = 12 give the centre (12, 12), the ends
// (12, 0) and (0, 12) and a quarter turn.
int keluaZaokrozitev1::FindSolution(int mode)
{
    const double r = m_radii[0];
    // A radius of 0 would put the centre on the corner and the angle at NaN.
    if (!IsPositiveFinite(r))
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    if (GetOrientation(mode) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);

    const auto inputLocus = LocusPolyline(m_inputPoly, 0.0, r, m_inputSide, m_inputDir);
    const auto outputLocus = LocusPolyline(m_outputPoly, 0.0, r, m_outputSide, m_outputDir);
    if (!inputLocus || !outputLocus)
        return kNoSolution;
    AcGePoint3d centre;
    if (TR_Presecisce(inputLocus.get(), outputLocus.get(), m_corner, centre) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    // Stored before the end points are known, so the results hold together only when kSolved comes
    // back.
    m_centers[0] = centre;

    AcGePoint3d start;
    if (!FootPoint(m_inputPoly, centre, m_inputDir, 0.0, r, start))
        return SolutionFailure(kNoStartPoint, kNoStartPointMessage, mode);
    m_points[0] = start;
    AcGePoint3d end;
    if (!FootPoint(m_outputPoly, centre, m_outputDir, 0.0, r, end))
        return SolutionFailure(kNoEndPoint, kNoEndPointMessage, mode);
    m_points[1] = end;

    m_angles[0] = ShorterAngle(start - centre, end - centre);
    return kSolved;
}
