// Axes that start with a spiral (or an arc), made in the civil layer near
// the origin and on two national grids, read as element records and drawn
// again through the library: the copy against clothoids integrated
// independently of the library and the host. A lead-in whose direction came
// from its two ends, 3 mm apart, turned the whole copy at 8-digit eastings.

#include "civil_fixture.h"
#include "reference_axis.h"

#include "acad/dbdatabase.h"
#include "civil/alignment_builder.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

namespace ref = civreb::test;
namespace civil = vantor::civil;

// One axis to draw, read and draw again, with its start bearing and the kind of short element the
// copy is expected to have in front of it. An axis is listed once and run at each place.
struct Row {
    const char* what;
    std::vector<ref::Piece> pieces;  // right turns positive
    // Clockwise from north, 400 to the full circle.
    double bearing;                  // gon
    int leadInType;                  // -1: none
};

// The lead-in matches the curvature at the start: a spiral from radius 0 gets a line (0), one from
// radius -800 or -450 an arc (1). An axis that begins with an arc gets none.
const Row kRows[] = {
    {"spiral from a straight",
     {ref::Spiral(0, 1026.239, 1601.959), ref::Arc(1026.239, 2000), ref::Spiral(1026.239, 0, 1601.959),
      ref::Line(100)},
     1.0263499, 0},
    {"spiral between radii",
     {ref::Spiral(-800, -300, 250), ref::Arc(-300, 200), ref::Spiral(-300, 0, 150), ref::Line(300)}, 137.5208, 1},
    {"spiral from an arc into a straight",
     {ref::Spiral(-450, 0, 180), ref::Line(250), ref::Spiral(0, 600, 150), ref::Arc(600, 400),
      ref::Spiral(600, 0, 150), ref::Line(100)},
     268.0913, 1},
    {"arc",
     {ref::Arc(1500, 1200), ref::Line(200), ref::Spiral(0, -700, 200), ref::Arc(-700, 300), ref::Spiral(-700, 0, 200),
      ref::Line(150)},
     351.9377, -1},
};

// The same shapes run at each place, so a result that differs between them comes from the size of
// the coordinates, which leaves fewer digits for millimetres.
const ref::Place kPlaces[] = {{0.0, 0.0}, {3445933.961, 5541214.205}, {32500933.961, 5601214.205}};

class LeadingSpiral : public ConnectedCivilSession {
protected:
    static void make(const std::wstring& name, const Row& row, const ref::Place& place)
    {
        std::vector<civil::ElementSpec> specs;
        for (const ref::Piece& p : row.pieces) {
            // Equal end radii mean a line when they are 0 and an arc otherwise. The signs flip
            // because pieces count right turns positive and the specs left turns: Spiral(-800,
            // -300, 250) becomes radii 800 and 300.
            if (p.r0 == p.r1)
                specs.push_back(p.r0 == 0 ? civil::lineSpec(p.length) : civil::arcSpec(-p.r0, p.length));
            else
                specs.push_back(civil::spiralSpec(-p.r0, -p.r1, p.length));
        }
        civil::NewAlignment spec;
        spec.name = name;
        AcDbObjectId id;
        // A bearing runs clockwise from north, the direction expected here anticlockwise from
        // east: 100 gon becomes 0, and 137.5208 gon becomes -37.5208 gon in radians.
        ASSERT_EQ(civil::addAlignmentFromElements(acdbHostApplicationServices()->workingDatabase(), spec,
                                                          {place.east, place.north}, M_PI / 2 - row.bearing * ref::kGon,
                                                          specs, id),
                  Acad::eOk);
    }

    static void expectAt(double x, double y, double direction, const ref::MainPoint& want, const std::string& what)
    {
        EXPECT_LE(std::hypot(x - want.east, y - want.north), ref::kPointTolerance) << what;
        EXPECT_LE(std::fabs(ref::GonDifference(ref::GonOf(direction), want.bearing)), ref::kBearingTolerance)
            << what;
    }
};

TEST_F(LeadingSpiral, CopyKeepsMainPointsAndBearingsAtEveryEasting)
{
    int n = 0;
    for (const Row& row : kRows)
        for (const ref::Place& place : kPlaces) {
            const std::string what = std::string(row.what) + " at E " + std::to_string(place.east);
            // The number goes up only after the second name has used it, so source and copy share
            // it and no name repeats within the test.
            const std::wstring source = L"Source " + std::to_wstring(n), copy = L"Copy " + std::to_wstring(n++);
            make(source, row, place);
            Elements read;
            ASSERT_EQ(kelua_c3d_gethelem(L"", source.c_str(), nullptr, &read.records, nullptr),
                      static_cast<int>(row.pieces.size()))
                << what;
            // The answer counts the records handed in. The lead-in is not part of it and shows
            // only when the copy is read back.
            ASSERT_EQ(kelua_c3d_drawhelem(L"", copy.c_str(), 0, &read.records, nullptr, nullptr, nullptr),
                      static_cast<int>(row.pieces.size()))
                << what;
            Elements drawn;
            kelua_c3d_gethelem(L"", copy.c_str(), nullptr, &drawn.records, nullptr);
            const int first = row.leadInType < 0 ? 0 : 1;
            ASSERT_EQ(drawn.size(), first + static_cast<int>(row.pieces.size())) << what;
            // One point more than there are pieces: point j starts piece j and point j + 1 ends
            // it.
            const std::vector<ref::MainPoint> points =
                ref::MainPoints({row.what, 0.0, row.pieces}, row.bearing, place);
            if (first == 1) {
                EXPECT_EQ(drawn[0].type, row.leadInType) << what;
                EXPECT_NEAR(drawn[0].length, 0.003, 1e-6) << what;
                // The lead-in must end where the axis starts, with the same bearing, so it lies in
                // front of the axis and does not shift it.
                expectAt(drawn[0].endX, drawn[0].endY, drawn[0].endDirection, points[0], what + ", lead-in");
            }
            // The copy starts in the bearing it was given, whatever the easting.
            EXPECT_NEAR(ref::GonDifference(ref::GonOf(drawn[first].startDirection), ref::GonOf(read[0].startDirection)),
                        0.0, 1e-7)
                << what;
            for (size_t j = 0; j < row.pieces.size(); ++j) {
                // Skips the lead-in, so that j counts pieces in the copy as well.
                const taxel& e = drawn[first + static_cast<int>(j)];
                const std::string at = what + ", element " + std::to_string(j + 1);
                expectAt(e.startX, e.startY, e.startDirection, points[j], at + " start");
                expectAt(e.endX, e.endY, e.endDirection, points[j + 1], at + " end");
            }
        }
}

}  // namespace
