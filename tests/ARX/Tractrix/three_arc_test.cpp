// Three arcs with the outer angles given and the middle one following.

#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

class ThreeArcs : public RoundingTest {};

TEST_F(ThreeArcs, DefaultsAtARightAngle)
{
    keluaZaokrozitev3 r(1);
    CornerEdges(r, 90);
    ASSERT_EQ(r.FindSolution(1), 0);
    // The turn of 90 degrees less the outer 15.75 and 20.25 leaves 54.
    EXPECT_NEAR(r.m_angles[1], 54 * kPi / 180, 1e-12);
    EXPECT_EQ(r.m_angles[3], 0.0);
    const AcGePoint3d c1 = r.m_centers[0], c2 = r.m_centers[1], c3 = r.m_centers[2];
    const AcGePoint3d j1 = r.m_points[1], j2 = r.m_points[2];
    EXPECT_NEAR(c1.distanceTo(j1), 24, 1e-9);
    EXPECT_NEAR(c2.distanceTo(j1), 12, 1e-9);
    EXPECT_NEAR(c2.distanceTo(j2), 12, 1e-9);
    EXPECT_NEAR(c3.distanceTo(j2), 36, 1e-9);
    // Each joint on the line of its two centres.
    EXPECT_NEAR(c1.distanceTo(c2), 24 - 12, 1e-9);
    // A distance equal to the difference of the radii, 36 - 12 = 24, puts the small arc inside the
    // large one, both bending the same way; a reverse bend would give the sum, 48.
    EXPECT_NEAR(c3.distanceTo(c2), 36 - 12, 1e-9);
    EXPECT_NEAR(r.m_points[0].y, 0.0, 1e-9);
    EXPECT_NEAR(r.m_points[3].x, 0.0, 1e-9);
    EXPECT_NEAR(c1.distanceTo(r.m_points[0]), 24, 1e-9);
    EXPECT_NEAR(c3.distanceTo(r.m_points[3]), 36, 1e-9);
}

TEST_F(ThreeArcs, LociThatDoNotMeet)
{
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(0, 0));
    // The output edge is just 4 long, against default radii of 24, 12 and 36.
    const AcDbObjectId out = AddLine(Pt(0, 0), Pt(0, 4));
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        keluaZaokrozitev3 r(1);
        ASSERT_EQ(PickEdges(r, in, Pt(-50, 0), out, Pt(0, 2)), 0);
        // Sides and direction are set by hand for mode 0; the other tests here run mode 1 without
        // setting them.
        r.m_inputSide = r.m_outputSide = 1;
        r.m_outputDir = 1;
        ClearTranscript();
        EXPECT_EQ(r.FindSolution(mode), 1);
        // Both modes fail with code 1, but the message is printed once in mode 1 and not at all in
        // mode 0, so the mode is also the expected count.
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), mode) << Transcript();
    }
}

TEST_F(ThreeArcs, ARadiusOfZeroIsRefused)
{
    for (int which : {0, 1, 2}) {
        keluaZaokrozitev3 r(1);
        CornerEdges(r, 90);
        r.m_radii[which] = 0.0;
        ClearTranscript();
        EXPECT_EQ(r.FindSolution(1), 1) << which;
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), 1);
        // A refusal must come before the edges are cut: the input edge keeps its full length of
        // 100.
        EXPECT_NEAR(LengthOf(r.m_inputPoly), 100, 1e-9);
    }
}

// The middle angle is what the turn leaves after the outer arcs (15.75 and
// 20.25 degrees by default): a turn under 36 degrees leaves none, and the
// rounding is refused instead of drawn with a cusp.
TEST_F(ThreeArcs, TheMiddleAngleIsWhatTheTurnLeaves)
{
    struct Case {
        double interiorDegrees;
        int code;
        double middleDegrees;
    };
    // The turn is 180 less the interior angle: 143 gives 37 and leaves 1 degree, while 144.5 gives
    // 35.5, less than the outer 36, and is refused.
    const Case cases[] = {{90, 0, 54}, {140, 0, 4}, {143, 0, 1}, {144.5, 1, 0}, {145, 1, 0}, {150, 1, 0}, {170, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interiorDegrees);
        keluaZaokrozitev3 r(1);
        CornerEdges(r, c.interiorDegrees);
        ClearTranscript();
        ASSERT_EQ(r.FindSolution(1), c.code);
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), c.code) << Transcript();
        if (c.code != 0)
            continue;
        EXPECT_NEAR(r.m_angles[1], c.middleDegrees * kPi / 180, 1e-9);
        AcDbPolyline* p = nullptr;
        RoundingInternals::createPoly(r, p);
        std::unique_ptr<AcDbPolyline> rounding(p);
        ASSERT_TRUE(rounding);
        // The edges are built again at full length, since a successful FindSolution shortens its
        // own.
        AcDbLine in(Pt(-100, 0), Pt(0, 0));
        const double a = kPi - c.interiorDegrees * kPi / 180;
        AcDbLine out(Pt(0, 0), Pt(100 * std::cos(a), 100 * std::sin(a)));
        ExpectTangentChain(*rounding, in, out, 1e-9);
    }
}

}  // namespace
