// Three arcs: the first tangent to the input edge, the last to the output
// edge, the middle one to both; the outer arcs' angles are given and the
// middle angle follows.
#include <cmath>

#include "TR_Geolib.h"
#include "edge_geometry.h"
#include "rounding.h"
#include "solution_codes.h"

namespace {

constexpr double kPi = 3.141592653589793;
// A middle arc turning less than this is no arc.
constexpr double kMinMiddleAngle = 1e-9;

}  // namespace

int keluaZaokrozitev3::FindSolution(int mode)
{
    // A radius of 0 would put the centres on the edges and the angle at NaN.
    for (double value : {m_radii[0], m_radii[1], m_radii[2]})
        if (!IsPositiveFinite(value))
            return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    if (GetOrientation(mode) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);

    const double r1 = m_radii[0];
    const double r2 = m_radii[1];
    const double r3 = m_radii[2];
    const double a1 = m_angles[0];
    const double a3 = m_angles[2];
    // The middle centre seen from a tangent point on each edge.
    const double inputAlong = (r1 - r2) * std::sin(a1);
    const double inputAcross = r1 - (r1 - r2) * std::cos(a1);
    const double outputAlong = (r3 - r2) * std::sin(a3);
    const double outputAcross = r3 - (r3 - r2) * std::cos(a3);

    const auto inputLocus = LocusPolyline(m_inputPoly, inputAlong, inputAcross, m_inputSide, m_inputDir);
    if (!inputLocus)
        return kNoSolution;
    const auto outputLocus = LocusPolyline(m_outputPoly, outputAlong, outputAcross, m_outputSide, m_outputDir);
    if (!outputLocus)
        return kNoSolution;
    AcGePoint3d c2;
    if (TR_Presecisce(inputLocus.get(), outputLocus.get(), m_corner, c2) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    m_centers[1] = c2;

    AcGePoint3d t0;
    if (!FootPoint(m_inputPoly, c2, m_inputDir, inputAlong, inputAcross, t0))
        return SolutionFailure(kNoStartPoint, kNoStartPointMessage, mode);
    m_points[0] = t0;
    AcGePoint3d t3;
    if (!FootPoint(m_outputPoly, c2, m_outputDir, outputAlong, outputAcross, t3))
        return SolutionFailure(kNoEndPoint, kNoEndPointMessage, mode);
    m_points[3] = t3;

    const auto atStart = FrameAt(m_inputPoly, t0, m_inputSide, m_inputDir);
    if (!atStart)
        return SolutionFailure(kNoStartPoint, kNoStartPointMessage, mode);
    m_centers[0] = t0 + r1 * atStart->w;
    const AcGePoint3d j1 = t0 + r1 * (1.0 - std::cos(a1)) * atStart->w + r1 * std::sin(a1) * atStart->u;
    m_points[1] = j1;
    const auto atEnd = FrameAt(m_outputPoly, t3, m_outputSide, m_outputDir);
    if (!atEnd)
        return SolutionFailure(kNoEndPoint, kNoEndPointMessage, mode);
    m_centers[2] = t3 + r3 * atEnd->w;
    const AcGePoint3d j2 = t3 + r3 * (1.0 - std::cos(a3)) * atEnd->w + r3 * std::sin(a3) * atEnd->u;
    m_points[2] = j2;

    // The turn from edge to edge is shared by the three arcs; what the outer
    // arcs leave may be nothing or less, and the middle arc would then run
    // back on itself (a cusp): no solution.
    const double turn = kPi - ShorterAngle(atEnd->u, atStart->u);
    if (!(turn - a1 - a3 > kMinMiddleAngle))
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    m_angles[1] = ShorterAngle(j1 - c2, j2 - c2);
    return kSolved;
}
