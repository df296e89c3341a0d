// The host's script command that makes a surface from a point or LandXML file.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
        // Two points on one line would lose the second.
        {"pair.txt", "1 0 0 1\n2 10 0 2\n3 10 10 3 4 0 10 2\n", "pair.txt:3: more than one point on the line"},
        {"", "", "cannot open the file (No such file or directory)"},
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

// What a LandXML file holds is made or named, never changed silently: of a
// point id given twice the first point counts, a face of no area is named
// and left out, a point without its height refuses the file by line, and
// text split by CDATA is read whole.
// Near the origin and at national-grid coordinates, the saved drawing
// reopened.
TEST(HostSurface, LandXmlPointsAndFacesLeftOutAreNamed)
{
    struct Case {
        const char* name;
        const char* points;  // P elements, one a line from line 2
        const char* faces;
        int status;
        std::vector<std::string> said;
        const char* listed;  // after reopening; empty when nothing is made
    };
    const Case cases[] = {
        {"repeated_id", "<P id=\"1\">N0 E0 10</P>\n<P id=\"2\">N0 E10 11</P>\n<P id=\"3\">N10 E10 12</P>\n"
                        "<P id=\"3\">N10 E10 50</P>\n",
         "<F>1 2 3</F>", 0, {"repeated_id.xml:5: point id 3 is given again; the first point of that id is kept"},
         "Points = 3  Triangles = 1  Elevations = 10.000 to 12.000"},
        {"degenerate_face", "<P id=\"1\">N0 E0 10</P>\n<P id=\"2\">N0 E10 11</P>\n<P id=\"3\">N10 E10 12</P>\n",
         "<F>1 2 3</F>\n<F>1 1 1</F>", 0,
         {"degenerate_face.xml:7: the face \"1 1 1\" has no area in plan; it is left out"},
         "Points = 3  Triangles = 1  Elevations = 10.000 to 12.000"},
        {"no_height", "<P id=\"1\">N0 E0 10</P>\n<P id=\"2\">N0 E10</P>\n<P id=\"3\">N10 E10 12</P>\n",
         "<F>1 2 3</F>", 1, {"no_height.xml:3: a point needs northing, easting and elevation"}, ""},
        // Well-formed XML splits a point's text by CDATA: read as its text.
        {"cdata_text", "<P id=\"1\">N0 E0 10</P>\n<P id=\"2\">N0 <![CDATA[ E10 ]]>11</P>\n<P id=\"3\">N10 E10 12</P>\n",
         "<F>1 <![CDATA[2]]> 3</F>", 0, {}, "Points = 3  Triangles = 1  Elevations = 10.000 to 12.000"},
    };
    for (const auto& [east, north] : {std::pair<double, double>{0, 0}, {32500000, 5600000}}) {
        for (const Case& c : cases) {
            std::string points = c.points;
            for (const auto& [mark, base] : {std::pair<std::string, double>{"N", north}, {"E", east}})
                for (size_t at = points.find(mark); at != std::string::npos; at = points.find(mark, at)) {
                    const size_t end = points.find_first_of(" <", at);
                    const double value = base + std::stod(points.substr(at + 1, end - at - 1));
                    char text[32];
                    std::snprintf(text, sizeof text, "%.3f", value);
                    points.replace(at, end - at, text);
                }
            const fs::path file = outputDir() / (std::string(c.name) + ".xml");
            std::ofstream(file, std::ios::binary)
                << "<LandXML><Surfaces><Surface name=\"S\"><Definition><Pnts>\n" << points << "</Pnts><Faces>\n"
                << c.faces << "</Faces></Definition></Surface></Surfaces></LandXML>\n";
            const fs::path saved = outputDir() / (std::string(c.name) + ".dxf");
            fs::remove(saved);
            const Outcome r = runVantorWithScript("--save " + saved.string(), "CIVSURFACE\nDGM\n" + file.string() + "\n");
            EXPECT_EQ(r.status, c.status) << c.name << r.out;
            for (const std::string& text : c.said)
                EXPECT_TRUE(has(r.out, text)) << c.name << r.out;
            if (!*c.listed) {
                EXPECT_FALSE(fs::exists(saved)) << c.name;
                continue;
            }
            const Outcome listed = runVantorWithScript("--open " + saved.string(), "LIST\n");
            EXPECT_TRUE(has(listed.out, c.listed)) << c.name << " at " << east << listed.out;
        }
    }
}

} // namespace
