/*
 * Checks Fresnel integrals, a clothoid end point and the poses of alignment elements against
 * results reached another way: tabulated figures or numerical integration. For elements, the
 * heading is written out from the end curvatures and its cosine and sine are integrated from the
 * start point, so the expected pose does not come from the element itself. The tests call the
 * functions directly and need no drawing session.
 */
#include "civil/alignment_element.h"
#include "civil/fresnel.h"
#include "quadrature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace vantor::civil;

namespace {

TEST(Fresnel, MatchesTabulatedValues)
{
    struct Case {
        double x, c, s;
    };
    // The figures have seven decimals, which sets the tolerance. The last row mirrors the one for
    // 1.0, as both integrals are odd functions.
    const Case cases[] = {{0.5, 0.4923442, 0.0647324}, {1.0, 0.7798934, 0.4382591},
                          {2.0, 0.4882534, 0.3434157}, {5.0, 0.5636312, 0.4991914},
                          {-1.0, -0.7798934, -0.4382591}};
    for (const Case& k : cases) {
        const FresnelValue v = fresnel(k.x);
        EXPECT_NEAR(v.c, k.c, 1e-7) << k.x;
        EXPECT_NEAR(v.s, k.s, 1e-7) << k.x;
    }
}

TEST(Fresnel, MatchesQuadratureAcrossSeriesAndFractionRanges)
{
    const double half = std::numbers::pi / 2;
    // 1.4999 and 1.5001 lie just either side of 1.5, so a step between two ways of computing would
    // show there.
    for (double x : {0.01, 0.3, 1.0, 1.4999, 1.5001, 2.2, 3.7, 8.0, 20.0}) {
        const FresnelValue v = fresnel(x);
        // The integrand swings faster as t grows, its phase being pi/2 times t squared, so the
        // panels grow with x squared: 50 for 0.01, but 8050 for 20.
        const int panels = 50 + static_cast<int>(x * x * 20);
        EXPECT_NEAR(v.c, integrate([&](double t) { return std::cos(half * t * t); }, 0, x, panels),
                    1e-13) << x;
        EXPECT_NEAR(v.s, integrate([&](double t) { return std::sin(half * t * t); }, 0, x, panels),
                    1e-13) << x;
    }
}

TEST(Clothoid, EndPointForParameter100AndLength100)
{
    // With A = 100 and L = 100 the end radius is A²/L = 100 and the heading there L/2R = 0.5 rad;
    // the series gives x = 100(1 - 0.025 + 0.0003) and y = 100(0.16667 - 0.00298 + 0.00002).
    const ClothoidPoint p = clothoidLocal(100.0, 100.0);
    EXPECT_NEAR(p.x, 97.5288, 5e-5);
    EXPECT_NEAR(p.y, 16.3714, 5e-5);
}

// Every element kind against direct integration of its heading.
TEST(AlignmentElement, PoseMatchesIntegratedHeading)
{
    struct Case {
        const char* name;
        ElementKind kind;
        double r0, r1, length;
    };
    const Case cases[] = {
        {"line", ElementKind::Line, 0, 0, 120},
        {"arc left", ElementKind::Arc, 250, 250, 180},
        {"arc right huge radius", ElementKind::Arc, -1e7, -1e7, 300},
        {"entering left", ElementKind::Spiral, 0, 200, 80},
        {"leaving right", ElementKind::Spiral, -300, 0, 90},
        {"compound sharpening", ElementKind::Spiral, 500, 200, 60},
        {"compound widening right", ElementKind::Spiral, -200, -800, 70},
        {"compound nearly an arc", ElementKind::Spiral, 400, 401, 40},
        {"reversing", ElementKind::Spiral, 150, -150, 100},
    };
    const Point2 start{1234.5, -678.9};
    const double direction = 0.7;
    for (const Case& k : cases) {
        const AlignmentElement e =
            k.kind == ElementKind::Line  ? AlignmentElement::line(start, direction, k.length)
            : k.kind == ElementKind::Arc ? AlignmentElement::arc(start, direction, k.r0, k.length)
                                         : AlignmentElement::spiral(start, direction, k.r0, k.r1, k.length);
        // A radius of 0 stands for a straight end, so it becomes curvature 0 instead of a division
        // by zero.
        const double k0 = k.r0 == 0 ? 0 : 1 / k.r0;
        const double k1 = k.r1 == 0 ? 0 : 1 / k.r1;
        // Curvature runs linearly from k0 to k1, and this is its integral. For the reversing case,
        // 150 to -150 over 100, the heading gains 0.167 by the middle and is back at the start
        // value at the end.
        auto heading = [&](double t) { return direction + k0 * t + (k1 - k0) * t * t / (2 * k.length); };
        for (double s : {0.0, k.length / 3, k.length}) {
            const ElementPose pose = e.poseAt(s);
            const double x = start.x + integrate([&](double t) { return std::cos(heading(t)); }, 0, s);
            const double y = start.y + integrate([&](double t) { return std::sin(heading(t)); }, 0, s);
            EXPECT_NEAR(pose.point.x, x, 1e-9) << k.name << " s=" << s;
            EXPECT_NEAR(pose.point.y, y, 1e-9) << k.name << " s=" << s;
            EXPECT_NEAR(pose.direction, heading(s), 1e-12) << k.name << " s=" << s;
        }
    }
}

TEST(AlignmentElement, RefusesDegenerateInput)
{
    // A line without length, an arc of radius 0 and a spiral whose radii are equal, which has no
    // change of curvature to spread over its length.
    EXPECT_THROW(AlignmentElement::line({0, 0}, 0.0, 0.0), std::invalid_argument);
    EXPECT_THROW(AlignmentElement::arc({0, 0}, 0.0, 0.0, 10.0), std::invalid_argument);
    EXPECT_THROW(AlignmentElement::spiral({0, 0}, 0.0, 100.0, 100.0, 10.0), std::invalid_argument);
}

} // namespace
