// Crossings of long polylines found run by run are the host's own: the same
// points in the same order, each place once, also where a crossing sits on a
// vertex shared by two runs' segments, on flat and wide arcs, against a
// circle and where a short curve meets a long one in many places.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "acad/dbcircle.h"
#include "island_curves.h"
#include "islands_test_support.h"
#include "long_curve_crossings.h"

namespace {

using namespace islands_test;

using Entity = std::unique_ptr<AcDbEntity>;

// n vertices at x = x0 + i * dx, y = f(i), bulge b(i).
std::unique_ptr<AcDbPolyline> Sampled(int n, double x0, double dx, const std::function<double(int)>& y,
                                      const std::function<double(int)>& bulge = [](int) { return 0.0; })
{
    auto p = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < n; ++i)
        p->addVertexAt(p->numVerts(), AcGePoint2d(x0 + i * dx, y(i)), bulge(i));
    return p;
}

std::unique_ptr<AcDbPolyline> Line(AcGePoint2d a, AcGePoint2d b, int n)
{
    auto p = std::make_unique<AcDbPolyline>();
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        p->addVertexAt(p->numVerts(), AcGePoint2d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)));
    }
    return p;
}

// The same points as the host's, in the host's order, bit for bit.
void ExpectSamePoints(const AcGePoint3dArray& ours, const AcGePoint3dArray& host, const char* name)
{
    ASSERT_EQ(ours.length(), host.length()) << name;
    for (int i = 0; i < host.length(); ++i)
        EXPECT_TRUE(ours[i].x == host[i].x && ours[i].y == host[i].y)
            << name << " point " << i << ": " << ours[i].x << "," << ours[i].y << " against " << host[i].x << ","
            << host[i].y;
}

struct Case {
    const char* name;
    std::function<Entity()> a, b;
    int atLeast;  // crossings the case is built to have
};

TEST(LongCurveCrossings, SameAsTheHostOnLongCurves)
{
    const Case cases[] = {
        {"two long lines at 60 degrees",
         [] { return Entity(Line({-1000, -1732}, {1000, 1732}, 3000)); },
         [] { return Entity(Line({-2000, 0}, {2000, 0}, 3000)); }, 1},
        // Vertices of the zigzag lie on the line every 10 m: crossings on
        // vertices, many of them at chunk ends.
        {"zigzag through a line, crossing at vertices",
         [] { return Entity(Sampled(2001, 0, 5, [](int i) { return i % 4 == 1 ? 3.0 : i % 4 == 3 ? -3.0 : 0.0; })); },
         [] { return Entity(Line({-10, 0}, {10010, 0}, 700)); }, 500},
        {"line through a chain of flat arcs",
         [] { return Entity(Line({500, -50}, {520, 50}, 600)); },
         [] {
             return Entity(Sampled(
                 4000, 0, 1, [](int) { return 0.0; }, [](int i) { return i % 2 ? (i / 2 % 2 ? 1e-6 : -1e-6) : 0.0; }));
         },
         1},
        // Half-circle and wider arcs bulge far out of their chord's box.
        {"wide arcs against a line beside their chords",
         [] { return Entity(Sampled(800, 0, 10, [](int) { return 0.0; }, [](int i) { return i % 3 == 0 ? 2.5 : -1.0; })); },
         [] { return Entity(Line({-100, -6}, {8100, -6}, 900)); }, 100},
        {"long polyline against a circle",
         [] { return Entity(Sampled(3000, -1500, 1, [](int i) { return 20.0 * std::sin(i / 50.0); })); },
         [] { return Entity(std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 300.0)); }, 2},
        // A short curve crossed by a long wave in many places: its points
        // come from many runs and must still be in order along the short one.
        {"short diagonal across a long wave, against its sense",
         [] { return Entity(Line({3000, 25}, {0, -30}, 2)); },
         [] { return Entity(Sampled(6000, 0, 0.5, [](int i) { return 40.0 * std::sin(i / 40.0); })); }, 20},
        {"long wave against the short diagonal",
         [] { return Entity(Sampled(6000, 0, 0.5, [](int i) { return 40.0 * std::sin(i / 40.0); })); },
         [] { return Entity(Line({0, -30}, {3000, 25}, 2)); }, 20},
        // The long curve passes the crossing twice, in runs far apart: one
        // point for that place, as the host gives it.
        {"through a place the other curve passes twice",
         [] { return Entity(Line({0, -500}, {1000, 500}, 600)); },
         [] {
             auto p = Line({0, 0}, {1000, 0}, 1000);
             p->addVertexAt(p->numVerts(), AcGePoint2d(1000, 1000));
             p->addVertexAt(p->numVerts(), AcGePoint2d(500, 1000));
             const auto down = Line({500, 999}, {500, -1000}, 2000);
             for (const AcDbPolyline::Vertex& v : down->vertexData())
                 p->addVertexAt(p->numVerts(), AcGePoint2d(v.x, v.y));
             return Entity(std::move(p));
         },
         2},
        {"apart",
         [] { return Entity(Line({0, 0}, {1000, 0}, 1000)); },
         [] { return Entity(Line({0, 1}, {1000, 1}, 1000)); }, 0},
    };
    for (const Case& c : cases) {
        const Entity a = c.a(), b = c.b();
        AcGePoint3dArray host, ours;
        ASSERT_EQ(AcDbCurve::cast(a.get())->intersectWith(b.get(), AcDb::kOnBothOperands, host), Acad::eOk) << c.name;
        ASSERT_TRUE(IntersectLongCurves(a.get(), b.get(), ours)) << c.name;
        EXPECT_GE(host.length(), c.atLeast) << c.name;
        ExpectSamePoints(ours, host, c.name);
    }
}

// Both extended: a short curve's ends reach along their lines (or around
// their circles), a long one's first and last segments only outwards.
TEST(LongCurveCrossings, ExtendedSameAsTheHost)
{
    using Poly = std::unique_ptr<AcDbPolyline>;
    struct ExtendedCase {
        const char* name;
        std::function<Poly()> a, b;
        int atLeast;
    };
    const ExtendedCase cases[] = {
        {"a long line across the short one's extension", [] { return Line({0, -5}, {0, 5}, 2); },
         [] { return Line({-3000, 100}, {3000, 100}, 2000); }, 1},
        {"the long curve's first segment reached backwards", [] { return Line({0, -5}, {0, 5}, 3); },
         [] { return Line({10, 0}, {5000, 0}, 1000); }, 1},
        {"the long curve's last segment reached forwards", [] { return Line({0, -5}, {0, 5}, 3); },
         [] { return Line({-5000, 3}, {-10, 3}, 1000); }, 1},
        // A straight end segment meets the short one's line beyond its
        // inner vertex too: no crossing of the long curve itself.
        {"past the inner vertex of a straight end segment", [] { return Line({0, -5}, {0, 5}, 2); },
         [] {
             auto p = Line({-30, 0}, {-30, 5000}, 1000);
             p->addVertexAt(0, AcGePoint2d(-40, 0));
             return p;
         },
         0},
        {"an arc at the long curve's start reaches round its circle", [] { return Line({-0.5, -50}, {-0.5, 50}, 2); },
         [] {
             auto p = Line({0, 0}, {5000, 0}, 1000);
             p->setBulgeAt(0, 0.4);
             return p;
         },
         2},
        {"the short one's arc end around its circle", [] {
             auto p = Line({0, 0}, {10, 0}, 3);
             p->setBulgeAt(1, 1.0);
             return p;
         },
         [] { return Sampled(3000, -1500, 1, [](int i) { return 3.0 * std::sin(i / 7.0); }); }, 2},
        {"a long curve asked whole against a longer one", [] { return Line({0, -300}, {1, 300}, 1200); },
         [] { return Sampled(4000, -2000, 1, [](int i) { return 50 * std::sin(i / 300.0); }); }, 1},
        {"a wave crossing the short one's line before and after it", [] { return Line({0, 0}, {10, 1}, 3); },
         [] { return Sampled(4000, -2000, 1, [](int i) { return 0.1 * i - 200 + 30 * std::sin(i / 30.0); }); }, 10},
    };
    for (const ExtendedCase& c : cases) {
        const Poly a = c.a(), b = c.b();
        AcGePoint3dArray host, ours;
        ASSERT_EQ(a->intersectWith(b.get(), AcDb::kExtendBoth, host), Acad::eOk) << c.name;
        ASSERT_TRUE(IntersectLongCurvesExtended(a.get(), b.get(), ours)) << c.name;
        EXPECT_GE(host.length(), c.atLeast) << c.name;
        ExpectSamePoints(ours, host, c.name);
    }
    AcGePoint3dArray points;
    const auto shortB = Line({-5, 0}, {5, 0}, 3);
    EXPECT_FALSE(IntersectLongCurvesExtended(Line({0, -5}, {0, 5}, 2000).get(), shortB.get(), points));
    EXPECT_TRUE(points.isEmpty());
}

TEST(LongCurveCrossings, LeavesShortAndClosedCurvesToTheHost)
{
    const auto shortA = Line({0, -5}, {0, 5}, 20);
    const auto shortB = Line({-5, 0}, {5, 0}, 20);
    auto closed = Line({0, -5}, {0, 5000}, 1000);
    closed->setClosed(true);
    const auto longB = Line({-5, 0}, {5000, 0}, 1000);
    AcGePoint3dArray points;
    EXPECT_FALSE(IntersectLongCurves(shortA.get(), shortB.get(), points));
    EXPECT_FALSE(IntersectLongCurves(closed.get(), longB.get(), points));
    const auto circle = std::make_unique<AcDbCircle>(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3.0);
    EXPECT_FALSE(IntersectLongCurves(circle.get(), longB.get(), points));
    EXPECT_TRUE(points.isEmpty());
    // Through the curve helpers the answer is the host's either way.
    EXPECT_EQ(island_curves::Intersect(shortA.get(), shortB.get()).length(), 1);
    EXPECT_EQ(island_curves::Intersect(closed.get(), longB.get()).length(), 1);
}

}  // namespace
