// Surfaces as other programs give them: faces kept, coordinates a surface can index.
#include "civil/surface_files.h"

#include <gtest/gtest.h>

#include "test_output.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::civil {
namespace {

namespace fs = std::filesystem;

fs::path writeFile(const std::string& name, const std::string& text)
{
    const fs::path dir = vantor::test::outputDir() / "landxml_faces";
    fs::create_directories(dir);
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// As the surface command and ImportXML build it: the faces, then the
// breaklines, which split the faces they cross; the plan area stated holds.
TEST(LandXmlFaces, ImportedSurfaceIsTheFacesSplitByTheBreaklines)
{
    std::vector<LandXmlSurface> read = readLandXml(VANTOR_TEST_DIR "/fixtures/faces_breaklines.xml");
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0].breaklines.size(), 1u);
    TinSurface surface = TinSurface::fromMesh(read[0].mesh);
    for (const Polyline& line : read[0].breaklines)
        surface.addBreakline(line);

    EXPECT_EQ(surface.breaklines().size(), 1u);
    const SurfaceStatistics stats = surface.statistics();
    EXPECT_EQ(stats.triangleCount, 4u);
    EXPECT_EQ(stats.pointCount, 5u); // the crossing of the two diagonals
    EXPECT_NEAR(stats.area2d, 100.0, 1e-9); // area2DSurf
    EXPECT_EQ(stats.minElevation, 0.0);
    EXPECT_EQ(stats.maxElevation, 10.0);
    // Where the breakline crosses the faces' diagonal, the breakline's height.
    EXPECT_NEAR(*surface.elevationAt(5, 5), 0.0, 1e-9);
    EXPECT_NEAR(*surface.elevationAt(7.5, 7.5), 5.0, 1e-9);
}

TEST(LandXmlFaces, CoordinatesASurfaceCannotIndexAreRefusedWithTheLine)
{
    const std::string head = "<LandXML><Surfaces><Surface name=\"S\"><Definition><Pnts>\n";
    const std::string tail = "</Pnts></Definition></Surface></Surfaces></LandXML>";
    struct Case { std::string name, text, message; };
    const Case cases[] = {
        {"far.xml", head + "<P id=\"1\">0 0 0</P>\n<P id=\"2\">1e20 0 0</P>" + tail, "far.xml:3: a coordinate"},
        {"nan.xml", head + "<P id=\"1\">nan 0 0</P>" + tail, "nan.xml:2: a coordinate"},
        {"inf.xml", head + "<P id=\"1\">0 0 inf</P>" + tail, "inf.xml:2: a coordinate"},
        {"far_breakline.xml",
         "<LandXML><Surfaces><Surface><SourceData><Breaklines>\n<Breakline><PntList3D>0 0 0 1 1 -2e12</PntList3D>"
         "</Breakline></Breaklines></SourceData></Surface></Surfaces></LandXML>",
         "far_breakline.xml:2: a coordinate"},
        {"far.txt", "1 0 0 0\n2 0 1e13 0\n", "far.txt:2: a coordinate"},
        {"nan.txt", "1 nan 0 0\n", "nan.txt:1: a coordinate"},
    };
    for (const Case& c : cases) {
        const fs::path path = writeFile(c.name, c.text);
        try {
            if (path.extension() == ".xml")
                readLandXml(path);
            else
                readPointFile(path, L"PENZ (space delimited)");
            ADD_FAILURE() << c.name;
        } catch (const SurfaceFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Surfaces made in code (not from a file) stay defined for any coordinate: queries
// answer, and nothing converts a far coordinate beyond int.
TEST(LandXmlFaces, FarAndNonFiniteVerticesLeaveQueriesDefined)
{
    const double far = 1e20, nan = std::nan("");
    Mesh mesh{{{0, 0, 0}, {far, 0, 1}, {0, far, 2}, {nan, 0, 3}}, {{0, 1, 2}, {0, 1, 3}}};
    const TinSurface surface = TinSurface::fromMesh(mesh);
    EXPECT_TRUE(surface.elevationAt(1, 1).has_value());
    (void)surface.sampleSegment(-far, -far, far, far);
}

} // namespace
} // namespace vantor::civil
