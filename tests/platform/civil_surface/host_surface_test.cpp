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
                               "/fixtures/hand.xml\n";
    const Outcome made = runVantorWithScript("--save " + saved.string(), script);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"DGM\"")) << made.out;
    EXPECT_TRUE(has(made.out, "5 points, 4 triangles, elevations 1.000 to 9.000")) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"Import\"")) << made.out;

    const Outcome listed = runVantorWithScript("--open " + saved.string(), "LIST\n");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed.out, "AeccDbSurfaceTin")) << listed.out;
    EXPECT_TRUE(has(listed.out, "Name = DGM  Points = 5  Triangles = 4  Elevations = 1.000 to 9.000")) << listed.out;
}

// A file that gives no surface ends the script at the file's line with the
// reason; nothing is made or saved.
TEST(HostSurface, FilesThatGiveNoSurfaceAreRefusedWithTheReason)
{
    struct Case {
        std::string name, text, reason;
    };
    const Case cases[] = {
        {"empty.txt", "", "the file holds no points"},
        {"two.txt", "1 0 0 1\n2 10 0 2\n", "2 point(s)"},
        {"line.txt", "1 0 0 1\n2 10 10 2\n3 20 20 3\n4 35 35 1\n", "lie on one line"},
        {"bad.txt", "1 0 0 eins\n", "bad.txt:1:"},
        {"", "", "cannot open the file"},
    };
    const fs::path saved = outputDir() / "host_surface_refused.dxf";
    for (const Case& c : cases) {
        const fs::path file = outputDir() / (c.name.empty() ? "missing.txt" : c.name);
        fs::remove(file);
        if (!c.name.empty())
            std::ofstream(file, std::ios::binary) << c.text;
        fs::remove(saved);
        const Outcome r = runVantorWithScript("--save " + saved.string(), "CIVSURFACE\nDGM\n" + file.string() + "\nLIST\n");
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_TRUE(has(r.out, ".scr:3: ")) << r.out;
        EXPECT_TRUE(has(r.out, c.reason)) << r.out;
        EXPECT_FALSE(has(r.out, "AeccDbSurfaceTin")) << r.out;
        EXPECT_FALSE(fs::exists(saved)) << c.name;
    }
}

// A second surface of the same name is refused at the name's line, as the
// other civil commands refuse a name in use; the first stays the only one.
TEST(HostSurface, NameInUseIsRefused)
{
    const fs::path points = outputDir() / "host_points_twice.txt";
    std::ofstream(points, std::ios::binary) << "1 0 0 1\r\n2 10 0 2\r\n3 10 10 3\r\n";
    const fs::path saved = outputDir() / "host_surface_twice.dxf";
    fs::remove(saved);
    const Outcome r = runVantorWithScript("--save " + saved.string(), "CIVSURFACE\nGelaende\n" + points.string() +
                                                                      "\nCIVSURFACE\nGelaende\n" + points.string() + "\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, ".scr:5: A surface named \"Gelaende\" exists already")) << r.out;
    EXPECT_FALSE(has(r.out, "Gelaende (1)")) << r.out;
    EXPECT_FALSE(fs::exists(saved));
}

} // namespace
