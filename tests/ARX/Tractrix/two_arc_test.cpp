// Two arcs sharing the turn in the quotient of their angle ratios.

#include <limits>

#include "first_angle_search.h"
#include "rounding_test_support.h"

namespace {

using namespace tractrix_test;

class TwoArcs : public RoundingTest {};

TEST_F(TwoArcs, TheTurnIsSharedByTheRatios)
{
    struct Case {
        double r1, r2, ratio1, ratio2, interiorDegrees, a1, a2;
    };
    // The turn is 180 degrees less the interior angle and is split by the ratios: 90 at 1 : 2
    // gives 30 and 60, and 120 leaves a turn of 60, which 3 : 1 splits into 45 and 15.
    const Case cases[] = {
        {20, 12, 1, 2, 90, kPi / 6, kPi / 3},
        {20, 12, 1, 1, 90, kPi / 4, kPi / 4},
        {12, 20, 3, 1, 120, kPi / 4, kPi / 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.r1) + "/" + std::to_string(c.r2) + " ratios " + std::to_string(c.ratio1) +
                     ":" + std::to_string(c.ratio2));
        keluaZaokrozitev2 r(1);
        r.m_radii[0] = c.r1;
        r.m_radii[1] = c.r2;
        r.m_angleRatios[0] = c.ratio1;
        r.m_angleRatios[1] = c.ratio2;
        CornerEdges(r, c.interiorDegrees);
        ASSERT_EQ(r.FindSolution(1), 0);
        // The angles come from a search that stops when the quotient is near enough, so they are
        // compared less strictly than the tangent point on the input edge.
        EXPECT_NEAR(r.m_angles[0], c.a1, 1e-7);
        EXPECT_NEAR(r.m_angles[1], c.a2, 1e-7);
        EXPECT_EQ(r.m_angles[2], 0.0);
        const AcGePoint3d c1 = r.m_centers[0], c2 = r.m_centers[1], j = r.m_points[1];
        EXPECT_NEAR(c1.distanceTo(j), c.r1, 1e-6);
        EXPECT_NEAR(j.distanceTo(c2), c.r2, 1e-9);
        // The joint lies on the line of the centres.
        EXPECT_NEAR(c1.distanceTo(c2), std::fabs(c1.distanceTo(j) - j.distanceTo(c2)), 1e-6);
        EXPECT_NEAR(r.m_points[0].y, 0.0, 1e-9);  // on the input edge
        EXPECT_NEAR(c1.distanceTo(r.m_points[0]), c.r1, 1e-9);
    }
}

// With Q = 0.5, a turn of 0.1 rad is taken whole by the first arc in the
// second pass (a1 = 0.11) before the quotient gets there; the search stops.
TEST_F(TwoArcs, ASmallTurnEndsInsteadOfSearchingForever)
{
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        keluaZaokrozitev2 r(1);
        // A turn of 0.1 rad written as an interior angle, about 174.27 degrees.
        CornerEdges(r, 180 - 0.1 * 180 / kPi);
        if (mode == 0) {
            r.m_inputSide = r.m_outputSide = 1;
            r.m_outputDir = 1;
        }
        ClearTranscript();
        EXPECT_EQ(r.FindSolution(mode), 1);
        // The first pass tries 0.01 and leaves 0.09, a quotient of 0.11, below 0.5. The next tries
        // 0.11 and leaves -0.01, which ends the search; both angles keep the values of that last
        // pass.
        EXPECT_NEAR(r.m_angles[0], 0.11, 1e-12);
        EXPECT_NEAR(r.m_angles[1], -0.01, 1e-9);
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), mode) << Transcript();
    }
}

TEST_F(TwoArcs, RadiiAndRatiosThatAreNotPositiveNumbersAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double r1, r2, ratio1, ratio2;
    };
    // NaN compares false with everything, so a test for "zero or less" would let it through; the
    // condition has to be that the value is greater than zero.
    for (const Case c : {Case{20, 12, 0, 2}, Case{20, 12, 1, 0}, Case{0, 12, 1, 2}, Case{20, -1, 1, 2},
                         Case{20, 12, nan, 2}}) {
        keluaZaokrozitev2 r(1);
        CornerEdges(r, 90);
        r.m_radii[0] = c.r1;
        r.m_radii[1] = c.r2;
        r.m_angleRatios[0] = c.ratio1;
        r.m_angleRatios[1] = c.ratio2;
        // Kept to compare exactly afterwards: a single pass would already write its trial angle
        // into m_angles[0].
        const double before = r.m_angles[0];
        ClearTranscript();
        EXPECT_EQ(r.FindSolution(1), 1);
        EXPECT_EQ(Count(Transcript(), kNoSolutionText), 1);
        EXPECT_EQ(r.m_angles[0], before);               // no pass ran
        EXPECT_NEAR(LengthOf(r.m_inputPoly), 100, 1e-9);  // not cut
    }
}

TEST_F(TwoArcs, NoMeetingInTheFirstPassEndsAtOnce)
{
    const AcDbObjectId in = AddLine(Pt(-100, 0), Pt(0, 0));
    const AcDbObjectId out = AddLine(Pt(0, 0), Pt(0, 3));
    keluaZaokrozitev2 r(1);
    ASSERT_EQ(PickEdges(r, in, Pt(-50, 0), out, Pt(0, 2)), 0);
    ClearTranscript();
    EXPECT_EQ(r.FindSolution(1), 1);
    // 0.01 is the trial angle of the first pass, so finding it still there shows that no second
    // pass was made.
    EXPECT_NEAR(r.m_angles[0], 0.01, 1e-12);
    EXPECT_EQ(Count(Transcript(), kNoSolutionText), 1) << Transcript();
}

// The search itself, on the arithmetic of two straight edges: a2 = turn - a1.
TEST(FirstAngleSearch, EndsForEveryTurn)
{
    struct Case {
        double turn, quotient;
        FirstAngleEnd end;
        // The exact number of passes is pinned, so a change to the start angle or the steps shows
        // up here even if the end stays the same.
        int passes;
    };
    // Trial angles begin at 0.01 and grow by 0.1 until the quotient is passed. A turn of 0.005 is
    // used up by the first trial, and with Q = 1e9 the 17th, 1.61, is the first above pi / 2.
    const Case cases[] = {
        {kPi / 2, 0.5, FirstAngleEnd::Found, 34},
        {kPi / 2, 1.0, FirstAngleEnd::Found, 40},
        {0.1, 0.5, FirstAngleEnd::TurnTaken, 2},
        {0.005, 0.5, FirstAngleEnd::TurnTaken, 1},
        {kPi / 2, 1e9, FirstAngleEnd::TurnTaken, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.turn) + " Q " + std::to_string(c.quotient));
        double last = 0.0;
        // The callback stands in for one geometric pass: it takes the trial a1, sets a2 and
        // returns 0 for success. It also keeps a1, so that the quotient reached can be checked
        // below.
        const FirstAngleSearch s = SearchFirstAngle(c.quotient, [&](double a1, double& a2) {
            last = a1;
            a2 = c.turn - a1;
            return 0;
        });
        EXPECT_EQ(s.end, c.end);
        EXPECT_EQ(s.passes, c.passes);
        if (c.end == FirstAngleEnd::Found) {
            EXPECT_NEAR(last / (c.turn - last), c.quotient, 1e-7);
        }
    }
}

TEST(FirstAngleSearch, AQuotientThatNeverSettlesStopsAtTheLimit)
{
    int calls = 0;
    // Noise of 1e-6 in the second angle keeps the quotient from ever coming
    // within 1e-7 of Q.
    const FirstAngleSearch s = SearchFirstAngle(0.5, [&](double a1, double& a2) {
        // The sign of the noise flips with each call. Near Q = 0.5 it moves the quotient by about
        // 5e-7, five times the tolerance.
        a2 = (kPi / 2 - a1) * (1.0 + (++calls % 2 ? 1e-6 : -1e-6));
        return 0;
    });
    EXPECT_EQ(s.end, FirstAngleEnd::PassLimit);
    EXPECT_EQ(s.passes, kFirstAnglePassLimit);
    // The callback's own count must agree with the reported one, so no pass is run beyond the
    // limit.
    EXPECT_EQ(calls, kFirstAnglePassLimit);
}

TEST(FirstAngleSearch, AFailedPassEndsTheSearchWithItsCode)
{
    const FirstAngleSearch s = SearchFirstAngle(0.5, [](double a1, double& a2) {
        a2 = 1.0 - a1;
        // The trials are 0.01, 0.11 and 0.21, so the third is the first to fail; its code 4 must
        // come back unchanged in passCode.
        return a1 > 0.2 ? 4 : 0;
    });
    EXPECT_EQ(s.end, FirstAngleEnd::PassFailed);
    EXPECT_EQ(s.passCode, 4);
    EXPECT_EQ(s.passes, 3);
}

}  // namespace
