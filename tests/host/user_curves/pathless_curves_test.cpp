// Curves that give no path, picked in vantor: a spline-fit 2D POLYLINE that
// holds only its frame vertices (as a damaged or hand-made file leaves it)
// and a closed 3D POLYLINE offered as a surface's boundary. The bus bay, the
// widening, an island's pick and the surface's boundary each refuse the
// curve by name with the true reason and build nothing.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "civil_session.h"
#include "mirrored_curves.h"
#include "placed_curves.h"
#include "run_vantor.h"
#include "test_output.h"
#include "user_curves.h"

namespace {

namespace fs = std::filesystem;
using vantor::test::mirrored_detail::group;

// A POLYLINE of the given subclass and flags with one vertex of the given
// subclass and flag at each point, level at 0.
std::string PolylineOfVertices(const std::string& h, const char* subclass, const char* flags,
                               const char* vertexSubclass, const char* vertexFlag,
                               const std::vector<std::array<double, 2>>& points,
                               const char* surfaceKind = nullptr)
{
    std::ostringstream out;
    auto entity = [&](const char* type, const std::string& handle) {
        group(out, 0, type);
        group(out, 5, handle);
        group(out, 100, "AcDbEntity");
        group(out, 8, "0");
    };
    entity("POLYLINE", h);
    group(out, 100, subclass);
    group(out, 66, "1");
    group(out, 10, 0.0);
    group(out, 20, 0.0);
    group(out, 30, 0.0);
    group(out, 70, flags);
    if (surfaceKind)
        group(out, 75, surfaceKind);
    int k = 0x10;
    for (const auto& p : points) {
        entity("VERTEX", h + std::to_string(k++));
        group(out, 100, "AcDbVertex");
        group(out, 100, vertexSubclass);
        group(out, 10, p[0]);
        group(out, 20, p[1]);
        group(out, 30, 0.0);
        group(out, 70, vertexFlag);
    }
    entity("SEQEND", h + "FF");
    return out.str();
}

// A closed spline-fit POLYLINE of frame vertices (flag 16) only.
std::string FrameOnly(const std::string& h)
{
    return PolylineOfVertices(h, "AcDb2dPolyline", "5", "AcDb2dVertex", "16",
                              {{0, 0}, {60, 40}, {120, 0}, {180, 40}}, "6");
}

// A closed 3D POLYLINE square, level.
std::string Square3d(const std::string& h)
{
    return PolylineOfVertices(h, "AcDb3dPolyline", "9", "AcDb3dPolylineVertex", "32",
                              {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}

class PathlessCurves : public vantor::test::CivilSessionTest {};

TEST_F(PathlessCurves, EachCommandRefusesTheCurveNamingWhy)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "pathless.dxf";
    std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf({FrameOnly("A0"), Square3d("B0")});
    const fs::path points = dir / "points.txt";
    std::ofstream(points) << "1 10 10 100\n2 90 10 101\n3 90 90 102\n4 10 90 103\n5 50 50 104\n";
    const std::string frameOnly =
        "a spline-fit polyline that holds only its frame vertices, not the fit vertices its curve runs through";

    struct Case {
        const char* name;
        std::string script;
        std::string said;
    };
    const Case cases[] = {
        {"bus bay", "ARXLOAD CIV_Widening\nC3D_Busstop\n[dialog 119]\nclick 121\n#A0\n[message ok]\n[dialog 119]\ncancel\n",
         "The bus bay cannot be drawn on this curve: it gives no path (" + frameOnly + ")."},
        {"widening", "ARXLOAD CIV_Widening\nCIV_Widening\n[dialog 102]\nclick 181\n#A0\n[message ok]\n[dialog 102]\ncancel\n",
         "The widening cannot be drawn on this curve: it gives no path (" + frameOnly + ")."},
        {"island axis", "ARXLOAD CIV_Islands\nc3d_Islands\n[dialog 101]\nclick 208\n#A0 60,40\n[dialog 101]\ncancel\n",
         "Die gew\xc3\xa4hlte Kurve ergibt keinen Linienzug (" + frameOnly + ")."},
        {"surface boundary", "CIVSURFACE\nS\nBoundary #A0\n" + points.string() + "\n",
         "The outer boundary #A0 gives no path: " + frameOnly + "."},
        {"surface boundary of a 3D polyline", "CIVSURFACE\nS\nBoundary #B0\n" + points.string() + "\n",
         "The outer boundary #B0 is a 3D POLYLINE: a boundary is a lightweight or 2D polyline, closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path saved = dir / "saved.dxf";
        fs::remove(saved);
        const vantor::test::Outcome r = vantor::test::runVantorWithScript(
            "--lenient --open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_Widening --support " +
                VANTOR_SOURCE_DIR + "/ARX/CIV_Islands --save " + saved.string(),
            c.script, dir);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // Nothing built: the drawing holds the two curves only.
        const std::string text = vantor::test::fileBytes(saved);
        EXPECT_EQ(text.find("CIV_WIDENING"), std::string::npos);
        EXPECT_EQ(text.find("C3D_BUSSTOP"), std::string::npos);
        EXPECT_EQ(text.find("AECC_TIN_SURFACE"), std::string::npos) << r.out;
    }
}

// Slope hatching's edge pick names each pick it cannot take: an ELLIPSE and
// a SPLINE (no edge's run), a polyline that gives no path (why); the OK of
// the dialog stays disabled, and nothing is built.
TEST_F(PathlessCurves, SlopeHatchingNamesEllipseSplineAndPathlessPicks)
{
    const fs::path dir = vantor::test::outputDir() / "pathless_curves";
    fs::create_directories(dir);
    const fs::path drawing = dir / "hatch_picks.dxf";
    using vantor::test::Kind;
    using vantor::test::PlacedCurve;
    std::ofstream(drawing, std::ios::binary) << vantor::test::drawingDxf(
        {PlacedCurve(Kind::kEllipse, vantor::test::kPlacements[0], 0, 0, 0).dxf("E0"),
         PlacedCurve(Kind::kSpline, vantor::test::kPlacements[0], 0, 500, 0).dxf("F0"), FrameOnly("A0")});
    const vantor::test::Outcome r = vantor::test::runVantorWithScript(
        "--open " + drawing.string() + " --support " + VANTOR_SOURCE_DIR + "/ARX/CIV_HatchPoly",
        "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#E0 #F0 #A0\n[dialog 200]\ncancel\n", dir);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string edges = " wird nicht als Kante genommen: Kanten sind Linien, B\xc3\xb6gen, Polylinien, Achsen und Featurelines.";
    EXPECT_NE(r.out.find("ELLIPSE E0" + edges), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SPLINE F0" + edges), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("POLYLINE A0 wird nicht als Kante genommen: sie ergibt keinen Linienzug (a spline-fit polyline "
                         "that holds only its frame vertices, not the fit vertices its curve runs through)."),
              std::string::npos)
        << r.out;
}

}  // namespace
