// One arc of the given radius between two edges.

#include <limits>
#include <memory>

#include "TR_Geolib.h"
#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

class OneArc : public RoundingTest {};

TEST_F(OneArc, StraightEdgesAtACorner)
{
    struct Case {
        double interiorDegrees, radius;
    };
    for (const Case c : {Case{90, 12}, Case{150, 12}, Case{60, 5}}) {
        SCOPED_TRACE(c.interiorDegrees);
        keluaZaokrozitev1 r(1);
        r.m_radii[0] = c.radius;
        CornerEdges(r, c.interiorDegrees);
        ASSERT_EQ(r.FindSolution(1), 0);
        const double deflection = kPi - c.interiorDegrees * kPi / 180;
        EXPECT_NEAR(r.m_angles[0], deflection, 1e-12);
        EXPECT_EQ(r.m_angles[1], 0.0);
        const double tangent = c.radius * std::tan(deflection / 2);
        const double a = deflection;  // direction of the output edge
        ExpectNear(r.m_points[0], Pt(-tangent, 0), 1e-9, "start");
        ExpectNear(r.m_points[1], Pt(tangent * std::cos(a), tangent * std::sin(a)), 1e-9, "end");
        ExpectNear(r.m_centers[0], Pt(-tangent, c.radius), 1e-9, "centre");
    }
}

// Curved edges: an alignment of a line and a left curve, and an arc crossing
// it; the arc of the rounding touches both.
TEST_F(OneArc, AlignmentAndArcAsEdges)
{
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(80), vantor::civil::arcSpec(300, 100)}, -80, 0, 0);
    auto* arc = new AcDbArc(Pt(60, -200), 220, kPi / 4, 3 * kPi / 4);
    const AcDbObjectId edge = Add(arc);
    keluaZaokrozitev1 r(1);
    r.m_radii[0] = 15;
    ASSERT_EQ(PickEdges(r, road, Pt(-40, 0), edge, Pt(150, -20)), 0);
    ASSERT_EQ(r.FindSolution(1), 0);
    AcDbPolyline* p = nullptr;
    RoundingInternals::createPoly(r, p);
    std::unique_ptr<AcDbPolyline> rounding(p);
    ASSERT_TRUE(rounding);
    AcDbEntity* roadEntity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(roadEntity, road, AcDb::kForRead), Acad::eOk);
    AcDbPolyline* roadPoly = nullptr;
    ASSERT_EQ(TR_CreatePoly(roadEntity, &roadPoly), 0);
    roadEntity->close();
    std::unique_ptr<AcDbPolyline> roadLine(roadPoly);
    AcDbArc copy(Pt(60, -200), 220, kPi / 4, 3 * kPi / 4);
    ExpectTangentChain(*rounding, *roadLine, copy, 1e-9);
    EXPECT_NEAR(r.m_centers[0].distanceTo(r.m_points[0]), 15, 1e-9);
    EXPECT_NEAR(r.m_centers[0].distanceTo(r.m_points[1]), 15, 1e-9);
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), live_);
}

TEST_F(OneArc, AnEdgeTooShortForTheArc)
{
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(0, 0));
    const AcDbObjectId out = AddLine(Pt(0, 0), Pt(0, 5));
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        keluaZaokrozitev1 r(1);
        ASSERT_EQ(PickEdges(r, in, Pt(-50, 0), out, Pt(0, 2.5)), 0);
        // The orientation a stored rounding would bring along.
        r.m_inputSide = r.m_outputSide = 1;
        r.m_outputDir = 1;
        ClearTranscript();
        EXPECT_EQ(r.FindSolution(mode), 1);
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), mode) << Transcript();
    }
}

// A radius of 0 (typed or stored) would give NaN angles; it is refused before
// the edges are touched.
TEST_F(OneArc, RadiiThatAreNotPositiveNumbersAreRefused)
{
    const AcDbObjectId in = AddLine(Pt(-100, 50), Pt(20, 50));
    const AcDbObjectId out = AddLine(Pt(0, 30), Pt(0, 150));
    for (double radius : {0.0, -12.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()}) {
        for (int mode : {1, 0}) {
            SCOPED_TRACE(std::to_string(radius) + " mode " + std::to_string(mode));
            keluaZaokrozitev1 r(1);
            ASSERT_EQ(PickEdges(r, in, Pt(-50, 50), out, Pt(0, 100)), 0);
            r.m_radii[0] = radius;
            ClearTranscript();
            EXPECT_EQ(r.FindSolution(mode), 1);
            EXPECT_EQ(Count(Transcript(), kNoSolutionText), mode);
            EXPECT_NEAR(LengthOf(r.m_inputPoly), 120, 1e-9);  // not cut
            EXPECT_EQ(r.m_corner, AcGePoint3d::kOrigin);     // not looked for
            EXPECT_EQ(r.m_centers[0], AcGePoint3d::kOrigin);
        }
    }
}

TEST_F(OneArc, WithoutEdgesThereIsNoSolution)
{
    keluaZaokrozitev1 r(1);
    ClearTranscript();
    EXPECT_EQ(r.FindSolution(1), 1);
}

// A closed polyline picked on its closing segment: the working copies keep
// that segment, the arcs touch both edges and no shortening fault is shown.
TEST_F(OneArc, ClosedPolylinePickedOnItsClosingSegment)
{
    for (int arcs : {1, 2, 3}) {
        SCOPED_TRACE(arcs);
        // The closing segment runs from (0, 60) down to (0, 0); the line crosses it at (0, 30).
        const AcDbObjectId plot = Add(Polyline({{0, 0, 0}, {80, 0, 0}, {80, 60, 0}, {0, 60, 0}}, true).release());
        const AcDbObjectId road = AddLine(Pt(-100, 30), Pt(100, 30));
        std::unique_ptr<keluaZaokrozitev> r;
        if (arcs == 1)
            r = std::make_unique<keluaZaokrozitev1>(1);
        else if (arcs == 2)
            r = std::make_unique<keluaZaokrozitev2>(1);
        else
            r = std::make_unique<keluaZaokrozitev3>(1);
        ASSERT_EQ(PickEdges(*r, plot, Pt(0, 50), road, Pt(-50, 30)), 0);
        ClearTranscript();
        ASSERT_EQ(r->FindSolution(1), 0) << Transcript();
        EXPECT_EQ(Transcript().find(L"Napaka"), std::wstring::npos) << Transcript();
        AcDbPolyline* p = nullptr;
        RoundingInternals::createPoly(*r, p);
        std::unique_ptr<AcDbPolyline> rounding(p);
        ASSERT_TRUE(rounding);
        AcDbLine closing(Pt(0, 60), Pt(0, 0));
        AcDbLine line(Pt(-100, 30), Pt(100, 30));
        ExpectTangentChain(*rounding, closing, line, 1e-9);
    }
}

}  // namespace
