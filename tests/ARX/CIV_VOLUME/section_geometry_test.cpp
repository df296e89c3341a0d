/*
 * Checks the plane geometry of cross-section lines on small hand-made figures: comparing slopes,
 * intersecting segments and whole lines, lengthening a line, joining two lines or taking their
 * upper envelope, and picking out the vertices between two points. A section point holds its
 * station in x, its offset in y and its elevation in z. The helpers build lines from offset and
 * elevation pairs and turn results back into such pairs for comparison. Most checks are tables of
 * cases, each with the return value and the resulting points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "section_geometry.h"
#include "volume_masses.h"

namespace {

// Puts every point at the one given station, so a test needs to spell out only offset and
// elevation.
SectionLine Line(std::initializer_list<std::pair<double, double>> points, double station = 0.0)
{
    SectionLine line;
    for (const auto& [y, z] : points)
        line.append(AcGePoint3d(station, y, z));
    return line;
}

// Drops the station; a test that cares about x has to check it separately, as the one for
// ExtendLine does.
std::vector<std::pair<double, double>> Pairs(const SectionLine& line)
{
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < line.length(); ++i)
        pairs.emplace_back(line[i].y, line[i].z);
    return pairs;
}

using PairList = std::vector<std::pair<double, double>>;

void ExpectPairs(const SectionLine& line, const PairList& expected)
{
    const PairList actual = Pairs(line);
    // The fatal check ends this helper on a length mismatch, so the loop never indexes past the
    // shorter list. The calling test still runs on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].first, expected[i].first, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].second, expected[i].second, 1e-9) << "point " << i;
    }
}

// The order is by signed slope dv/du and is strict: upward vertical ranks above everything,
// downward vertical below. For (-1,-1) the slope is 1, which beats the 0.5 of (1,0.5).
TEST(IsSteeper, ZeroVerticalAndOrdinaryDirections)
{
    struct Case {
        SectionDirection a, b;
        bool steeper;
    } cases[] = {
        {{0, 0}, {1, -5}, false},   // a zero vector is never steeper
        {{0, 0}, {0, 0}, false},
        {{0, 1}, {1, 5}, true},     // upward vertical
        {{0, -1}, {1, -5}, false},  // downward vertical
        {{1, 0}, {0, 0}, true},     // b zero
        {{1, 0}, {0, -1}, true},    // b downward vertical
        {{1, 0}, {0, 1}, false},    // b upward vertical
        {{1, 1}, {1, 0.5}, true},
        {{1, 0.5}, {1, 1}, false},
        {{-1, -1}, {1, 0.5}, true},  // taken towards growing offset
        {{1, 1}, {2, 2}, false},     // equal slopes
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSteeper(c.a, c.b), c.steeper)
            << "a (" << c.a.du << "," << c.a.dv << ") b (" << c.b.du << "," << c.b.dv << ")";
}

// A hit returns 1 and the point, a miss returns 0 and the point (0, 0, -1). Where the segments
// share a whole stretch, the answer is a starting point lying on the other segment: offsets 0 to 4
// and 2 to 6 give 2.
TEST(IntersectSegments, CrossingVerticalParallelAndCollinear)
{
    struct Case {
        const char* what;
        AcGePoint3d p0, p1, p2, p3;
        int result;
        AcGePoint3d out;
    } cases[] = {
        {"crossing keeps the first point's station", {7, 0, 0}, {3, 2, 2}, {1, 0, 2}, {1, 2, 0},
         1, {7, 1, 1}},
        {"reversed segments", {7, 2, 2}, {3, 0, 0}, {1, 2, 0}, {1, 0, 2}, 1, {7, 1, 1}},
        {"a vertical", {0, 1, -1}, {0, 1, 1}, {0, 0, 0}, {0, 2, 2}, 1, {0, 1, 1}},
        {"b vertical on a flat a", {0, 0, 3}, {0, 4, 3}, {0, 2, 0}, {0, 2, 5}, 1, {0, 2, 3}},
        {"parallel", {0, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 2, 1}, 0, {0, 0, -1}},
        {"collinear, b starts on a", {0, 0, 0}, {0, 4, 0}, {0, 2, 0}, {0, 6, 0}, 1, {0, 2, 0}},
        {"collinear, a starts on b", {0, 2, 1}, {0, 6, 3}, {0, 0, 0}, {0, 4, 2}, 1, {0, 2, 1}},
        {"lines cross beyond b", {0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {0, 3, -1}, 0, {0, 0, -1}},
        {"both vertical, overlapping", {0, 1, 0}, {0, 1, 4}, {0, 1, 2}, {0, 1, 6}, 1, {0, 1, 2}},
        {"both vertical, apart", {0, 1, 0}, {0, 1, 4}, {0, 2, 0}, {0, 2, 4}, 0, {0, 0, -1}},
        {"touching end to start", {0, 0, 0}, {0, 5, 1}, {0, 5, 1}, {0, 10, 0}, 1, {0, 5, 1}},
    };
    for (const Case& c : cases) {
        // Starts from values no case expects, so a miss must really write its (0, 0, -1) to pass.
        AcGePoint3d out(9, 9, 9);
        EXPECT_EQ(IntersectSegments(c.p0, c.p1, c.p2, c.p3, out), c.result) << c.what;
        EXPECT_NEAR(out.x, c.out.x, 1e-12) << c.what;
        EXPECT_NEAR(out.y, c.out.y, 1e-12) << c.what;
        EXPECT_NEAR(out.z, c.out.z, 1e-12) << c.what;
    }
}

TEST(ExtendLine, BothEndsAlongTheirSegments)
{
    SectionLine line = Line({{0, 0}, {3, 4}}, 50);
    EXPECT_FALSE(ExtendLine(line, 0.0));
    ExpectPairs(line, {{0, 0}, {3, 4}});

    // The segment (3,4) is 5 long, so 1.0 more at each end moves the offset by 0.6 and the
    // elevation by 0.8. The old end points stay as inner vertices.
    EXPECT_TRUE(ExtendLine(line, 1.0));
    ExpectPairs(line, {{-0.6, -0.8}, {0, 0}, {3, 4}, {3.6, 4.8}});
    EXPECT_EQ(line[0].x, 50);

    // A single point has no segment to give a direction, so the line is refused and left as it
    // was.
    SectionLine one = Line({{1, 1}});
    EXPECT_FALSE(ExtendLine(one, 1.0));
    EXPECT_EQ(one.length(), 1);
}

TEST(IntersectLines, SharedVertexCrossingIsFoundMoreThanOnce)
{
    const SectionLine u = Line({{0, -1}, {5, 0}, {10, 1}});
    const SectionLine w = Line({{0, 1}, {5, 0}, {10, -1}});
    SectionLine x;
    EXPECT_TRUE(IntersectLines(u, w, x));
    // Two segments of each line end in (5,0), so several pairings report the same point. Only a
    // lower bound is set on the number of copies.
    ASSERT_GE(x.length(), 2);
    for (int i = 0; i < x.length(); ++i) {
        EXPECT_NEAR(x[i].y, 5, 1e-12);
        EXPECT_NEAR(x[i].z, 0, 1e-12);
    }

    // Between the copies U runs above W: a polygon of equal points, area 0.
    SectionPolygons polygons;
    BuildLensPolygons(x, u, w, std::nullopt, std::nullopt, polygons);
    ASSERT_FALSE(polygons.empty());
    std::vector<double> list;
    for (const SectionLine& ring : polygons) {
        for (int i = 0; i < ring.length(); ++i)
            EXPECT_NEAR(ring[i].y, 5, 1e-12);
    }
}

// The zigzag b meets the flat a at 0, exactly on a's first vertex, then at 3 and 5. Its last
// segment stays at -1 and adds nothing.
TEST(IntersectLines, OneSweepFindsEveryCrossingInOrder)
{
    const SectionLine a = Line({{0, 0}, {10, 0}});
    const SectionLine b = Line({{-2, 1}, {2, -1}, {4, 1}, {6, -1}, {12, -1}});
    SectionLine x;
    EXPECT_TRUE(IntersectLines(a, b, x));
    ExpectPairs(x, {{0, 0}, {3, 0}, {5, 0}});
    // x still holds the three crossings here; the call has to empty it even when it finds none.
    EXPECT_FALSE(IntersectLines(a, Line({{0, 1}, {10, 1}}), x));
    EXPECT_EQ(x.length(), 0);
}

// One call of CombineLines with its outcome; expected stays empty where the call is to fail.
struct CombineCase {
    const char* what;
    int mode;
    double dz;
    SectionLine p, q;
    bool result;
    PairList expected;
};

// Mode 1 follows p and changes line at each crossing: p to (8,8), then q to (12,8), dropping
// (10,10) and (2,8). Mode 2 takes the higher line throughout and needs equal end offsets. Mode 0
// with a dz other than 0 lifts p by it before taking the envelope: z = y + 0.5 meets 5 at 4.5 and
// ends at 10.5.
TEST(CombineLines, JoiningAndUpperEnvelope)
{
    const CombineCase cases[] = {
        {"one-point line", 1, 0, Line({{0, 0}}), Line({{0, 0}, {5, 5}}), false, {}},
        {"only q", 1, 0, SectionLine(), Line({{0, 0}, {5, 5}}), true, {{0, 0}, {5, 5}}},
        {"touching end to start", 1, 0, Line({{0, 0}, {5, 1}}), Line({{5, 3}, {10, 3}}), true,
         {{0, 0}, {5, 1}, {5, 3}, {10, 3}}},
        {"overlapping without crossing", 1, 0, Line({{0, 0}, {10, 0}}), Line({{5, 2}, {15, 2}}),
         false, {}},
        {"one crossing", 1, 0, Line({{0, 0}, {10, 10}}), Line({{2, 8}, {12, 8}}), true,
         {{0, 0}, {8, 8}, {12, 8}}},
        // The later line's vertices left of a crossing are not taken up again.
        {"several crossings", 1, 0, Line({{0, 0}, {10, 0}}),
         Line({{2, -1}, {5, 1}, {6, -1}, {8, 1}, {12, 1}}), true,
         {{0, 0}, {3.5, 0}, {5, 1}, {5.5, 0}, {7, 0}, {8, 1}, {12, 1}}},
        {"mode 0 with dz 0 joins", 0, 0, Line({{0, 0}, {10, 10}}), Line({{2, 8}, {12, 8}}), true,
         {{0, 0}, {8, 8}, {12, 8}}},
        {"envelope with unequal ends", 2, 0, Line({{0, 0}, {10, 0}}), Line({{0, 1}, {9, 1}}),
         false, {}},
        {"envelope without crossing", 2, 0, Line({{0, 0}, {10, 0}}), Line({{0, 1}, {10, 1}}),
         true, {{0, 1}, {10, 1}}},
        {"envelope by dz", 0, 0.5, Line({{0, 0}, {10, 10}}), Line({{0, 5}, {10, 5}}), true,
         {{0, 5}, {4.5, 5}, {10, 10.5}}},
        {"envelope of two crossings", 2, 0, Line({{0, 0}, {5, 4}, {10, 0}}),
         Line({{0, 2}, {10, 2}}), true, {{0, 2}, {2.5, 2}, {5, 4}, {7.5, 2}, {10, 2}}},
        {"unknown mode", 3, 0, Line({{0, 0}, {10, 0}}), Line({{0, 1}, {10, 1}}), false, {}},
    };
    for (const CombineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The stray point must be gone afterwards, also when the call fails.
        SectionLine r = Line({{99, 99}});
        EXPECT_EQ(CombineLines({c.mode, c.p, c.q, c.dz}, r), c.result);
        ExpectPairs(r, c.expected);
    }
}

TEST(VerticesBetweenOffsets, StrictlyBetweenInTravelDirection)
{
    const SectionLine line = Line({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    SectionLine out;
    VerticesBetweenOffsets(line, AcGePoint3d(0, 0.5, 0), AcGePoint3d(0, 3, 0), out);
    ExpectPairs(out, {{1, 1}, {2, 2}});
    out.removeAll();
    VerticesBetweenOffsets(line, AcGePoint3d(0, 2.5, 0), AcGePoint3d(0, 1, 0), out);
    ExpectPairs(out, {{2, 2}});
    out.removeAll();
    VerticesBetweenOffsets(line, AcGePoint3d(0, 1, 0), AcGePoint3d(0, 1 + 1e-6, 0), out);
    EXPECT_EQ(out.length(), 0);
}

TEST(VerticesAlongLine, FollowsALineThatTurnsBackInOffset)
{
    // A limit line that runs right, then back left above itself.
    const SectionLine line = Line({{0, 0}, {2, 1}, {0, 2}, {-1, 3}});
    SectionLine out;
    EXPECT_TRUE(VerticesAlongLine(line, AcGePoint3d(0, 1, 0.5), AcGePoint3d(0, -0.5, 2.5), out));
    ExpectPairs(out, {{2, 1}, {0, 2}});
    out.removeAll();
    // With the limits swapped, the same vertices come out in the opposite order.
    EXPECT_TRUE(VerticesAlongLine(line, AcGePoint3d(0, -0.5, 2.5), AcGePoint3d(0, 1, 0.5), out));
    ExpectPairs(out, {{0, 2}, {2, 1}});
    EXPECT_FALSE(VerticesAlongLine(Line({{0, 0}}), AcGePoint3d(), AcGePoint3d(), out));
}

}  // namespace
