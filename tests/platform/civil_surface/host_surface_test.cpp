// The host's script command that makes a surface from a point or LandXML file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status;
    std::string out;
};

fs::path outputDir()
{
    const fs::path dir = fs::path(VANTOR_BINARY_DIR) / "test_output" / "civil_surface";
    fs::create_directories(dir);
    return dir;
}

Outcome vantor(const std::string& args, const std::string& input)
{
    const fs::path in = outputDir() / (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".scr");
    std::ofstream(in, std::ios::binary) << input;
    const std::string cmd = std::string(VANTOR_BINARY_DIR) + "/bin/vantor " + args + " " + in.string() + " 2>&1";
    Outcome r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(HostSurface, ScriptCommandsMakeSurfacesFromPointAndLandXmlFiles)
{
    const fs::path points = outputDir() / "host_points.txt";
    std::ofstream(points, std::ios::binary) << "1 0 0 1\r\n2 10 0 2\r\n3 10 10 3\r\n4 0 10 4\r\n5 5 5 9\r\n";
    const fs::path saved = outputDir() / "host_surfaces.dxf";
    const std::string script = "CIVSURFACE\nDGM\n" + points.string() + "\nCIVSURFACE\nImport\n" + VANTOR_TEST_DIR +
                               "/fixtures/hand.xml\nCIVSURFACE\nKaputt\n/no/such/points.txt\n";
    const Outcome made = vantor("--save " + saved.string(), script);
    ASSERT_EQ(made.status, 0) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"DGM\"")) << made.out;
    EXPECT_TRUE(has(made.out, "5 points, 4 triangles, elevations 1.000 to 9.000")) << made.out;
    EXPECT_TRUE(has(made.out, "Surface \"Import\"")) << made.out;
    EXPECT_TRUE(has(made.out, "points.txt: cannot open the file")) << made.out;

    const Outcome listed = vantor("--open " + saved.string(), "LIST\n");
    ASSERT_EQ(listed.status, 0) << listed.out;
    EXPECT_TRUE(has(listed.out, "AeccDbSurfaceTin")) << listed.out;
}

} // namespace
