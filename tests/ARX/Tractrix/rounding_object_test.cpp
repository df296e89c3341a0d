// The rounding objects: defaults per number of arcs, deletion through the
// base type, and the edges taken from picks, open entities and handles.

#include <memory>

#include "slanted_curve.h"
#include "TR_Geolib.h"
#include "acad/dbpolyline.h"
#include "entity_access.h"
#include "solution_codes.h"
#include "tractrix_msg.h"
#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

constexpr double kDeg = kPi / 180.0;

// One row of expected values. For n arcs there are n radii and n ratios of each sort but n + 1
// angles; marks is the value expected of the three drawing flags alike.
struct Defaults {
    int arcs;
    int asPolyline;
    std::vector<double> radii, radiusRatios, angleRatios, anglesDegrees;
    int marks;
};

// Any number other than 1 to 3 gives the base rounding, which has no arcs and is not told
// asPolyline.
std::unique_ptr<keluaZaokrozitev> Make(int arcs, int asPolyline)
{
    switch (arcs) {
    case 1: return std::make_unique<keluaZaokrozitev1>(asPolyline);
    case 2: return std::make_unique<keluaZaokrozitev2>(asPolyline);
    case 3: return std::make_unique<keluaZaokrozitev3>(asPolyline);
    default: return std::make_unique<keluaZaokrozitev>();
    }
}

// Copies into a vector, which can be compared in one step and is printed element by element on
// failure.
std::vector<double> Values(const CArray<double, double>& array)
{
    std::vector<double> out;
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

TEST(RoundingDefaults, EachKindOfRoundingStartsWithItsOwnArcs)
{
    // The radii are the ratios times a common length: 4 for two arcs (5 and 3 give 20 and 12), 12
    // for three. The last row shows that any asPolyline other than 0 switches the marks on as 1,
    // while m_asPolyline keeps the 7 as given.
    const Defaults table[] = {
        {0, 0, {}, {}, {}, {}, 0},
        {1, 1, {12}, {1}, {1}, {0, 0}, 1},
        {2, 1, {20, 12}, {5, 3}, {1, 2}, {15.75, 0, 0}, 1},
        {3, 0, {24, 12, 36}, {2, 1, 3}, {1, 2, 3}, {15.75, 144, 20.25, 0}, 0},
        {3, 7, {24, 12, 36}, {2, 1, 3}, {1, 2, 3}, {15.75, 144, 20.25, 0}, 1},
    };
    for (const Defaults& d : table) {
        SCOPED_TRACE("arcs " + std::to_string(d.arcs) + " asPolyline " + std::to_string(d.asPolyline));
        const auto r = Make(d.arcs, d.asPolyline);
        EXPECT_EQ(r->Stopnja(), d.arcs);
        EXPECT_EQ(Values(r->m_radii), d.radii);
        EXPECT_EQ(Values(r->m_radiusRatios), d.radiusRatios);
        EXPECT_EQ(Values(r->m_angleRatios), d.angleRatios);
        const std::vector<double> angles = Values(r->m_angles);
        // Stops here on a different size, since the loop indexes both vectors.
        ASSERT_EQ(angles.size(), d.anglesDegrees.size());
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], d.anglesDegrees[i] * kDeg, 1e-12) << "angle " << i;
        EXPECT_EQ(r->m_centers.length(), d.arcs);
        // Neighbouring arcs share a point, so n arcs have n + 1 points; the base rounding has
        // none.
        EXPECT_EQ(r->m_points.length(), d.arcs == 0 ? 0 : d.arcs + 1);
        EXPECT_EQ(r->m_drawCenterMarks, d.marks);
        EXPECT_EQ(r->m_drawLabels, d.marks);
        EXPECT_EQ(r->m_drawTangentMarks, d.marks);
        EXPECT_EQ(r->m_asPolyline, d.asPolyline);
        EXPECT_EQ(r->m_legacyReactor, 0);
        EXPECT_EQ(r->m_inputSide, -1);
        EXPECT_EQ(r->m_outputSide, -1);
        EXPECT_EQ(r->m_inputDir, -1);
        EXPECT_EQ(r->m_outputDir, -1);
        EXPECT_EQ(r->m_inputPoly, nullptr);
        EXPECT_EQ(r->m_outputPoly, nullptr);
        EXPECT_TRUE(r->m_mainHandle.isNull());
        EXPECT_EQ(r->m_corner, AcGePoint3d::kOrigin);
    }
}

TEST(RoundingDefaults, TheBaseRoundingSolvesNothing)
{
    keluaZaokrozitev r;
    // FindSolution returns 0 here just as it does for a solved rounding, so a caller can tell the
    // difference only by the empty arrays.
    EXPECT_EQ(r.FindSolution(1), 0);
    EXPECT_EQ(r.m_angles.GetSize(), 0);
    EXPECT_EQ(r.m_points.length(), 0);
}

TEST(RoundingDefaults, ThreeArcMiddleAngleIsPiLessTheOuterTwo)
{
    keluaZaokrozitev3 r(0);
    // 180 - 15.75 - 20.25 leaves 144 degrees. The subtraction is written out in radians because
    // the comparison allows only a few units in the last place.
    EXPECT_DOUBLE_EQ(r.m_angles[1], 3.141592653589793 - 15.75 * 3.141592653589793 / 180.0 -
                                        20.25 * 3.141592653589793 / 180.0);
}

// Owners hold roundings by the base type; deleting one must run the whole
// destructor chain.
TEST(RoundingDefaults, DeletingThroughTheBaseRunsTheSubclassDestructor)
{
    // Static because a member function of a local class cannot use an automatic variable of the
    // function around it.
    static bool destroyed = false;
    struct Watched : keluaZaokrozitev2 {
        Watched() : keluaZaokrozitev2(1) {}
        ~Watched() override { destroyed = true; }
    };
    keluaZaokrozitev* r = new Watched;
    // release gives up the smart pointer's ownership, so the rounding alone holds the polyline
    // when it is deleted.
    r->m_inputPoly = Polyline({{0, 0, 0}, {10, 0, 0}}).release();
    delete r;
    EXPECT_TRUE(destroyed);
}

class RoundingEdges : public RoundingTest {};

TEST_F(RoundingEdges, EveryKindOfEdgeBecomesAWorkingPolyline)
{
    const AcDbObjectId line = AddLine(Pt(0, 0), Pt(100, 0));
    auto* arc = new AcDbArc(Pt(0, 0), 50, 0, kPi / 2);
    const AcDbObjectId arcId = Add(arc);
    const AcDbObjectId polyline = AddPolyline({{0, 0, 0}, {40, 0, 0.2}, {80, 10, 0}});
    // The straight of 60 and the arc of length 40 make the 100 expected for the alignment.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(60), vantor::civil::arcSpec(100, 40)}, 0, 0, 0);
    struct Case {
        const char* kind;
        AcDbObjectId id;
        AcGePoint3d pick, nearest;
        double length;
    };
    // A length of -1 is not checked. The polyline is picked at (0, -3), beside its start, so the
    // nearest point is its end at (0, 0).
    const Case cases[] = {
        {"line", line, Pt(30, 5), Pt(30, 0), 100},
        {"arc", arcId, Pt(60, 0), Pt(50, 0), 50 * kPi / 2},
        {"polyline", polyline, Pt(0, -3), Pt(0, 0), -1},
        {"alignment", road, Pt(20, 4), Pt(20, 0), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        keluaZaokrozitev1 r(1);
        ads_point pick = {c.pick.x, c.pick.y, c.pick.z};
        ASSERT_EQ(r.GetPolylineV(c.id, pick), 0);
        ASSERT_NE(r.m_inputPoly, nullptr);
        EXPECT_EQ(r.m_inputHandle, c.id.handle());
        ExpectNear(r.m_inputPoint, c.nearest, 1e-9);
        if (c.length > 0) {
            EXPECT_NEAR(LengthOf(r.m_inputPoly), c.length, 1e-9);
        }
        // The working polyline is a copy outside the drawing: it has no object id, even when the
        // edge was a polyline already.
        EXPECT_TRUE(r.m_inputPoly->objectId().isNull());
    }
    // Each rounding has gone at the end of its pass, so the count of automation objects must be
    // back at its starting value.
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), live_);
}

TEST_F(RoundingEdges, TheSameEntityTwiceIsRefused)
{
    const AcDbObjectId line = AddLine(Pt(0, 0), Pt(100, 0));
    keluaZaokrozitev1 r(1);
    ads_point pick = {10, 0, 0};
    ASSERT_EQ(r.GetPolylineV(line, pick), 0);
    // A leftover handle shows that the refusal clears the second edge instead of leaving an old
    // one in place.
    r.m_outputHandle = AcDbHandle(0x77);
    ClearTranscript();
    EXPECT_EQ(r.GetPolylineI(line, pick), 2);
    EXPECT_TRUE(r.m_outputHandle.isNull());
    EXPECT_EQ(r.m_outputPoly, nullptr);
    EXPECT_EQ(Count(Transcript(), kSameEdge), 1) << Transcript();
}

TEST_F(RoundingEdges, PicksKeepTheSnapPointStoredPointsLieInThePlane)
{
    const AcDbObjectId line = AddLine(Pt(0, 0, 5), Pt(100, 0, 5));
    keluaZaokrozitev1 picked(1);
    ads_point pick = {30, 2, 5};
    ASSERT_EQ(picked.GetPolylineV(line, pick), 0);
    // All three coordinates of the nearest point, as the host snaps it.
    AcGePoint3d snapped(-1, -1, -1);
    ASSERT_EQ(TR_FindClosesPnt(picked.m_inputPoly, Pt(30, 2, 5), snapped), 0);
    EXPECT_EQ(picked.m_inputPoint, snapped);
    // Points are compared with ==, which allows the library's tolerance, so z is compared once
    // more as a plain number.
    EXPECT_EQ(picked.m_inputPoint.z, snapped.z);

    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, line, AcDb::kForRead), Acad::eOk);
    keluaZaokrozitev1 stored(1);
    // A stored point above the plane: only a point snapped from it is kept.
    stored.m_inputPoint = Pt(0, 0, 9);
    // From the entity, the point (30, 2, 5) becomes (30, 0, 0): nearest on the line and with z at
    // 0, although the line lies at z 5. The entity stays open until both edges are taken.
    EXPECT_EQ(stored.SetPolylineV(entity, Pt(30, 2, 5)), 0);
    EXPECT_EQ(stored.SetPolylineI(entity, Pt(60, 2, 5)), 0);  // the entity forms compare no handles
    entity->close();
    EXPECT_EQ(stored.m_inputHandle, line.handle());
    EXPECT_EQ(stored.m_outputHandle, line.handle());
    ExpectNear(stored.m_inputPoint, Pt(30, 0), 1e-9);
    EXPECT_EQ(stored.m_inputPoint.z, 0.0);
    EXPECT_EQ(stored.m_outputPoint.z, 0.0);
}

TEST_F(RoundingEdges, StoredHandlesOfEdgesThatCannotBeUsed)
{
    const AcDbObjectId point = Add(new AcDbPoint(Pt(1, 1)));
    // The return value alone does not tell whether an edge is usable. By handle, a point entity
    // gives 0 with no polyline and no stored handle; by pick, it gives an error code and the
    // handle is kept.
    keluaZaokrozitev2 r(1);
    ads_point at = {1, 1, 0};
    // Opened but not converted: the caller finds the polyline missing.
    EXPECT_EQ(r.SetPolylineV(point.handle(), at), 0);
    EXPECT_EQ(r.m_inputPoly, nullptr);
    EXPECT_TRUE(r.m_inputHandle.isNull());
    // Not in the drawing at all.
    EXPECT_EQ(r.SetPolylineI(AcDbHandle(0xFFFFF), at), 1);
    // Picked: refused by its kind, named.
    vantor::host::clearTranscript();
    EXPECT_EQ(r.GetPolylineV(point, at), kEdgeOfWrongKind);
    EXPECT_EQ(r.m_inputHandle, point.handle());
    EXPECT_NE(vantor::host::transcript().find(L"(POINT " + std::wstring(HandleToText(point.handle()).GetString()) + L")."),
              std::wstring::npos)
        << vantor::host::transcript();
}

TEST_F(RoundingEdges, AnEdgeNotInPlanIsRefusedByName)
{
    // An arc in a slanted plane is an ellipse seen from above: no edge.
    const AcDbObjectId edge = Add(vantor::test::newSlantedArcPolyline());
    keluaZaokrozitev2 r(1);
    ads_point at = {10, 0, 0};
    vantor::host::clearTranscript();
    EXPECT_EQ(r.GetPolylineV(edge, at), kEdgeNotInPlan);
    EXPECT_EQ(r.m_inputPoly, nullptr);
    CString said;
    said.Format(GetTrMsg('m', kNotInPlanEdgeMessage).GetString(), (L"LWPOLYLINE " + HandleToText(edge.handle())).GetString());
    said.Replace(L"\n", L"");
    // Searching for an empty string succeeds in any transcript, so the expected message must have
    // content first.
    EXPECT_FALSE(said.IsEmpty());
    EXPECT_NE(vantor::host::transcript().find(said.GetString()), std::wstring::npos) << vantor::host::transcript();
}

TEST_F(RoundingEdges, TakingAnEdgeAgainReplacesItsWorkingPolyline)
{
    const AcDbObjectId shortLine = AddLine(Pt(0, 0), Pt(10, 0));
    const AcDbObjectId longLine = AddLine(Pt(0, 5), Pt(90, 5));
    keluaZaokrozitev3 r(0);
    ads_point pick = {1, 1, 0};
    ASSERT_EQ(r.SetPolylineV(shortLine.handle(), pick), 0);
    ASSERT_EQ(r.SetPolylineV(longLine.handle(), pick), 0);
    // Handle, length and nearest point must all belong to the second line: 90 instead of 10 long,
    // and the pick (1, 1) now falls on (1, 5).
    EXPECT_EQ(r.m_inputHandle, longLine.handle());
    EXPECT_NEAR(LengthOf(r.m_inputPoly), 90.0, 1e-9);
    ExpectNear(r.m_inputPoint, Pt(1, 5), 1e-9);
}

}  // namespace
