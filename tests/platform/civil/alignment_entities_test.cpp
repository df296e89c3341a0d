/*
 * Checks how alignment entities are added, linked, trimmed and removed, and how the linked chain
 * becomes a geometry in station order. An adder returns the new entity's id, or 0 when it refuses,
 * and later adders take that id to attach to it. Ids stay with their entity while at() takes a
 * creation index, so indexOf() leads from one to the other. The geometry from stationOrder() is
 * then compared with lengths, turns and end poses worked out by hand.
 */
#include "civil/alignment_entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace vantor::civil;

namespace {

TEST(AlignmentEntities, FixedArcRunsFromStartToEndWithItsTurnSense)
{
    for (bool clockwise : {false, true}) {
        AlignmentEntities entities;
        // The chord is about 101.98 long, so a radius of 150 exceeds half of it and an arc exists
        // for either turn sense.
        const int id = entities.addFixedArc({0, 0}, {100, 20}, 150, clockwise);
        ASSERT_NE(id, 0);
        const AlignmentElement& arc = entities.at(0).first();
        const Point2 end = arc.endPose().point;
        EXPECT_NEAR(end.x, 100, 1e-9);
        EXPECT_NEAR(end.y, 20, 1e-9);
        EXPECT_EQ(arc.startRadius() < 0, clockwise);
    }
    AlignmentEntities entities;
    // A chord of 100 needs a radius of at least 50, so no arc of radius 49.9 can join the points.
    // The refusal must leave nothing behind in the collection.
    EXPECT_EQ(entities.addFixedArc({0, 0}, {100, 0}, 49.9, false), 0);
    EXPECT_EQ(entities.count(), 0);
}

// Entities added out of station order still chain through their ids; the
// collection keeps creation order and removal unlinks the neighbours.
TEST(AlignmentEntities, ChainInStationOrderSeparateFromCreationOrder)
{
    AlignmentEntities entities;
    const int second = entities.addFixedLine({100, 0}, {200, 0});
    const int first = entities.addFixedLine({0, 0}, {100, 0});   // not linked: its end meets no open end
    const int third = entities.addFloatingArc(second, 300, 50, true);
    const int fourth = entities.addFloatingLine(third, 80);
    ASSERT_TRUE(first && second && third && fourth);
    EXPECT_EQ(entities.addFloatingLine(third, 10), 0) << "third already has a successor";
    EXPECT_EQ(entities.addFloatingLine(99, 10), 0);

    // Index 0 is second and index 2 is third, by creation. The before and after fields hold ids,
    // not indexes, with 0 for no neighbour.
    EXPECT_EQ(entities.at(0).id, second);
    EXPECT_EQ(entities.at(2).before, second);
    EXPECT_EQ(entities.at(2).after, fourth);

    const AlignmentGeometry g = entities.stationOrder(1000);
    ASSERT_EQ(g.elements().size(), 3u); // from the entity with no predecessor: second
    // 100 of line, 50 of arc and 80 of line. The chain starts due east at direction 0 and only the
    // arc turns it, by 50 / 300 to the right, hence the negative direction below.
    EXPECT_NEAR(g.length(), 230, 1e-9);
    const ElementPose end = g.poseAtDistance(g.length());
    EXPECT_NEAR(end.direction, -50.0 / 300, 1e-12);

    ASSERT_TRUE(entities.removeAt(entities.indexOf(third)));
    EXPECT_EQ(entities.at(entities.indexOf(second)).after, 0);
    EXPECT_EQ(entities.at(entities.indexOf(fourth)).before, 0);
    // Three entities are left after the removal, so index 3 is one past the last.
    EXPECT_FALSE(entities.removeAt(3));
}

// A bend of spiral, arc and spiral attached one to another turns by the
// spirals' angles L / 2R each plus the arc's, to either side.
TEST(AlignmentEntities, SpiralsAttachToTheirPredecessor)
{
    for (bool clockwise : {false, true}) {
        AlignmentEntities entities;
        const int line = entities.addFixedLine({0, 0}, {100, 0});
        const int in = entities.addFloatingSpiral(line, 0, 300, 60, clockwise);
        const int arc = entities.addFloatingArc(in, 300, 90, clockwise);
        const int compound = entities.addFloatingSpiral(arc, 300, 600, 40, clockwise);
        const int out = entities.addFloatingSpiral(compound, 600, 0, 50, clockwise);
        ASSERT_TRUE(in && arc && compound && out);
        // A spiral turns by its length times its mean curvature. Here that gives 0.1 entering, 0.3
        // for the arc, 40 * 0.0025 = 0.1 for the compound spiral and about 0.0417 leaving, 0.5417
        // in all.
        const double turn = 60.0 / 600 + 90.0 / 300 + 40 * (1.0 / 300 + 1.0 / 600) / 2 + 50.0 / 1200;
        const ElementPose end = entities.stationOrder(0).poseAtDistance(340);
        EXPECT_NEAR(end.direction, clockwise ? -turn : turn, 1e-12);
        EXPECT_NEAR(end.curvature, 0.0, 1e-15);
    }
    AlignmentEntities entities;
    const int line = entities.addFixedLine({0, 0}, {100, 0});
    // Equal radii at both ends, two straight ends included, leave no change of curvature for a
    // spiral to make, so both calls are refused.
    EXPECT_EQ(entities.addFloatingSpiral(line, 0, 0, 50, false), 0);
    EXPECT_EQ(entities.addFloatingSpiral(line, 200, 200, 50, false), 0);
}

} // namespace

namespace {

// A free arc between two lines meeting at a right angle: the short way turns
// a quarter left; the large angle turns three quarters right, the lines
// lengthened to meet it. Either way the chain stays tangent-continuous.
TEST(AlignmentEntities, FreeArcTakesTheShortOrTheLongWay)
{
    struct Case {
        bool largeAngle;
        double turn;
        double length;
    };
    const double quarter = std::acos(0.0);
    // At a right angle the tangent length is 50 * tan(45 degrees) = 50. The short arc cuts that
    // from each line, giving 100 + 78.54 = 178.54; the long one adds it to each, giving 300 +
    // 235.62 = 535.62.
    for (const Case& c : {Case{false, quarter, 200 - 2 * 50 + 50 * quarter},
                          Case{true, -3 * quarter, 200 + 2 * 50 + 150 * quarter}}) {
        AlignmentEntities entities;
        const int east = entities.addFixedLine({0, 0}, {100, 0});
        const int north = entities.addFixedLine({100, 0}, {100, 100});
        const int arc = entities.addFreeCurve(east, north, 0.0, 50.0, 0.0, c.largeAngle);
        ASSERT_NE(arc, 0) << c.largeAngle;
        const AlignmentEntity& curve = entities.at(entities.indexOf(arc));
        EXPECT_NEAR(curve.first().endPose().direction - curve.first().startDirection(), c.turn, 1e-12);
        const AlignmentGeometry g = entities.stationOrder(0);
        ASSERT_EQ(g.elements().size(), 3u);
        EXPECT_NEAR(g.length(), c.length, 1e-9) << c.largeAngle;
        for (size_t i = 0; i + 1 < g.elements().size(); ++i) {
            const ElementPose end = g.elements()[i].endPose();
            const AlignmentElement& next = g.elements()[i + 1];
            EXPECT_NEAR(end.point.x, next.start().x, 1e-9);
            EXPECT_NEAR(end.point.y, next.start().y, 1e-9);
            // Three quarters right ends at -3/2 pi where the next line starts at pi/2. They are
            // the same heading a full turn apart, so the difference is taken modulo 4 * quarter,
            // which is 2 pi.
            EXPECT_NEAR(std::remainder(end.direction - next.startDirection(), 4 * quarter), 0.0, 1e-12);
        }
    }
}

// A trial answers what the adder would, and leaves everything as it was: the
// lines a free curve would trim, the links, the next id.
TEST(AlignmentEntities, TrialOfAnAdderChangesNothing)
{
    struct Case {
        const char* what;
        std::function<int(AlignmentEntities&)> adder;
        bool taken;
    };
    AlignmentEntities entities;
    const int east = entities.addFixedLine({0, 0}, {100, 0});
    const int north = entities.addFixedLine({100, 0}, {100, 100});
    // The arc of radius 150 would need 150 of tangent on lines only 100 long. The floating line
    // after east is refused because north starts at east's end and is already its successor.
    const std::vector<Case> cases = {
        {"free arc", [&](AlignmentEntities& e) { return e.addFreeCurve(east, north, 0.0, 50.0, 0.0, false); }, true},
        {"spiral group", [&](AlignmentEntities& e) { return e.addFreeCurve(east, north, 20, 50, 20, false); }, true},
        {"free arc too large", [&](AlignmentEntities& e) { return e.addFreeCurve(east, north, 0, 150, 0, false); }, false},
        {"floating line", [&](AlignmentEntities& e) { return e.addFloatingLine(north, 10); }, true},
        {"floating line after a linked one", [&](AlignmentEntities& e) { return e.addFloatingLine(east, 10); }, false},
        {"fixed line joining the end", [](AlignmentEntities& e) { return e.addFixedLine({100, 100}, {0, 100}); }, true},
    };
    for (const Case& c : cases) {
        const AlignmentEntities before = entities;
        EXPECT_EQ(entities.accepts(c.adder), c.taken) << c.what;
        ASSERT_EQ(entities.count(), before.count()) << c.what;
        EXPECT_EQ(entities.nextId(), before.nextId()) << c.what;
        for (int i = 0; i < entities.count(); ++i) {
            EXPECT_EQ(entities.at(i).before, before.at(i).before) << c.what;
            EXPECT_EQ(entities.at(i).after, before.at(i).after) << c.what;
            // A free arc of radius 50 would shorten both lines by 50, so an unchanged length shows
            // that the trial did not trim them.
            EXPECT_EQ(entities.at(i).last().length(), before.at(i).last().length()) << c.what;
        }
        // The adder really runs on a copy, so each case starts from the same two lines and the
        // trial's answer can be held against the real one.
        AlignmentEntities applied = entities;
        EXPECT_EQ(c.adder(applied) != 0, c.taken) << c.what;
    }
}

} // namespace
