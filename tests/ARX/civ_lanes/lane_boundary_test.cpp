// The plan geometry of lane boundaries along a real alignment.

#include <cmath>

#include <gtest/gtest.h>

#include "lane_boundary.h"
#include "lane_drawing_fixture.h"
#include "lanes_test_support.h"

namespace {

using lanes_test::LaneDrawingTest;
using namespace vantor::civil;

// Runs the boundary builder on elements read back from a real alignment, and keeps the element
// records, widenings, points and bulges as members for the tests to inspect.
class LaneBoundary : public LaneDrawingTest {
protected:
    // Builds the boundary of lane index 0 with the given widths on a road of
    // these elements (start station 500).
    void Build(std::vector<ElementSpec> elements, LaneSide side, double width,
               const std::function<void(lanes_test::Widenings&)>& widen = {})
    {
        CString name;
        // A test may build several roads in one drawing, so each gets its own name.
        name.Format(L"Achse %d", ++roads_);
        const AcDbObjectId id = AddRoad(std::wstring(name.GetString()), AcDbObjectId(), 0.0, 0.0, elements);
        CComPtr<IAeccAlignment> alignment = Alignment(id);
        CivilConnection connection(false, true);
        CPtrArray records;
        double start = 0.0;
        // A failure here returns from Build only, not from the test that called it.
        ASSERT_GE(kelua_c3d_gethelemp(alignment, &start, &records, nullptr), 1);
        for (int i = 0; i < records.GetSize(); ++i)
            elements_.Add(static_cast<taxel*>(records[i]));
        // Only the side under test gets a lane, and the builder is asked for index 0, the
        // innermost one.
        const lanes_test::LaneSet lanes = side == LaneSide::Left ? lanes_test::Left({{width, 1}})
                                                                 : lanes_test::Right({{width, 1}});
        if (widen)
            widen(widenings_);
        BuildLaneBoundary(side, 0, AlignmentAxisQuery(alignment), &elements_, start, 1.0, lanes.get(),
                          widenings_.get(), &points_, &bulges_);
    }
    void TearDown() override
    {
        // The array stores pointers only, so the records must be deleted one by one.
        for (int i = 0; i < elements_.GetSize(); ++i)
            delete elements_[i];
        LaneDrawingTest::TearDown();
    }
    double SegmentLength(int i) const { return points_[i].distanceTo(points_[i + 1]); }

    int roads_ = 0;
    TaxelArray elements_;
    lanes_test::Widenings widenings_;
    AcGePoint3dArray points_;
    AcGeDoubleArray bulges_;
};

TEST_F(LaneBoundary, ConstantOffsetGivesOneVertexPerElementAndExactArcs)
{
    Build({lineSpec(100), arcSpec(100, 50), lineSpec(50)}, LaneSide::Left, 3.5);
    // Three elements give three start vertices and the end point of the road.
    ASSERT_EQ(points_.length(), 4);
    ASSERT_EQ(bulges_.length(), 4);
    // The z of a vertex carries the radius of the arc that starts there, and 0 for a straight.
    // Left of a left turn lies towards the centre, so 100 - 3.5 = 96.5.
    EXPECT_NEAR(points_[1].z, 96.5, 1e-9);
    EXPECT_GT(bulges_[1], 0.0);
    EXPECT_EQ(points_[0].z, 0.0);
    EXPECT_EQ(bulges_[3], 0.0);
    // Left of a road heading along +x (start direction 0.4 rad).
    EXPECT_NEAR(points_[0].x, -3.5 * std::sin(0.4), 1e-6);
    EXPECT_NEAR(points_[0].y, 3.5 * std::cos(0.4), 1e-6);
    // The offset arc ends where the next line's boundary starts.
    const double angle = 4.0 * std::atan(bulges_[1]);
    const double chord = std::hypot(points_[2].x - points_[1].x, points_[2].y - points_[1].y);
    EXPECT_NEAR(chord, 2.0 * 96.5 * std::sin(angle / 2.0), 1e-6);
}

struct ArcCase {
    const char* what;
    double radius;
    LaneSide side;
    double z;
    double bulgeSign;
};

TEST_F(LaneBoundary, OffsetArcRadiusAndTurnBySideAndCurve)
{
    // The radius is signed by the turn. Left of a right turn is the outer side, so its size grows
    // from 100 to 103.5 and it stays negative, as does the bulge.
    const ArcCase cases[] = {
        {"left of a left turn", 100, LaneSide::Left, 96.5, 1},
        {"right of a left turn", 100, LaneSide::Right, 103.5, 1},
        {"left of a right turn", -100, LaneSide::Left, -103.5, -1},
    };
    for (const ArcCase& c : cases) {
        Build({lineSpec(20), arcSpec(c.radius, 40), lineSpec(20)}, c.side, 3.5);
        // Four vertices on each pass also show that the builder starts its output arrays afresh
        // instead of appending to the last case.
        ASSERT_EQ(points_.length(), 4) << c.what;
        EXPECT_NEAR(points_[1].z, c.z, 1e-9) << c.what;
        EXPECT_GT(bulges_[1] * c.bulgeSign, 0.0) << c.what;
        // Build appends to the element array, so without emptying it the second case would run
        // over six elements. The records are deleted first because the array does not own them.
        for (int i = 0; i < elements_.GetSize(); ++i)
            delete elements_[i];
        elements_.RemoveAll();
    }
}

TEST_F(LaneBoundary, ArcOfMoreThanHalfACircleTakesTheLargeBulge)
{
    // 120 m on a radius of 30 turn through 4 rad, more than pi, so the bulge is about tan(1) =
    // 1.56. The chord alone would fit the short arc as well.
    Build({lineSpec(20), arcSpec(30, 120), lineSpec(20)}, LaneSide::Right, 2.0);
    ASSERT_EQ(points_.length(), 4);
    EXPECT_GT(std::fabs(bulges_[1]), 1.0);
}

TEST_F(LaneBoundary, SpiralsAreChordsOfAtMostOneMetre)
{
    Build({lineSpec(10), spiralSpec(0, 200, 1.2), lineSpec(10)}, LaneSide::Left, 3.0);
    // Line vertex, two chords of 0.6 m over the spiral, line vertex, end.
    ASSERT_EQ(points_.length(), 5);
    // A single chord of 1.2 m would be too long, so the spiral is halved. The offset of 3 m
    // changes the length a little, hence the wide tolerance.
    EXPECT_NEAR(SegmentLength(1), 0.6, 0.01);
    EXPECT_NEAR(SegmentLength(2), 0.6, 0.01);
}

TEST_F(LaneBoundary, VaryingOffsetIsChordedBetweenHalfAndOneMetre)
{
    // The right offset grows by 1 m between stations 520 and 547.3 and is constant before and
    // after.
    Build({lineSpec(100)}, LaneSide::Right, 3.0, [](lanes_test::Widenings& w) {
        w.Add(520.0, {}, {0.0});
        w.Add(547.3, {}, {1.0});
    });
    int varying = 0;
    for (int i = 0; i + 1 < points_.length(); ++i) {
        const double length = SegmentLength(i);
        // The straight parts outside the widening are single segments of about 20 m and more, so a
        // length below 5 m picks out the chords of the varying part.
        if (length < 5.0) {
            ++varying;
            EXPECT_LE(length, 1.0 + 1e-6);
            EXPECT_GE(length, 0.5 - 1e-3);
        }
    }
    // The varying part is 27.3 m long and no chord exceeds 1 m, so fewer than 27 chords could not
    // cover it.
    EXPECT_GE(varying, 27);
}

TEST_F(LaneBoundary, TwoBreakpointsAtOneStationStepTheBoundary)
{
    Build({lineSpec(100)}, LaneSide::Left, 3.0, [](lanes_test::Widenings& w) {
        w.Add(530.0, {0.0}, {});
        w.Add(530.0, {1.0}, {});
    });
    // Offset and position along the road (start at the origin, heading 0.4).
    auto across = [](const AcGePoint3d& p) { return -std::sin(0.4) * p.x + std::cos(0.4) * p.y; };
    auto along = [](const AcGePoint3d& p) { return std::cos(0.4) * p.x + std::sin(0.4) * p.y; };
    EXPECT_NEAR(across(points_[0]), 3.0, 1e-6);
    EXPECT_NEAR(across(points_[points_.length() - 1]), 4.0, 1e-6);
    // The widening comes as a step at 30 m, not spread along the road.
    int steps = 0;
    for (int i = 0; i + 1 < points_.length(); ++i) {
        const double rise = across(points_[i + 1]) - across(points_[i]);
        if (rise > 1e-6) {
            ++steps;
            EXPECT_NEAR(rise, 1.0, 1e-6);
            // Station 530 lies 30 m after the start station 500.
            EXPECT_NEAR(along(points_[i + 1]), 30.0, 0.5);
        }
    }
    // Counting the rises catches a widening that is spread over several segments, even if its
    // total is right.
    EXPECT_EQ(steps, 1);
}

TEST(OffsetArcBulge, ChordARoundingLongerThanTheDiameterGivesAHalfCircle)
{
    // Rounding pushes the chord just past what the circle can span. The arcsine of a ratio above 1
    // is NaN, so it has to be limited to the half circle, whose bulge is tan(pi / 4) = 1, negative
    // for this turn.
    const double bulge = OffsetArcBulge(-10.0, 5.0, 5.0 + 1e-12, false);
    EXPECT_FALSE(std::isnan(bulge));
    EXPECT_NEAR(bulge, -1.0, 1e-9);
}

}  // namespace
