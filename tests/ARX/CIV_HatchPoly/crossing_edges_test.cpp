// Slope hatching between edges that cross in plan: there the slope changes
// sides and no strip lies between the edges, so the hatching is refused and
// nothing is drawn; edges that only meet at an end are hatched as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_vantor.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::mirrored_detail::group;

// A level LWPOLYLINE from (x0,y0) to (x1,y1), its one segment of that bulge.
std::string Bulged(const std::string& h, double x0, double y0, double x1, double y1, double bulge)
{
    std::ostringstream out;
    group(out, 0, "LWPOLYLINE");
    group(out, 5, h);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbPolyline");
    group(out, 90, "2");
    group(out, 70, "0");
    group(out, 10, x0);
    group(out, 20, y0);
    group(out, 42, bulge);
    group(out, 10, x1);
    group(out, 20, y1);
    return out.str();
}

TEST(CrossingEdges, AreRefusedAndEdgesThatMeetAtAnEndAreHatched)
{
    struct Case {
        const char* name;
        std::string upper, lower;
        bool hatched;
    };
    // Each at the origin and at national-grid coordinates.
    for (const double e : {0.0, 32500000.0}) {
        const double n = e == 0.0 ? 0.0 : 5600000.0;
        const Case cases[] = {
            {"straight edges crossing", vantor::test::lineDxf(e, n + 10, e + 10, n, "A0"),
             vantor::test::lineDxf(e, n, e + 10, n + 10, "B0"), false},
            {"an arc crossing a line once", Bulged("A0", e, n, e + 20, n, 0.4),
             vantor::test::lineDxf(e, n - 6, e + 20, n + 2, "B0"), false},
            {"an arc crossing a line twice", Bulged("A0", e, n, e + 20, n, 0.4),
             vantor::test::lineDxf(e, n - 2, e + 20, n - 2, "B0"), false},
            {"edges that meet at their start", vantor::test::lineDxf(e, n, e + 20, n, "A0"),
             vantor::test::lineDxf(e, n, e + 20, n - 5, "B0"), true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (e == 0.0 ? " at the origin" : " at national-grid coordinates"));
            const fs::path dir = vantor::test::outputDir() / "crossing_edges";
            fs::create_directories(dir);
            const fs::path drawing = dir / "edges.dxf", saved = dir / "edges_saved.dxf";
            std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf({c.upper, c.lower});
            fs::remove(saved);
            const vantor::test::Outcome r = vantor::test::runVantorWithScript(
                "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly --save " +
                    saved.string(),
                "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#A0\n[dialog 200]\nclick 242\n#B0\n"
                "[dialog 200]\nclick 1\n",
                dir);
            EXPECT_EQ(r.status, 0) << r.out;
            const bool refused = r.out.find("Die B\xc3\xb6schungsschraffur wurde nicht erstellt") != std::string::npos;
            EXPECT_EQ(refused, !c.hatched) << r.out;
            if (c.hatched)
                EXPECT_GT(vantor::test::savedEntityCount(saved), 2) << r.out;
            else
                EXPECT_EQ(vantor::test::savedEntityCount(saved), 2) << r.out;
        }
    }
}

}  // namespace
