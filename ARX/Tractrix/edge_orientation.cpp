// Where the two edges of a rounding meet, which part of each is kept, on
// which side the rounding lies, and the short pieces around the corner that
// the solutions work on.
#include <cmath>

#include "TR_Geolib.h"
#include "acad/acutads.h"
#include "acad/geinters.h"
#include "edge_geometry.h"
#include "rounding.h"
#include "tractrix_msg.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Distance along the polyline of its point nearest to p.
bool DistanceOfNearest(AcDbPolyline* polyline, const AcGePoint3d& p, double& distance)
{
    AcGePoint3d on;
    return polyline->getClosestPointTo(p, on) == Acad::eOk && polyline->getDistAtPoint(on, distance) == Acad::eOk;
}

// Distance along the polyline of a point on it (the corner), taken from its
// nearest point when rounding puts it just off the polyline.
bool DistanceOfPointOn(AcDbPolyline* polyline, const AcGePoint3d& p, double& distance)
{
    return polyline->getDistAtPoint(p, distance) == Acad::eOk || DistanceOfNearest(polyline, p, distance);
}

// The point at a distance, taken at the nearer end when the distance lies
// beyond it (a corner at an end leaves nothing 0.001 beyond).
AcGePoint3d PointAtDistance(AcDbPolyline* polyline, double distance)
{
    AcGePoint3d p;
    if (polyline->getPointAtDist(distance, p) == Acad::eOk)
        return p;
    if (distance <= 0.0)
        polyline->getStartPoint(p);
    else
        polyline->getEndPoint(p);
    return p;
}

AcGePoint3d PointAtDistanceOr(AcDbPolyline* polyline, double distance, const AcGePoint3d& fallback)
{
    AcGePoint3d p;
    return polyline->getPointAtDist(distance, p) == Acad::eOk ? p : fallback;
}

bool TangentAt(AcDbPolyline* polyline, const AcGePoint3d& p, AcGeVector3d& t)
{
    return polyline->getFirstDeriv(p, t) == Acad::eOk;
}

bool SegmentsCross(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0, const AcGePoint3d& b1)
{
    const double from1[3] = {a0.x, a0.y, a0.z};
    const double to1[3] = {a1.x, a1.y, a1.z};
    const double from2[3] = {b0.x, b0.y, b0.z};
    const double to2[3] = {b1.x, b1.y, b1.z};
    double at[3];
    return acdbInters(from1, to1, from2, to2, 1, at) == RTNORM;
}

// How far the arcs may reach along an edge, from the radii of the rounding.
double ArcReach(const CArray<double, double>& radii)
{
    switch (radii.GetSize()) {
    case 1: return 1.5 * radii[0];
    case 2: return radii[0] > radii[1] ? radii[0] : radii[1];
    case 3: return 2.0 * radii[1];
    default: return 30.0;
    }
}

// Replaces the polyline by its piece between two distances; it stays whole
// when the piece cannot be made.
void Trim(AcDbPolyline*& polyline, double from, double to, int mode)
{
    AcDbPolyline* piece = nullptr;
    if (TR_ShortenPolyline(polyline, from, to, &piece) == 0) {
        DisposePolyline(polyline);
        polyline = piece;
    } else if (mode > 0) {
        acutPrintf(L"\nNapaka pri kraj\u0161anju polylinije!");
    }
}

}  // namespace

int keluaZaokrozitev::GetOrientation(int mode)
{
    // Without both edges there is nothing to orient; the solution then finds
    // no arc centres.
    if (!m_inputPoly || !m_outputPoly)
        return 0;
    int inputSide = -1;
    int outputSide = -1;
    int inputDir = -1;
    int outputDir = -1;
    const AcGePoint3d pv = m_inputPoint;
    const AcGePoint3d pi = m_outputPoint;

    AcGePoint3d corner;
    bool met = TR_Presecisce(m_inputPoly, m_outputPoly, pv, corner) == 0;
    if (!met) {
        TR_PolyExtend(m_inputPoly, pv);
        TR_PolyExtend(m_outputPoly, pi);
        met = TR_Presecisce(m_inputPoly, m_outputPoly, pv, corner) == 0;
    }

    double deflection = kPi / 3.0;
    double dv = 0.0;
    double di = 0.0;
    if (met) {
        m_corner = corner;
        double pickV = 0.0;
        double pickI = 0.0;
        // Sides and directions guessed from distances the host did not give would
        // put the rounding on the wrong side of an edge.
        if (!DistanceOfPointOn(m_inputPoly, corner, dv) || !DistanceOfNearest(m_inputPoly, pv, pickV) ||
            !DistanceOfPointOn(m_outputPoly, corner, di) || !DistanceOfNearest(m_outputPoly, pi, pickI))
            return 1;
        inputDir = dv < pickV ? 1 : -1;
        outputDir = di < pickI ? 1 : -1;
        const AcGePoint3d qv = PointAtDistance(m_inputPoly, dv + inputDir / 1000.0);
        const AcGePoint3d qi = PointAtDistance(m_outputPoly, di + outputDir / 1000.0);
        AcGeVector3d tv, ti;
        if (!TangentAt(m_inputPoly, qv, tv) || !TangentAt(m_outputPoly, qi, ti))
            return 1;
        inputSide = CounterClockwiseAngle(tv, qi - corner) < kPi ? 1 : -1;
        outputSide = CounterClockwiseAngle(ti, qv - corner) < kPi ? 1 : -1;
        deflection = kPi - ShorterAngle(qv - corner, qi - corner);
    } else {
        if (TR_GetSideOfPoint(pi, m_inputPoly, &inputSide) != 0 ||
            TR_GetSideOfPoint(pv, m_outputPoly, &outputSide) != 0)
            return 1;
        AcGePoint3d pvPlus = pv, pvMinus = pv, piPlus = pi, piMinus = pi;
        double d = 0.0;
        if (DistanceOfNearest(m_inputPoly, pv, d)) {
            pvPlus = PointAtDistanceOr(m_inputPoly, d + 0.001, pv);
            pvMinus = PointAtDistanceOr(m_inputPoly, d - 0.001, pv);
        }
        if (DistanceOfNearest(m_outputPoly, pi, d)) {
            piPlus = PointAtDistanceOr(m_outputPoly, d + 0.001, pi);
            piMinus = PointAtDistanceOr(m_outputPoly, d - 0.001, pi);
        }
        // The closest pair of points just off the picks whose link does not
        // cross the link of the picks tells which way each edge runs away.
        struct Pair {
            AcGePoint3d a, b;
            int inputDir, outputDir;
        };
        const Pair pairs[] = {{pvPlus, piPlus, -1, -1}, {pvPlus, piMinus, -1, 1}, {pvMinus, piPlus, 1, -1},
                              {pvMinus, piMinus, 1, 1}};
        double limit = 10.0 * pvPlus.distanceTo(piPlus);
        for (const Pair& pair : pairs) {
            const double distance = pair.a.distanceTo(pair.b);
            if (distance < limit && !SegmentsCross(pair.a, pair.b, pv, pi)) {
                limit = distance;
                inputDir = pair.inputDir;
                outputDir = pair.outputDir;
            }
        }
        m_corner = AcGePoint3d((pv.x + pi.x) / 2.0, (pv.y + pi.y) / 2.0, (pv.z + pi.z) / 2.0);
    }

    if (met) {
        const double length = 1.5 * ArcReach(m_radii) / std::tan((kPi - deflection) / 2.0);
        Trim(m_inputPoly, dv - inputDir * 1.0, dv + inputDir * length, mode);
        Trim(m_outputPoly, di - outputDir * 1.0, di + outputDir * length, mode);
    }

    if (mode == 1) {
        m_inputSide = inputSide;
        m_outputSide = outputSide;
        m_inputDir = inputDir;
        m_outputDir = outputDir;
    }
    return 0;
}

int keluaZaokrozitev::GetOrientationPoints(int mode)
{
    if (!m_inputPoly || !m_outputPoly) {
        if (mode > 0)
            PrintTrMsg(40736);
        return 1;
    }
    AcGePoint3d endV, endI;
    if (m_inputDir > 0)
        m_inputPoly->getStartPoint(endV);
    else
        m_inputPoly->getEndPoint(endV);
    if (m_outputDir > 0)
        m_outputPoly->getStartPoint(endI);
    else
        m_outputPoly->getEndPoint(endI);

    // The corner the rounding was built at is the crossing nearest its edge
    // points, which lie by its tangent points: edges that cross twice (a loop
    // and a line through it) have another one, and a rounding read from the
    // drawing knows no corner of its own.
    const AcGePoint3d near((m_inputPoint.x + m_outputPoint.x) / 2.0, (m_inputPoint.y + m_outputPoint.y) / 2.0, 0.0);
    AcGePoint3d corner;
    if (TR_Presecisce(m_inputPoly, m_outputPoly, near, corner) != 0) {
        TR_PolyExtend(m_inputPoly, endV);
        TR_PolyExtend(m_outputPoly, endI);
        if (TR_Presecisce(m_inputPoly, m_outputPoly, near, corner) != 0) {
            if (mode > 0)
                PrintTrMsg(40736);
            return 1;
        }
    }
    m_corner = corner;

    double dv = 0.0;
    if (!DistanceOfPointOn(m_inputPoly, m_corner, dv) ||
        m_inputPoly->getPointAtDist(dv + m_inputDir * 0.01, m_inputPoint) != Acad::eOk)
        return 2;
    double di = 0.0;
    if (!DistanceOfPointOn(m_outputPoly, m_corner, di) ||
        m_outputPoly->getPointAtDist(di + m_outputDir * 0.01, m_outputPoint) != Acad::eOk)
        return 2;
    return 0;
}
