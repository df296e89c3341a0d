// Scripts as their authors write them, from a new drawing: what the host's
// drawing commands make is what the plug-ins pick, and a long road's answers
// (hundreds of elements, thousands of stations) are taken whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "acad/arx.h"
#include "acad/dbarc.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "run_vantor.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

Outcome runIn(const fs::path& dir, const fs::path& script)
{
    return runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor --save drawn.dxf '" +
                           script.string() + "' 2>&1");
}

// samples/vantor/drawn_from_scratch.scr: two kerbs drawn with PLINE rounded at
// their corner, a slope hatched between two LINEs and a drop island on four
// LINE axes, then drawn as PNG.
TEST(ScriptedDrawings, PluginsWorkOnWhatTheDrawingCommandsDrew)
{
    const fs::path dir = outputDir() / "drawn_from_scratch";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Outcome r = runIn(dir, fs::path(VANTOR_SOURCE_DIR) / "samples/vantor/drawn_from_scratch.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "Class = AcDbPolyline  Layer = Kante"), 2u) << r.out;
    EXPECT_EQ(occurrences(r.out, "Class = AcDbCircle  Layer = Ausrundung_Marken"), 3u) << r.out;  // the rounding's marks
    EXPECT_EQ(occurrences(r.out, "Class = AcDbHatch  Layer = BOESCHUNG_AUFTRAG"), 1u) << r.out;
    EXPECT_GE(occurrences(r.out, "Class = AcDbLine  Layer = BOESCHUNG_AUFTRAG"), 10u) << r.out;  // slope lines
    EXPECT_EQ(occurrences(r.out, "Class = AcDbPolyline  Layer = Insel"), 1u) << r.out;
    EXPECT_EQ(occurrences(r.out, "Class = AcDbHatch  Layer = Insel"), 1u) << r.out;
    for (const char* image : {"drawn_from_scratch.png", "drawn_island.png"})
        EXPECT_GT(fs::exists(dir / image) ? fs::file_size(dir / image) : 0, 1000u) << image;
}

// Every refusal of the drawing commands names its reason and draws nothing.
TEST(ScriptedDrawings, DrawingCommandsNameWhatTheyRefuse)
{
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"LINE\n2500000,5600000\n\n", "LINE: a second point is needed"},
        {"LINE\n2500000,5600000\nnorth\n", "Invalid point."},
        {"PLINE\n2500000,5600000\n\n", "PLINE: two vertices are needed"},
        {"PLINE\n2500000,5600000\nArc 2500010,5600000 2500020,5600000\n", "the arc's three points lie in a line"},
        {"PLINE\n2500000,5600000\n2500010,5600000\nLayer Nirgends\n\n", "PLINE: no layer Nirgends"},
        {"PLINE\n2500000,5600000\n2500010,5600000 steil\n", "not a vertex"},
        {"CIRCLE\n2500000,5600000\n0\n", "Value must be nonzero."},
        {"ARC\n0,0\n1,1\n2,2\n", "ARC: the three points lie in a line"},
        {"LAYER Set Nirgends\n", "LAYER: no layer Nirgends"},
        {"LAYER Make a<b\n", "cannot be a layer's name"},
        {"LAYER Freeze X\n", "not an option"},
        {"TEXT\n0,0\n\n\n\n", "TEXT: an empty text draws nothing"},
    };
    const fs::path dir = outputDir() / "drawing_refusals";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        const fs::path script = dir / "refused.scr";
        std::ofstream(script, std::ios::binary) << c.script << "LIST\n";
        const Outcome r = runIn(dir, script);
        EXPECT_EQ(r.status, 1) << c.script << r.out;
        EXPECT_TRUE(has(r.out, c.reason)) << c.script << r.out;
        EXPECT_FALSE(has(r.out, "Handle =")) << c.script << r.out;
    }
}

// A road of 20 km in 480 elements with sample lines every 10 m, given once as
// a range and once as a list of 13,006 characters, and the earthwork volumes
// after REB 21.003 over it: the formation lies 1 m below the terrain at the
// axis, falls at 2.5 % to 7.5 m each side and rises at 1:1.5 back to the
// terrain, 18.52 m² of cut in every section.
TEST(ScriptedDrawings, LongRoadWithSampleLinesEveryTenMetresAndItsEarthwork)
{
    const fs::path dir = outputDir() / "long_road";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream terrain(dir / "terrain.txt", std::ios::binary), planum(dir / "planum.txt", std::ios::binary);
    int number = 1;
    for (int x = -50; x <= 20150; x += 50)
        for (double d : {-150.0, -20.0, -12.0, -7.5, 0.0, 7.5, 12.0, 20.0, 150.0}) {
            const double ground = 100 + 0.001 * x, a = std::abs(d);
            const double formation = a <= 7.5 ? ground - 1 - 0.025 * a : ground - 1.1875 + (a - 7.5) / 1.5;
            char line[128];
            std::snprintf(line, sizeof line, "%d %d %.1f ", number++, 2500000 + x, 5600000 + d);
            terrain << line << ground << "\n";
            planum << line << formation << "\n";
        }
    terrain.close();
    planum.close();
    std::string elements, stations;
    for (int i = 0; i < 80; ++i)
        elements += std::string(i ? ", " : "") + "L 50, A 2000 25, L 50, A -2000 50, L 50, A 2000 25";
    for (int s = 0; s <= 20000; s += 10) {
        char station[16];
        std::snprintf(station, sizeof station, "%s%d+%03d", s ? " " : "", s / 1000, s % 1000);
        stations += station;
    }
    const std::string script = "CIVALIGN\nStrasse\nNord\n2500000,5600000\n0\n0\n" + elements +
                               "\nCIVSURFACE\nGelaende\nterrain.txt\nCIVSURFACE\nPlanum\nplanum.txt\n"
                               "CIVSAMPLELINES\nStrasse\nListe\n" + stations + "\n15\n15\n"
                               "CIVSAMPLELINES\nStrasse\nQuerprofile\n0 to 20+000 every 10\n15\n15\n"
                               "ARXLOAD CIV_VOLUME\n"
                               "CIV_REB21003\n"
                               "[dialog 123]\n"
                               "select 119 Nord\n"
                               "select 117 Strasse\n"
                               "select 118 Querprofile\n"
                               "set 114 Abtrag\n"
                               "click 100\n"
                               "cell 4097 1 0\n"
                               "select 121 Gelaende\n"
                               "click 103\n"
                               "select 121 Planum\n"
                               "click 103\n"
                               "cell 4097 2 1\n"
                               "select 4661 Obere Begrenzung\n"
                               "set 113 road.vol\n"
                               "set 116 road.13d\n"
                               "click 1\n";
    ASSERT_GT(elements.size(), 4095u);
    ASSERT_GT(stations.size(), 10886u);
    std::ofstream(dir / "road.scr", std::ios::binary) << script;
    const Outcome r = runIn(dir, dir / "road.scr");
    ASSERT_EQ(r.status, 0) << r.out.substr(0, 4000);
    EXPECT_TRUE(has(r.out, ": 480 entities, stations 0.000 to 20000.000")) << r.out.substr(0, 4000);
    EXPECT_EQ(occurrences(r.out, ": 2001 sample lines"), 2u) << r.out.substr(0, 4000);

    std::ifstream listing(dir / "road.vol", std::ios::binary);
    ASSERT_TRUE(listing) << "no mass listing";
    std::string line;
    int sections = 0;
    double last = -1, total = 0;
    while (std::getline(listing, line)) {
        std::istringstream fields(line);
        std::string position;
        double station = 0, area = 0, mass = 0, radius = 0, ys = 0, factor = 0, kMass = 0;
        if (!(fields >> position >> station >> area >> mass >> radius >> ys >> factor >> kMass >> total))
            continue;
        ++sections;
        last = station;
        EXPECT_NEAR(area, 18.52, 0.02) << line;
    }
    EXPECT_EQ(sections, 2001);
    EXPECT_DOUBLE_EQ(last, 20000.0);
    EXPECT_NEAR(total, 18.52 * 20000, 300);
}

} // namespace

namespace {

// A surface inside a closed polyline whose east side curves inwards: the
// boundary clips the triangles to its curve; a handle that names no closed
// polyline, and a boundary that holds none of the triangles, are refused.
TEST(ScriptedDrawings, SurfaceKeepsInsideItsOuterBoundary)
{
    const fs::path dir = outputDir() / "surface_boundary";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream points(dir / "points.txt", std::ios::binary);
    int n = 1;
    for (int i = 0; i <= 100; i += 10)
        for (int j = 0; j <= 100; j += 10)
            points << n++ << " " << 2500000 + i << " " << 5600000 + j << " " << 100 + 0.01 * i << "\n";
    points.close();
    const std::string outline = "PLINE\n2500000,5600000\n2500100,5600000 -0.4\n2500100,5600100\n2500000,5600100\nClose\n";
    const auto trianglesWithAndWithout = [&](const std::string& boundary, const char* name) {
        std::ofstream(dir / name, std::ios::binary)
            << boundary << "CIVSURFACE\nMit\nBoundary #1D\npoints.txt\nCIVSURFACE\nOhne\npoints.txt\n";
        const Outcome r = runIn(dir, dir / name);
        EXPECT_EQ(r.status, 0) << r.out;
        const std::regex said("Surface \"(Mit|Ohne)\" #[0-9A-F]+: (\\d+) points"
                              "(?: read, \\d+ added by the boundary's cut)?, (\\d+) triangles");
        std::smatch m;
        std::string rest = r.out;
        std::pair<std::string, std::string> triangles;
        if (std::regex_search(rest, m, said))
            triangles.first = m[3], rest = m.suffix();
        if (std::regex_search(rest, m, said))
            triangles.second = m[3];
        return std::make_pair(triangles, r.out);
    };
    const auto [plain, out] = trianglesWithAndWithout(outline, "boundary.scr");
    EXPECT_EQ(plain.second, "200") << out;
    EXPECT_NE(plain.first, plain.second) << out;

    // A vertex given twice with a bulge between the two is an arc of no
    // length: the boundary stays the plain one.
    struct Case {
        const char* what;
        const char* outline;
    };
    const Case repeated[] = {
        {"inside", "PLINE\n2500000,5600000\n2500100,5600000 0.7\n2500100,5600000 -0.4\n2500100,5600100\n"
                   "2500000,5600100\nClose\n"},
        {"closing", "PLINE\n2500000,5600000\n2500100,5600000 -0.4\n2500100,5600100\n2500000,5600100\n"
                    "2500000,5600000 -1\nClose\n"},
    };
    for (const Case& c : repeated) {
        const auto [triangles, said] = trianglesWithAndWithout(c.outline, (std::string(c.what) + ".scr").c_str());
        EXPECT_EQ(triangles, plain) << c.what << "\n" << said;
    }

    std::ofstream(dir / "refused.scr", std::ios::binary) << outline << "CIVSURFACE\nFalsch\nBoundary #FFFF\npoints.txt\nLIST\n";
    const Outcome r = runIn(dir, dir / "refused.scr");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "No entity #FFFF for the outer boundary")) << r.out;

    // A boundary beside the points leaves no triangle: said so, nothing made.
    std::ofstream(dir / "beside.scr", std::ios::binary)
        << "PLINE\n2500200,5600000\n2500300,5600000\n2500300,5600100\nClose\nCIVSURFACE\nLeer\nBoundary #1D\n"
           "points.txt\n";
    const Outcome beside = runIn(dir, dir / "beside.scr");
    EXPECT_EQ(beside.status, 1) << beside.out;
    EXPECT_TRUE(has(beside.out, "points.txt: none of its triangles lies within the outer boundary #1D. No surface "
                                "made."))
        << beside.out;

    // The points a breakline adds where it crosses given faces are no points read either.
    std::ofstream(dir / "faces.xml", std::ios::binary)
        << "<LandXML version=\"1.2\"><Surfaces><Surface name=\"S\"><SourceData><Breaklines><Breakline>"
           "<PntList3D>5600010 2500000 0 5600000 2500010 0</PntList3D></Breakline></Breaklines></SourceData>"
           "<Definition surfType=\"TIN\"><Pnts><P id=\"1\">5600000 2500000 0</P><P id=\"2\">5600010 2500000 0</P>"
           "<P id=\"3\">5600010 2500010 10</P><P id=\"4\">5600000 2500010 0</P></Pnts>"
           "<Faces><F>1 2 3</F><F>1 3 4</F></Faces></Definition></Surface></Surfaces></LandXML>";
    std::ofstream(dir / "faces.scr", std::ios::binary)
        << "PLINE\n2500001,5600001\n2500009,5600001\n2500009,5600009\n2500001,5600009\nClose\n"
           "CIVSURFACE\nMit\nBoundary #1D\nfaces.xml\n";
    const Outcome faces = runIn(dir, dir / "faces.scr");
    EXPECT_EQ(faces.status, 0) << faces.out;
    EXPECT_TRUE(has(faces.out, ": 4 points read, 4 added by the boundary's cut")) << faces.out;
}

} // namespace

namespace {

// An arc given by three points runs through the middle one, as a polyline
// segment (a bulge of -1 over the top, clockwise) and as an ARC, at
// national-grid coordinates.
TEST(ScriptedDrawings, ArcsRunThroughTheirMiddlePoint)
{
    const fs::path dir = outputDir() / "arcs";
    fs::create_directories(dir);
    std::ofstream(dir / "arcs.scr", std::ios::binary)
        << "PLINE\n2500000,5600000\nArc 2500001,5600001 2500002,5600000\n2500003,5599999 0.5\n\n"
           "ARC\n2500010,5600000\n2500011,5600001\n2500012,5600000\n";
    const Outcome r = runIn(dir, dir / "arcs.scr");
    ASSERT_EQ(r.status, 0) << r.out;
    AcDbDatabase db(false);
    ASSERT_EQ(db.dxfIn((dir / "drawn.dxf").wstring().c_str()), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    const std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    ASSERT_EQ(ids.size(), 2u);
    AcDbPolyline* pline = nullptr;
    ASSERT_EQ(acdbOpenObject(pline, ids[0], AcDb::kForRead), Acad::eOk);
    double bulge = 0, last = 1;
    pline->getBulgeAt(0, bulge);
    pline->getBulgeAt(2, last);
    EXPECT_EQ(pline->numVerts(), 3u);
    EXPECT_NEAR(bulge, -1.0, 1e-9);
    EXPECT_EQ(last, 0.0);  // an open polyline's last bulge leads nowhere
    pline->close();
    AcDbArc* arc = nullptr;
    ASSERT_EQ(acdbOpenObject(arc, ids[1], AcDb::kForRead), Acad::eOk);
    EXPECT_NEAR(arc->center().x, 2500011.0, 1e-6);
    EXPECT_NEAR(arc->center().y, 5600000.0, 1e-6);
    EXPECT_NEAR(arc->radius(), 1.0, 1e-9);
    EXPECT_NEAR(arc->startAngle(), 0.0, 1e-9);
    EXPECT_NEAR(arc->endAngle(), M_PI, 1e-9);
    arc->close();
}

} // namespace
