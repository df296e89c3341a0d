/*
 * Feeds the element reader with hand-made host lines, arcs and spirals and checks the records and
 * bulge points it produces, with no connection to a host. Calls to line, arc and spiral append in
 * the order they are made. arcRule, tangentRule and lastRadiusRule then adjust records that are
 * already in the list, so each has to come after the elements it deals with.
 */
#include "civil_fixture.h"
#include "element_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

using civlib::ElementReader;
using civlib::HostArc;
using civlib::HostLine;
using civlib::HostSpiral;
using civlib::SpiralRole;
constexpr double kPi = std::numbers::pi;
constexpr double kInfinite = 1.7e308;  // how the host reports an infinite radius

// The last three fields are the expected record, the others what the host reports. radius is the
// sharper end and radius2 the flatter one, 0 where that end is straight. A turn of 2 makes the
// nonzero radii negative.
struct SpiralCase {
    const char* what;
    SpiralRole role;
    bool compound;
    int direction;
    int turn;
    double rIn, rOut;
    int type;
    double radius, radius2;
};

TEST(SpiralRecord, TypeAndRadiiFollowRoleAndHostCodes)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The General role does not settle the type, so other fields must. Both compound rows have
    // direction 1, yet 500 to 200 gives type 2 and 200 to 500 gives type 3. In the two simple
    // rows, direction 1 goes with type 2 and direction 2 with type 3.
    const SpiralCase cases[] = {
        {"entering from tangent", SpiralRole::Entering, false, 1, 1, inf, 200, 2, 200, 0},
        {"entering turning right", SpiralRole::Entering, false, 1, 2, inf, 200, 2, -200, 0},
        {"entering between radii", SpiralRole::Entering, true, 1, 1, 500, 200, 2, 200, 500},
        {"leaving to tangent", SpiralRole::Leaving, false, 2, 1, 300, inf, 3, 300, 0},
        {"leaving between radii right", SpiralRole::Leaving, true, 2, 2, 300, 600, 3, -300, -600},
        {"general compound sharpening", SpiralRole::General, true, 1, 1, 500, 200, 2, 200, 500},
        {"general compound widening", SpiralRole::General, true, 1, 1, 200, 500, 3, 200, 500},
        {"general incurve", SpiralRole::General, false, 1, 1, inf, 150, 2, 150, 0},
        {"general outcurve", SpiralRole::General, false, 2, 2, 150, inf, 3, -150, 0},
    };
    for (const SpiralCase& c : cases) {
        HostSpiral s;
        s.length = 50;
        s.compound = c.compound;
        s.direction = c.direction;
        s.turn = c.turn;
        s.radiusIn = c.rIn;
        s.radiusOut = c.rOut;
        s.definition = 1;
        const taxel t = ElementReader::spiralRecord(s, c.role);
        EXPECT_EQ(t.type, c.type) << c.what;
        EXPECT_DOUBLE_EQ(t.radius, c.radius) << c.what;
        EXPECT_DOUBLE_EQ(t.radius2, c.radius2) << c.what;
        EXPECT_EQ(t.spiralType, 1) << c.what;
    }
}

TEST(SpiralRecord, HostBearingsBecomeDirectionsFromTheXAxis)
{
    HostSpiral s;
    s.length = 10;
    s.startBearing = 0;           // north
    s.endBearing = kPi / 2 + 0.1;  // just past east
    // Bearings run clockwise from north, directions counterclockwise from the x axis, so a
    // direction is pi / 2 minus the bearing. 0 becomes pi / 2, and pi / 2 + 0.1 becomes -0.1,
    // which is brought up to 2 pi - 0.1.
    const taxel t = ElementReader::spiralRecord(s, SpiralRole::Entering);
    EXPECT_DOUBLE_EQ(t.startDirection, kPi / 2);
    EXPECT_NEAR(t.endDirection, 2 * kPi - 0.1, 1e-12);
}

// The reader is given the addresses of the two lists, so they are declared before it and outlive
// it. The records in elements are owned here and deleted with the struct.
struct Reader {
    CPtrArray elements;
    AcGePoint3dArray points;
    ElementReader reader{&elements, &points, nullptr};
    ~Reader() { deleteRecords<taxel>(elements); }
    const taxel& operator[](int i) const { return *static_cast<taxel*>(elements.GetAt(i)); }
};

// The radii run from infinite to 100, which suits an entering spiral. The rule tests pass it as a
// leaving one too, because there the end points and the type decided by the role are what count.
HostSpiral spiralBetween(civlib::XY a, civlib::XY b)
{
    HostSpiral s;
    s.start = a;
    s.end = b;
    s.length = 20;
    s.radiusIn = kInfinite;
    s.radiusOut = 100;
    return s;
}

TEST(GroupRules, ArcOfNoLengthBetweenSpiralsIsDropped)
{
    Reader r;
    r.reader.spiral(spiralBetween({0, 0}, {20, 1}), SpiralRole::Entering);
    r.reader.arc(HostArc{{20, 1}, {20.0004, 1}, 0, 0, 100, 0.0004, false});  // dropped as too short
    // Starts 0.0001 and 0.0002 away from the end of the first spiral, which still counts as
    // meeting it.
    r.reader.spiral(spiralBetween({20.0001, 1.0002}, {40, 3}), SpiralRole::Leaving);
    r.reader.arcRule();
    ASSERT_EQ(r.elements.GetSize(), 2);
    EXPECT_EQ(r[0].type, 2);
    EXPECT_EQ(r[1].type, 3);

    // An arc record that is kept is deleted when the spirals meet anyway.
    Reader kept;
    kept.reader.spiral(spiralBetween({0, 0}, {20, 1}), SpiralRole::Entering);
    kept.reader.arc(HostArc{{20, 1}, {21, 1}, 0, 0, 100, 1, false});
    // The gap is 0.0004 in x and in y, about 0.00057 in all, and still counts as meeting. The arc
    // of length 1 was long enough to be recorded, so here it is arcRule that has to remove it.
    kept.reader.spiral(spiralBetween({20.0004, 1.0004}, {40, 3}), SpiralRole::Leaving);
    kept.reader.arcRule();
    ASSERT_EQ(kept.elements.GetSize(), 2);
    EXPECT_EQ(kept[1].type, 3);
}

TEST(GroupRules, TangentBetweenSpiralsJoinsTheirEndsOrGoes)
{
    Reader r;
    r.reader.spiral(spiralBetween({0, 0}, {20, 2}), SpiralRole::Leaving);
    r.reader.line(HostLine{{19, 2}, {31, 5}});  // as reported, slightly off the spirals
    r.reader.spiral(spiralBetween({30, 6}, {50, 8}), SpiralRole::Entering);
    // The line was reported from (19, 2) to (31, 5). The rule moves it to the spirals' facing
    // ends, (20, 2) and (30, 6), and works out length and direction again: hypot(10, 4) is about
    // 10.77.
    r.reader.tangentRule();
    ASSERT_EQ(r.elements.GetSize(), 3);
    EXPECT_DOUBLE_EQ(r[1].startX, 20);
    EXPECT_DOUBLE_EQ(r[1].startY, 2);
    EXPECT_DOUBLE_EQ(r[1].endX, 30);
    EXPECT_DOUBLE_EQ(r[1].endY, 6);
    EXPECT_DOUBLE_EQ(r[1].length, std::hypot(10, 4));
    EXPECT_DOUBLE_EQ(r[1].startDirection, std::atan2(4, 10));
    EXPECT_DOUBLE_EQ(r[1].endDirection, r[1].startDirection);

    Reader touching;
    touching.reader.spiral(spiralBetween({0, 0}, {20, 2}), SpiralRole::Leaving);
    touching.reader.line(HostLine{{20, 2}, {21, 2}});
    touching.reader.spiral(spiralBetween({20.0002, 2.0001}, {50, 8}), SpiralRole::Entering);
    // The line is 1 long and was recorded, but the spirals are only 0.0002 and 0.0001 apart, so
    // nothing is left for it to join and its record goes.
    touching.reader.tangentRule();
    ASSERT_EQ(touching.elements.GetSize(), 2);
    EXPECT_EQ(touching[1].type, 2);
}

TEST(GroupRules, FinalLeavingSpiralWithoutRadiusTakesItsSecondRadius)
{
    Reader r;
    r.reader.line(HostLine{{0, 0}, {10, 0}});
    r.reader.line(HostLine{{10, 0}, {20, 0}});
    HostSpiral s = spiralBetween({20, 0}, {40, 1});
    s.radiusIn = kInfinite;
    s.radiusOut = 250;
    s.compound = true;  // keeps radius2 as reported
    r.reader.spiral(s, SpiralRole::Leaving);
    // The last record has no first radius of its own, only 250 as its second. The rule moves that
    // value to radius and leaves radius2 at 0.
    r.reader.lastRadiusRule();
    EXPECT_DOUBLE_EQ(r[2].radius, 250);
    EXPECT_DOUBLE_EQ(r[2].radius2, 0);
}

// z holds the bulge of the segment that begins at the point: the tangent of a quarter of the swept
// angle, positive to the left. The half circle gives tan(pi / 4) = 1, the right quarter -tan(pi /
// 8), about -0.414. The last point begins no segment and has 0.
TEST(BulgePoints, ArcBulgesAndSharedJoints)
{
    Reader r;
    r.reader.line(HostLine{{0, 0}, {10, 0}});
    // Half circle of radius 10 to the left, starting 0.0005 after the line's end.
    r.reader.arc(HostArc{{10.0005, 0}, {10.0005, 20}, kPi / 2, 3 * kPi / 2, 10, 10 * kPi, false});
    // Quarter circle to the right.
    r.reader.arc(HostArc{{10.0005, 20}, {0.0005, 30}, 3 * kPi / 2, 0, 10, 10 * kPi / 2, true});
    // Three elements give four points because neighbours share their joint. The arc's start,
    // 0.0005 past the line's end, does not add a point of its own.
    ASSERT_EQ(r.points.length(), 4);
    EXPECT_DOUBLE_EQ(r.points[0].z, 0);
    EXPECT_DOUBLE_EQ(r.points[1].x, 10);  // the line's end keeps its place
    EXPECT_NEAR(r.points[1].z, 1.0, 1e-4);  // and takes the arc's bulge
    EXPECT_NEAR(r.points[2].z, -std::tan(kPi / 8), 1e-12);
    EXPECT_DOUBLE_EQ(r.points[3].z, 0);
    EXPECT_DOUBLE_EQ(r[1].radius, 10);
    EXPECT_DOUBLE_EQ(r[2].radius, -10);
}

TEST(BulgePoints, ShortElementsLeaveNoTrace)
{
    Reader r;
    // At 0.0004 the line is too short to be kept, and its end points must not be left behind in
    // the point list either.
    r.reader.line(HostLine{{0, 0}, {0.0004, 0}});
    EXPECT_EQ(r.elements.GetSize(), 0);
    EXPECT_EQ(r.points.length(), 0);
    // With points only, no records are kept.
    AcGePoint3dArray points;
    ElementReader pointsOnly(nullptr, &points, nullptr);
    pointsOnly.line(HostLine{{0, 0}, {5, 0}});
    // The first element adds both of its ends; in the test above, each later one adds only its far
    // end.
    EXPECT_EQ(points.length(), 2);
}

}  // namespace
