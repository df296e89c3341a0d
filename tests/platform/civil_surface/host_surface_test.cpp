// The host's script command that makes a surface from a point or LandXML file.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

TEST(HostSurface, ScriptCommandsMakeSurfacesFromPointAndLandXmlFiles)
{
    const fs::path points = outputDir() / "host_points.txt";
    std::ofstream(points, std::ios::binary) << "1 0 0 1\r\n2 10 0 2\r\n3 10 10 3\r\n4 0 10 4\r\n5 5 5 9\r\n";
    const fs::path saved = outputDir() / "host_surfaces.dxf";
    const std::string script = "CIVSURFACE\nDGM\n" + points.string() + "\nCIVSURFACE\nImport\n" + VANTOR_TEST_DIR +
                               "/fixtures/hand.xml\nCIVSURFACE\nKaputt\n/no/such/points.txt\n";
    const Outcome made = runVantorWithScript("--save " + saved.string(), script);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"DGM\"")) << made.out;
    EXPECT_TRUE(has(made.out, "5 points, 4 triangles, elevations 1.000 to 9.000")) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"Import\"")) << made.out;
    EXPECT_TRUE(has(made.out, "points.txt: cannot open the file")) << made.out;

    const Outcome listed = runVantorWithScript("--open " + saved.string(), "LIST\n");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed.out, "AeccDbSurfaceTin")) << listed.out;
}

} // namespace
