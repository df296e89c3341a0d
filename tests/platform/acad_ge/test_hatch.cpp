/*
 * Checks the area that nested loops fill under each hatch style, the parsing of pattern text, and
 * the clipping of pattern lines to the filled region. Two small builders supply square and round
 * loops to the area and clipping tests, so the expected numbers follow from plain geometry. The
 * clipping test compares both the number of segments and their total length, since either alone
 * could match by accident.
 */
#include "curve_fixtures.h"

#include "acad/gehatch.h"

#include <string>

using namespace vantor::geom;
using fixtures::kPi;

namespace {

Curve squareLoop(double x0, double y0, double size)
{
    return Curve::polyline({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}, {}, true);
}

// A circle as a loop of two half circles.
Curve circleLoop(double cx, double cy, double r)
{
    // Both half circles run counter-clockwise: the first passes below the centre, the closing one
    // returns above it.
    return Curve::polyline({{cx - r, cy}, {cx + r, cy}}, {1, 1}, true);
}

struct AreaCase {
    const char* name;
    std::vector<Curve> loops;
    // Normal fills alternate nesting depths, Outer fills only between an outermost loop and the
    // next ones in, and Ignore fills outermost loops whole.
    double normal, outer, ignore;
};

TEST(Hatch, AreaOfNestedLoopsWithArcs)
{
    const Curve stadium = Curve::polyline({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {0, 1, 0, 1}, true);
    // In the island row the square of 100 loses the hole of 4 * pi, and only Normal adds the
    // island of 1 back. Nesting follows from position, so listing the hole first changes nothing.
    const AreaCase cases[] = {
        {"stadium", {stadium}, 40 + 4 * kPi, 40 + 4 * kPi, 40 + 4 * kPi},
        {"square with a round hole", {squareLoop(0, 0, 10), circleLoop(5, 5, 2)}, 100 - 4 * kPi, 100 - 4 * kPi,
         100},
        {"island in the hole",
         {squareLoop(0, 0, 10), circleLoop(5, 5, 2), squareLoop(4.5, 4.5, 1)},
         100 - 4 * kPi + 1,
         100 - 4 * kPi,
         100},
        {"hole listed first", {circleLoop(5, 5, 2), squareLoop(0, 0, 10)}, 100 - 4 * kPi, 100 - 4 * kPi, 100},
        {"two separate loops", {squareLoop(0, 0, 1), squareLoop(5, 5, 2)}, 5, 5, 5},
    };
    for (const AreaCase& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_NEAR(hatchArea(k.loops, HatchStyle::Normal), k.normal, 1e-9);
        EXPECT_NEAR(hatchArea(k.loops, HatchStyle::Outer), k.outer, 1e-9);
        EXPECT_NEAR(hatchArea(k.loops, HatchStyle::Ignore), k.ignore, 1e-9);
    }
}

TEST(Hatch, PatternFileHeadersAndLineFamilies)
{
    // The text mixes both kinds of line ending and adds a comment, a malformed line and a header
    // without a name, none of which may add a pattern or a line family.
    const std::string text =
        ";; pattern file\r\n"
        "*SOLID, Solid fill\r\n"
        "45, 0,0, 0,.125\r\n"
        "*ANSI31, ANSI Iron, Brick, Stone masonry\r\n"
        "45, 0,0, 0,.125\r\n"
        "*DASH,Dashed lines\n"
        "0, 0,0, .125,.125, .125,-.0625 ; a comment\n"
        "not, a, line\n"
        "*, empty name skipped\n";
    const std::vector<Pattern> p = parsePatternFile(text);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].name, "SOLID");
    EXPECT_EQ(p[1].name, "ANSI31");
    EXPECT_EQ(p[1].description, "ANSI Iron, Brick, Stone masonry");
    ASSERT_EQ(p[1].lines.size(), 1u);
    // Angles are written in degrees and stored in radians.
    EXPECT_NEAR(p[1].lines[0].angle, kPi / 4, 1e-15);
    EXPECT_DOUBLE_EQ(p[1].lines[0].offset.y, 0.125);
    ASSERT_EQ(p[2].lines.size(), 1u);
    // The first five numbers are angle, origin and offset; the rest are dashes.
    EXPECT_EQ(p[2].lines[0].dashes, (std::vector<double>{0.125, -0.0625}));
}

double totalLength(const std::vector<HatchSegment>& segs)
{
    double len = 0.0;
    for (const HatchSegment& s : segs)
        len += s.start.distanceTo(s.end);
    return len;
}

TEST(Hatch, LinesClippedToTheFilledArea)
{
    // Horizontal lines from y = 0.5 at a spacing of 1, without dashes. Scaled by 2 they lie at y =
    // 1, 3, 5, 7 and 9; scaled by 1e-6 millions would be needed to cover the square.
    const std::vector<PatternLine> family{{0.0, {0, 0.5}, {0, 1}, {}}};
    const std::vector<Curve> plain{squareLoop(0, 0, 10)};
    const std::vector<Curve> holed{squareLoop(0, 0, 10), circleLoop(5, 5, 2)};
    // Lines at y = 0.5 .. 9.5; four of them cross the hole.
    const double chords = 2 * (2 * std::sqrt(4 - 2.25) + 2 * std::sqrt(4 - 0.25));
    const struct {
        const std::vector<Curve>* loops;
        HatchStyle style;
        double angle;
        size_t count;
        double length;
    } cases[] = {
        {&plain, HatchStyle::Normal, 0.0, 10, 100.0},
        {&plain, HatchStyle::Normal, kPi / 2, 10, 100.0},
        {&holed, HatchStyle::Normal, 0.0, 14, 100.0 - chords},
        {&holed, HatchStyle::Ignore, 0.0, 10, 100.0},
    };
    for (const auto& k : cases) {
        const auto segs = hatchSegments(*k.loops, k.style, family, k.angle, 1.0);
        // The result is empty when a hatch is refused, so it is tested before it is dereferenced.
        ASSERT_TRUE(segs);
        EXPECT_EQ(segs->size(), k.count);
        EXPECT_NEAR(totalLength(*segs), k.length, 1e-9);
    }
    // Scaled by two, half the lines.
    EXPECT_EQ(hatchSegments(plain, HatchStyle::Normal, family, 0.0, 2.0)->size(), 5u);
    // Too dense a hatch is refused.
    EXPECT_FALSE(hatchSegments(plain, HatchStyle::Normal, family, 0.0, 1e-6));
}

}  // namespace
