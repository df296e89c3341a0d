// Two arcs tangent to each other, the first to the input edge and the second
// to the output edge, sharing the turn in the quotient of the angle ratios.
#include <cmath>

#include "TR_Geolib.h"
#include "edge_geometry.h"
#include "first_angle_search.h"
#include "rounding.h"
#include "solution_codes.h"

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

// Lets SearchFirstAngle try first angles until the two angles stand in the wanted quotient. Each
// try is one pass of FindSolution1, which leaves its centres, points and angles in the members, so
// these hold the last pass tried.
int keluaZaokrozitev2::FindSolution(int mode)
{
    // Zero radii or ratios make the centres and the quotient infinite or NaN.
    for (double value : {m_radii[0], m_radii[1], m_angleRatios[0], m_angleRatios[1]})
        if (!IsPositiveFinite(value))
            return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    if (GetOrientation(mode) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);

    // Only the quotient counts: ratios 2 and 1 give the same arcs as 4 and 2.
    const double quotient = m_angleRatios[0] / m_angleRatios[1];
    const FirstAngleSearch search = SearchFirstAngle(quotient, [&](double a1, double& a2) {
        m_angles[0] = a1;
        // With a second angle of 0 the pass gets outputAlong = 0 and outputAcross = r2, the plain
        // offset of the second centre from the output edge. The pass then overwrites this 0 with
        // the angle it finds.
        m_angles[1] = 0.0;
        const int code = FindSolution1(mode);
        a2 = m_angles[1];
        return code;
    });
    switch (search.end) {
    case FirstAngleEnd::Found:
        return kSolved;
    case FirstAngleEnd::PassFailed:
        return kNoSolution;  // the pass said why
    default:
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    }
}

// One pass for a given first angle: the second centre is where two loci cross, one per edge; the
// tangent points, the first centre and the second angle follow from it.
int keluaZaokrozitev2::FindSolution1(int mode)
{
    const double r1 = m_radii[0];
    const double r2 = m_radii[1];
    const double a1 = m_angles[0];
    const double a2 = m_angles[1];
    // The second centre seen from a tangent point on each edge.
    const double inputAlong = (r1 - r2) * std::sin(a1);
    // The centres lie |r1 - r2| apart. With r1 = 100 and r2 = 60, a first angle of 0 gives along 0
    // and across 60; 90 degrees gives along 40 and across 100.
    const double inputAcross = r1 - (r1 - r2) * std::cos(a1);
    const double outputAlong = (r2 - r1) * std::sin(a2);
    const double outputAcross = r1 - (r1 - r2) * std::cos(a2);

    const auto inputLocus = LocusPolyline(m_inputPoly, inputAlong, inputAcross, m_inputSide, m_inputDir);
    const auto outputLocus = LocusPolyline(m_outputPoly, outputAlong, outputAcross, m_outputSide, m_outputDir);
    if (!inputLocus || !outputLocus)
        return kNoSolution;
    AcGePoint3d c2;
    if (TR_Presecisce(inputLocus.get(), outputLocus.get(), m_corner, c2) != 0)
        return SolutionFailure(kNoSolution, kNoSolutionMessage, mode);
    m_centers[1] = c2;

    AcGePoint3d t0;
    // The same along and across that built the locus lead back from the centre to the tangent
    // point on the edge.
    if (!FootPoint(m_inputPoly, c2, m_inputDir, inputAlong, inputAcross, t0))
        return SolutionFailure(kNoStartPoint, kNoStartPointMessage, mode);
    m_points[0] = t0;
    AcGePoint3d t2;
    if (!FootPoint(m_outputPoly, c2, m_outputDir, outputAlong, outputAcross, t2))
        return SolutionFailure(kNoEndPoint, kNoEndPointMessage, mode);
    m_points[2] = t2;

    const auto atStart = FrameAt(m_inputPoly, t0, m_inputSide, m_inputDir);
    if (!atStart)
        return SolutionFailure(kNoStartPoint, kNoStartPointMessage, mode);
    m_centers[0] = t0 + r1 * atStart->w;
    const auto atEnd = FrameAt(m_outputPoly, t2, m_outputSide, m_outputDir);
    if (!atEnd)
        return SolutionFailure(kNoEndPoint, kNoEndPointMessage, mode);
    // Frame directions 60 degrees apart make a turn of 120; a first angle of 40 then leaves 80 for
    // the second.
    const double turn = kPi - ShorterAngle(atEnd->u, atStart->u);
    m_angles[1] = turn - m_angles[0];
    const double second = m_angles[1];
    // The point where the arcs meet, reached from the end point back along the second arc. A
    // second angle of 0 gives t2 itself, 90 degrees gives r2 across and r2 along.
    m_points[1] = t2 + r2 * (1.0 - std::cos(second)) * atEnd->w + r2 * std::sin(second) * atEnd->u;
    return kSolved;
}
