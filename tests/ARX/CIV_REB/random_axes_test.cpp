// Random axes of every kind of curve group a road has, written here as KA40
// and DA50 files and imported in PI mode through the command: every main
// point lies where the independent computation puts it, or the axis was
// drawn with floating entities and the command line says why.

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "axis_import.h"

namespace civreb::test {
namespace {

constexpr double kSpiralAMin = 20.0;
constexpr double kSpiralAMax = 1500.0;
// KA40 carries stations in ten columns.
constexpr double kLongestAxis = 7000.0;

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(engine_); }
    double LogUniform(double from, double to) { return std::exp(Uniform(std::log(from), std::log(to))); }
    // A radius as a designer picks it: whole metres.
    double Radius(double from, double to) { return std::round(LogUniform(from, to)); }
    bool Chance(double p) { return Uniform(0.0, 1.0) < p; }
    double Side() { return Chance(0.5) ? 1.0 : -1.0; }

private:
    std::mt19937_64 engine_;
};

// A clothoid from a straight to radius r with a whole-metre A between 20
// and 1500 and a turn of at most half a radian.
double SpiralLength(Random& rng, double r)
{
    const double low = std::ceil(std::max(kSpiralAMin, std::sqrt(10.0 * r)));
    const double high = std::floor(std::min(kSpiralAMax, r));
    const double a = std::round(rng.Uniform(low, std::max(low, high)));
    return a * a / r;
}

// An arc's length for a turn; now and then a serpentine's, the whole group
// turning between 200 and 290 gon.
double ArcLength(Random& rng, double r, double spiralTurn)
{
    if (r <= 400.0 && rng.Chance(0.2))
        return r * std::max(0.05, rng.Uniform(3.2, 4.5) - spiralTurn);
    return r * rng.Uniform(0.02, std::min(1.2, 800.0 / r));
}

// One curve group, right turns positive.
void AddGroup(Random& rng, std::vector<Piece>& pieces)
{
    const double side = rng.Side();
    const double kind = rng.Uniform(0.0, 1.0);
    if (kind < 0.25) {  // an arc
        const double r = rng.Radius(30.0, 5000.0);
        pieces.push_back(Arc(side * r, ArcLength(rng, r, 0.0)));
    } else if (kind < 0.6) {  // spiral, arc, spiral
        const double r = rng.Radius(30.0, 5000.0);
        const double in = SpiralLength(rng, r), out = SpiralLength(rng, r);
        pieces.push_back(Spiral(0, side * r, in));
        pieces.push_back(Arc(side * r, ArcLength(rng, r, (in + out) / (2.0 * r))));
        pieces.push_back(Spiral(side * r, 0, out));
    } else if (kind < 0.75) {  // two spirals meeting at their apex
        const double r = rng.Radius(30.0, 5000.0);
        pieces.push_back(Spiral(0, side * r, SpiralLength(rng, r)));
        pieces.push_back(Spiral(side * r, 0, SpiralLength(rng, r)));
    } else if (kind < 0.87) {  // an egg: a spiral between two radii of one side
        const double r1 = rng.Radius(150.0, 5000.0);
        const double r2 = std::round(r1 * rng.Uniform(0.25, 0.7));
        // A² = L·R1·R2 / (R1 − R2), A whole metres within 20 to 1500.
        const double factor = r1 * r2 / (r1 - r2);
        const double a = std::clamp(std::round(std::sqrt(rng.Uniform(20.0, 150.0) * factor)), kSpiralAMin, kSpiralAMax);
        const double length = a * a / factor;
        pieces.push_back(Spiral(0, side * r1, SpiralLength(rng, r1)));
        pieces.push_back(Arc(side * r1, r1 * rng.Uniform(0.02, std::min(0.4, 300.0 / r1))));
        pieces.push_back(Spiral(side * r1, side * r2, length));
        pieces.push_back(Arc(side * r2, r2 * rng.Uniform(0.02, std::min(0.4, 300.0 / r2))));
        pieces.push_back(Spiral(side * r2, 0, SpiralLength(rng, r2)));
    } else {  // a reverse curve: arcs or spiral groups without a straight between them
        const double r1 = rng.Radius(30.0, 2000.0), r2 = rng.Radius(30.0, 2000.0);
        if (rng.Chance(0.5)) {
            pieces.push_back(Arc(side * r1, r1 * rng.Uniform(0.05, std::min(1.0, 500.0 / r1))));
            pieces.push_back(Arc(-side * r2, r2 * rng.Uniform(0.05, std::min(1.0, 500.0 / r2))));
        } else {
            pieces.push_back(Spiral(0, side * r1, SpiralLength(rng, r1)));
            pieces.push_back(Arc(side * r1, r1 * rng.Uniform(0.02, std::min(0.8, 500.0 / r1))));
            pieces.push_back(Spiral(side * r1, 0, SpiralLength(rng, r1)));
            pieces.push_back(Spiral(0, -side * r2, SpiralLength(rng, r2)));
            pieces.push_back(Arc(-side * r2, r2 * rng.Uniform(0.02, std::min(0.8, 500.0 / r2))));
            pieces.push_back(Spiral(-side * r2, 0, SpiralLength(rng, r2)));
        }
    }
}

// 3 to 13 elements: curve groups with straights between them, the axis
// starting and ending in a straight or a curve.
std::vector<Piece> RandomPieces(Random& rng)
{
    for (;;) {
        std::vector<Piece> pieces;
        const size_t wanted = static_cast<size_t>(rng.Uniform(3.0, 14.0));
        if (rng.Chance(0.7))
            pieces.push_back(Line(rng.LogUniform(1.0, 400.0)));
        while (pieces.size() < wanted) {
            AddGroup(rng, pieces);
            if (pieces.size() < wanted || rng.Chance(0.7))
                pieces.push_back(Line(rng.LogUniform(1.0, 400.0)));
        }
        double length = 0.0;
        for (const Piece& p : pieces)
            length += p.length;
        if (pieces.size() >= 3 && pieces.size() <= 13 && length < kLongestAxis)
            return pieces;
    }
}

// The rows of the faults met in PI mode, ahead of the random ones.
std::vector<Shape> Rows()
{
    const double r250 = 100.0 * 250.0 * M_PI / 200.0;
    std::vector<Shape> rows = {
        {"ArcGroupOf250Gon", 0.0, {Line(100), Arc(100, r250), Line(100)}},
        {"SpiralGroupOf216Gon", 0.0,
         {Line(150), Spiral(0, -150, 90), Arc(-150, 150 * (216 * M_PI / 200 - 0.6)), Spiral(-150, 0, 90), Line(150)}},
        {"SpiralGroupOf272Gon", 0.0,
         {Line(80), Spiral(0, 120, 60), Arc(120, 120 * (272 * M_PI / 200 - 0.5)), Spiral(120, 0, 60), Line(120)}},
        {"ApexSpiralsEndingTheAxis", 0.0, {Line(200), Spiral(0, 300, 80), Spiral(300, 0, 80)}},
        {"ApexSpiralsStartingTheAxis", 0.0, {Spiral(0, -200, 60), Spiral(-200, 0, 60), Line(100), Arc(400, 100), Line(50)}},
        {"ExactFitBetweenReverseSpirals", 0.0,
         {Line(90), Spiral(0, 497.159, 104.74), Arc(497.159, 60), Spiral(497.159, 0, 104.74), Spiral(0, -300, 70),
          Arc(-300, 40), Spiral(-300, 0, 70), Line(60)}},
    };
    Random rng(20261216);
    for (int i = 0; i < 130; ++i) {
        const double station = std::round(rng.Uniform(0.0, 2000.0));
        rows.push_back({"Random", station, RandomPieces(rng)});
    }
    // A serpentine the axis starts in: no arc between two points turns so far.
    rows.push_back({"ArcOf250GonStartingTheAxis", 300.0, {Arc(-100, r250), Line(100), Arc(300, 200)}});
    return rows;
}

class RandomAxes : public AxisImport {};

TEST_F(RandomAxes, PiImportHoldsEveryMainPointOrFallsBackToFloatingEntitiesWithItsNote)
{
    const auto folder = TestFolder();
    const std::vector<Shape> rows = Rows();
    // KA40 and DA50, near the origin and at national-grid coordinates (DA50's
    // ten columns hold eastings up to 9,999,999).
    const Place places[2][2] = {{{0.0, 0.0}, {32500000.0, 5600000.0}}, {{0.0, 0.0}, {2500000.0, 5600000.0}}};
    Random rng(7);
    int fallbacks = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Shape& shape = rows[i];
        const double bearing = i < 6 ? 0.0 : rng.Uniform(0.0, 400.0);
        for (int kind : {kKA40, kDA50}) {
            const Place& place = places[kind][(i + kind) % 2];
            const std::vector<MainPoint> points = MainPoints(shape, bearing, place);
            std::string what = std::string(shape.name) + " " + std::to_string(i) + " at " + std::to_string(bearing) +
                               " gon, " + (kind == kKA40 ? "KA40" : "DA50") + (place.east > 0 ? ", national grid" : "") +
                               ":";
            for (const Piece& p : shape.pieces)
                what += " (" + std::to_string(p.r0) + " " + std::to_string(p.r1) + " " + std::to_string(p.length) + ")";
            const std::wstring name = L"A" + std::to_wstring(i) + (kind == kKA40 ? L"K" : L"D");
            const auto file = WriteFile(folder / (kind == kKA40 ? "in.040" : "in.050"),
                                        kind == kKA40 ? KA40(shape, points, 0) : DA50(shape, points, 0));
            vantor::host::clearTranscript();
            Import(shape, kind, file, name, kPi);
            int notes = 0;
            EXPECT_EQ(WithoutFallbackNotes(vantor::host::transcript(), notes), L"") << what;
            EXPECT_LE(notes, 1) << what;
            // Every main point lies within 1 mm of its true place or of its
            // place as the file writes it, give or take the rounding of the
            // stations the lines are laid out by: each line is as long as its
            // own two stations say, each rounded to the millimetre, so the
            // alignment's stations take on half a millimetre a line at most
            // and its places as much between two curves.
            std::vector<MainPoint> written = points;
            for (MainPoint& p : written) {
                p.east = std::round(p.east * 1e3) / 1e3;
                p.north = std::round(p.north * 1e3) / 1e3;
            }
            const double lines = static_cast<double>(std::count_if(
                shape.pieces.begin(), shape.pieces.end(), [](const Piece& p) { return p.r0 == 0.0 && p.r1 == 0.0; }));
            // A DA50 file ends its last element only by a station rounded
            // to the millimetre: the end bearing is known to that length.
            const Piece& last = shape.pieces.back();
            const double endSlack =
                kind == kDA50 ? 0.5e-3 * std::max(std::fabs(Curvature(last.r0)), std::fabs(Curvature(last.r1))) / kGon
                              : 0.0;
            ExpectMainPoints(name, shape, points, what, endSlack, &written, std::hypot(0.5e-3, 0.5e-3),
                             0.5e-3 * lines);
            fallbacks += notes;
        }
    }
    // The table stays a test of the PI construction, not of the fallback alone.
    EXPECT_LT(fallbacks, static_cast<int>(rows.size())) << "axes drawn with floating entities";
    EXPECT_TRUE(vantor::win::ui::DialogDriver::Instance().AllAnswered());
}

}  // namespace
}  // namespace civreb::test
