// The rounding objects: construction, defaults per number of arcs, and the
// edges taken from picks, open entities or stored handles.
#include "rounding.h"

#include <initializer_list>

#include "TR_Geolib.h"
#include "acad/acutads.h"
#include "edge_geometry.h"
#include "picked_curve.h"
#include "solution_codes.h"
#include "tractrix_msg.h"

namespace {

// Sets up roundings of one, two or three arcs and turns their two edges into working polylines.
// Picks, open entities and stored handles all end in TakeEdge, which refuses or converts an edge,
// records its handle and finds the edge point. The base class owns both polylines, while each
// derived Initialize gives the arrays the lengths its number of arcs needs. The input edge has to
// be picked before the output edge, because GetPolylineI compares with its handle.
constexpr double kPi = 3.141592653589793;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Replaces whatever the array held; its length becomes the number of values given.
void Fill(CArray<double, double>& array, std::initializer_list<double> values)
{
    array.SetSize(static_cast<INT_PTR>(values.size()));
    INT_PTR i = 0;
    for (double v : values)
        array[i++] = v;
}

// Emptying first puts old entries back to the origin too. The length matters, because a solver
// assigns by index, as the one-arc FindSolution does with m_points[0] and m_points[1].
void Size(AcGePoint3dArray& array, int entries)
{
    array.setLogicalLength(0);
    for (int i = 0; i < entries; ++i)
        array.append(AcGePoint3d::kOrigin);
}

void SayEdge(int message, const CString& edge)
{
    const CString text = PickRefusalText(GetTrMsg('m', message), edge);
    // Printed through %s so that a percent sign in the text is not read as a format.
    acutPrintf(L"%s", text.GetString());
}

// Converts the entity into the edge's working polyline and records the edge.
// The point of the polyline nearest to near becomes the edge point.
int TakeEdge(AcDbEntity* edge, const AcGePoint3d& near, bool flatten, AcDbHandle& handle, AcDbPolyline*& poly,
             AcGePoint3d& point)
{
    // Comes before the checks, so that a refused edge does not leave the former edge's polyline in
    // use.
    DisposePolyline(poly);
    // Relies on kSolved being 0. For any other code EdgeRefusal has already printed the reason.
    if (const int refused = EdgeRefusal(edge))
        return refused;
    if (TR_CreatePoly(edge, &poly) != 0) {
        // A kind it takes that still reads as no path (an alignment out of
        // the civil layer's reach).
        SayEdge(kEdgeWithoutPathMessage, CheckPickedCurve(edge, kEdgeKinds).Curve());
        return kEdgeWithoutPath;
    }
    // Written only after the conversion, so a refusal leaves the caller's handle as it was.
    handle = edge->objectId().handle();
    TR_FindClosesPnt(poly, near, point);
    if (flatten)
        point.z = 0.0;
    return 0;
}

}  // namespace

// Maps the fault twice, to a message and to the code returned. Any fault other than wrong kind or
// not in plan counts as an edge without a path.
int EdgeRefusal(const AcDbEntity* edge)
{
    const PickedCurveCheck check = CheckPickedCurve(edge, kEdgeKinds);
    if (!check.Refused())
        return kSolved;
    const int message = check.fault == PickedCurveFault::kWrongKind  ? kEdgeOfWrongKindMessage
                        : check.fault == PickedCurveFault::kNotInPlan ? kNotInPlanEdgeMessage
                                                                      : kEdgeWithoutPathMessage;
    SayEdge(message, check.CurveAndWhy());
    return check.fault == PickedCurveFault::kWrongKind  ? kEdgeOfWrongKind
           : check.fault == PickedCurveFault::kNotInPlan ? kEdgeNotInPlan
                                                         : kEdgeWithoutPath;
}

// The member initialisers have already set both polyline pointers to null, so Initialize passes no
// stray address to DisposePolyline.
keluaZaokrozitev::keluaZaokrozitev() { Initialize(); }

keluaZaokrozitev::~keluaZaokrozitev()
{
    DisposePolyline(m_inputPoly);
    DisposePolyline(m_outputPoly);
}

int keluaZaokrozitev::FindSolution(int /*mode*/) { return 0; }

int keluaZaokrozitev::Stopnja() { return 0; }

// Not virtual: called through the base type it resets these members alone and leaves the radii,
// angles and points of a derived rounding as they are.
void keluaZaokrozitev::Initialize()
{
    m_inputHandle = 0;
    m_outputHandle = 0;
    DisposePolyline(m_inputPoly);
    DisposePolyline(m_outputPoly);
    m_mainHandle = 0;
    m_drawCenterMarks = 0;
    m_drawLabels = 0;
    m_drawTangentMarks = 0;
    m_legacyReactor = 0;
    m_inputSide = -1;
    m_outputSide = -1;
    m_inputDir = -1;
    m_outputDir = -1;
    m_corner = AcGePoint3d::kOrigin;
}

int keluaZaokrozitev::GetPolylineV(AcDbObjectId edge, ads_point pick)
{
    // GetPolylineI compares with this handle. The one that TakeEdge fills is a local and is
    // dropped.
    m_inputHandle = edge.handle();
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, edge, AcDb::kForRead) != Acad::eOk)
        return 1;
    AcDbHandle handle;
    const int result = TakeEdge(entity, TR_AdsToAcGePoint(pick), false, handle, m_inputPoly, m_inputPoint);
    entity->close();
    return result;
}

int keluaZaokrozitev::GetPolylineI(AcDbObjectId edge, ads_point pick)
{
    if (edge.handle() == m_inputHandle) {
        // Keeps the handle of an earlier output pick from standing after this refusal.
        m_outputHandle = 0;
        PrintTrMsg(40732);
        return 2;
    }
    m_outputHandle = edge.handle();
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, edge, AcDb::kForRead) != Acad::eOk)
        return 1;
    AcDbHandle handle;
    const int result = TakeEdge(entity, TR_AdsToAcGePoint(pick), false, handle, m_outputPoly, m_outputPoint);
    entity->close();
    return result;
}

int keluaZaokrozitev::SetPolylineV(AcDbEntity* edge, AcGePoint3d point)
{
    // The member handle is passed directly, so unlike in GetPolylineV it changes only when the
    // conversion succeeds.
    return TakeEdge(edge, point, true, m_inputHandle, m_inputPoly, m_inputPoint);
}

int keluaZaokrozitev::SetPolylineI(AcDbEntity* edge, AcGePoint3d point)
{
    return TakeEdge(edge, point, true, m_outputHandle, m_outputPoly, m_outputPoint);
}

int keluaZaokrozitev::SetPolylineV(AcDbHandle edge, ads_point point)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, TR_OIdFromHandle(edge), AcDb::kForRead) != Acad::eOk)
        return 1;
    // Takes the overload for open entities, which puts the edge point at z = 0 and leaves closing
    // to this method.
    SetPolylineV(entity, TR_AdsToAcGePoint(point));
    entity->close();
    return 0;
}

int keluaZaokrozitev::SetPolylineI(AcDbHandle edge, ads_point point)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, TR_OIdFromHandle(edge), AcDb::kForRead) != Acad::eOk)
        return 1;
    SetPolylineI(entity, TR_AdsToAcGePoint(point));
    entity->close();
    return 0;
}

keluaZaokrozitev1::keluaZaokrozitev1(int asPolyline)
{
    // Must precede Initialize, which derives the three drawing flags from it.
    m_asPolyline = asPolyline;
    Initialize();
}

keluaZaokrozitev1::~keluaZaokrozitev1() = default;

int keluaZaokrozitev1::Stopnja() { return 1; }

void keluaZaokrozitev1::Initialize()
{
    m_drawCenterMarks = m_drawLabels = m_drawTangentMarks = m_asPolyline != 0 ? 1 : 0;
    Fill(m_radii, {12.0});
    Fill(m_radiusRatios, {1.0});
    Fill(m_angleRatios, {1.0});
    // One entry more than there are arcs: the last stays 0 and gives the final vertex no bulge
    // when drawn.
    Fill(m_angles, {0.0, 0.0});
    Size(m_centers, 1);
    Size(m_points, 2);
}

keluaZaokrozitev2::keluaZaokrozitev2(int asPolyline)
{
    m_asPolyline = asPolyline;
    Initialize();
}

keluaZaokrozitev2::~keluaZaokrozitev2() = default;

int keluaZaokrozitev2::Stopnja() { return 2; }

void keluaZaokrozitev2::Initialize()
{
    m_drawCenterMarks = m_drawLabels = m_drawTangentMarks = m_asPolyline != 0 ? 1 : 0;
    Fill(m_radii, {20.0, 12.0});
    // In step with the radii above: 20 to 12 is 5 to 3.
    Fill(m_radiusRatios, {5.0, 3.0});
    Fill(m_angleRatios, {1.0, 2.0});
    Fill(m_angles, {Radians(15.75), 0.0, 0.0});
    Size(m_centers, 2);
    Size(m_points, 3);
}

keluaZaokrozitev3::keluaZaokrozitev3(int asPolyline)
{
    m_asPolyline = asPolyline;
    Initialize();
}

keluaZaokrozitev3::~keluaZaokrozitev3() = default;

int keluaZaokrozitev3::Stopnja() { return 3; }

void keluaZaokrozitev3::Initialize()
{
    m_drawCenterMarks = m_drawLabels = m_drawTangentMarks = m_asPolyline != 0 ? 1 : 0;
    Fill(m_radii, {24.0, 12.0, 36.0});
    Fill(m_radiusRatios, {2.0, 1.0, 3.0});
    Fill(m_angleRatios, {1.0, 2.0, 3.0});
    // The three arcs together make a half turn: 15.75 + 144 + 20.25 = 180 degrees. The closing 0
    // belongs to the end point.
    Fill(m_angles, {Radians(15.75), kPi - Radians(15.75) - Radians(20.25), Radians(20.25), 0.0});
    Size(m_centers, 3);
    Size(m_points, 4);
}
