// Element lists with arcs of more than half a turn, drawn by the library's
// element builder, against the road worked out in closed form: a first arc,
// an arc after a kink and an arc continuing a line, both ways round, near
// the origin and on the national grid.

#include "civil_fixture.h"
#include "drawing_builder.h"
#include "offset_path.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using vantor::test::OffsetPath;
using vantor::test::PathPiece;

constexpr double kPi = std::numbers::pi;
// Off both axes, so that neither x nor y stays constant along the first line.
constexpr double kDirection = 0.4;

double in0To2Pi(double d)
{
    d = std::fmod(d, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

// The records of the road, each piece from its own start point.
void recordsOf(const OffsetPath& road, const std::vector<PathPiece>& pieces, Elements& out)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        taxel t;
        const OffsetPath::Point a = road.roadStart(i);
        // The last piece has no follower, so its end is the end of the road.
        const OffsetPath::Point b = i + 1 < pieces.size() ? road.roadStart(i + 1) : road.at(road.length());
        t.type = pieces[i].radius == 0.0 ? 0 : 1;
        t.radius = pieces[i].radius;
        t.length = pieces[i].length;
        t.startX = a.x;
        t.startY = a.y;
        t.endX = b.x;
        t.endY = b.y;
        t.startDirection = in0To2Pi(road.startDirection(i));
        // Length over signed radius is the turn, positive to the left. It is taken from the
        // piece's own start because the next piece may begin with a kink. A left arc of 270
        // degrees from 0.4 ends at 0.4 + 4.712 = 5.112.
        t.endDirection =
            in0To2Pi(road.startDirection(i) + (pieces[i].radius == 0.0 ? 0.0 : pieces[i].length / pieces[i].radius));
        out.add(t);
    }
}

class LongArcRebuild : public ConnectedCivilSession {};

TEST_F(LongArcRebuild, ArcsOverHalfATurnKeepTheirWayRound)
{
    struct Place {
        const char* name;
        double x, y;
    };
    const Place places[] = {{"near the origin", 0.0, 0.0}, {"on the national grid", 32500000.0, 5600000.0}};
    struct Shape {
        const char* name;
        // A plain function pointer, which lambdas without captures convert to; radius and sweep
        // therefore come in as arguments.
        std::vector<PathPiece> (*pieces)(double radius, double sweep);
    };
    const Shape shapes[] = {
        {"arc first", [](double r, double a) { return std::vector<PathPiece>{{r, a * std::fabs(r)}, {0.0, 50.0}}; }},
        {"arc after a kink",
         [](double r, double a) {
             // The length uses the radius without its sign, so right turns also get a positive
             // length. The third value, 0.2, is the kink before the arc.
             return std::vector<PathPiece>{{0.0, 100.0}, {r, a * std::fabs(r), 0.2}, {0.0, 50.0}};
         }},
        {"arc continuing a line",
         [](double r, double a) { return std::vector<PathPiece>{{0.0, 100.0}, {r, a * std::fabs(r)}, {0.0, 50.0}}; }},
    };
    int n = 0;
    // Three shapes, three sweeps, two turns and two places make 36 alignments. 190 degrees is just
    // past the half turn; at 359 degrees and radius 55 the arc's ends are only about 0.96 m apart,
    // so they say little about the way round.
    for (const Shape& shape : shapes)
        for (const double degrees : {190.0, 270.0, 359.0})
            for (const double turn : {1.0, -1.0})
                for (const Place& at : places) {
                    const std::vector<PathPiece> pieces = shape.pieces(turn * 55.0, degrees * kPi / 180.0);
                    const OffsetPath road(at.x, at.y, kDirection, pieces, 0.0);
                    const std::string what = std::string(shape.name) + ", " + std::to_string(int(degrees)) +
                                             (turn > 0 ? " left, " : " right, ") + at.name;
                    SCOPED_TRACE(what);
                    Elements records;
                    recordsOf(road, pieces, records);
                    const std::wstring name = L"Loop " + std::to_wstring(++n);
                    EXPECT_GE(kelua_c3d_drawhelem(L"", name.c_str(), 0, &records.records, nullptr, nullptr, nullptr),
                              static_cast<int>(pieces.size()));
                    CComPtr<IAeccAlignment> drawn;
                    ASSERT_EQ(kelua_c3d_getAlignmentPtr(L"", name.c_str(), &drawn), 1);
                    double end = 0.0;
                    drawn->get_EndingStation(&end);
                    // An arc taken the short way shows here first: 270 degrees at radius 55 is
                    // 259.2 m long, the 90 degrees left over only 86.4 m.
                    EXPECT_NEAR(end, road.length(), 1e-6);
                    double worst = 0.0;
                    // Stations start at 0, so a station is also the distance along the road. Both
                    // ends are sampled.
                    for (int k = 0; k <= 360; ++k) {
                        const double s = road.length() * k / 360;
                        double x = 0.0, y = 0.0, bearing = 0.0;
                        drawn->PointLocation(s, 0.0, 0.0, &x, &y, &bearing);
                        const OffsetPath::Point p = road.at(s);
                        // Only the largest gap is kept, which gives one failure for each alignment
                        // and not up to 361.
                        worst = std::max(worst, std::hypot(x - p.x, y - p.y));
                    }
                    EXPECT_LT(worst, 1e-6);
                }
}

}  // namespace
