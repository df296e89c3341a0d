#pragma once
// Script answers for the sample road (samples/make_sample) that several tests give.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vantor::test {

// The sample road ("Achse 1" of the site "Nord", starting at 3446000,5541000
// with station 500) made in dir, and beside it the points of a terrain under
// it ("terrain.txt"); the road's drawing.
inline std::string SampleRoadWithTerrain(const std::filesystem::path& dir)
{
    const std::filesystem::path road = dir / "sample_road.dxf";
    const std::string make = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                             "/samples/make_sample/sample_road.txt " + road.string();
    EXPECT_EQ(std::system(make.c_str()), 0);
    std::ofstream points(dir / "terrain.txt");
    int n = 0;
    for (int x = -100; x <= 700; x += 50)
        for (int y = -100; y <= 500; y += 50)
            points << ++n << ' ' << 3446000 + x << ' ' << 5541000 + y << ' ' << 100 + 0.01 * x + 0.02 * y << '\n';
    return road.string();
}

// The terrain "Gelaende" from those points and three sample lines
// "Querprofile" at 550, 600 and 650.
inline std::string SampleTerrainScript(const std::filesystem::path& dir)
{
    return "CIVSURFACE\nGelaende\n" + (dir / "terrain.txt").string() +
           "\nCIVSAMPLELINES\nAchse 1\nQuerprofile\n550 600 650\n20\n20\n";
}

// CIV_LANES on "Achse 1" of the site "Nord": the boundaries on the layer
// "Fahrstreifen", the lanes hatched on "Fahrbahn".
inline constexpr const char* kSampleLanesScript = "CIV_LANES\n"
                                                  "[dialog 236]\n"
                                                  "select 217 Nord\n"
                                                  "select 219 Achse 1\n"
                                                  "click 1\n"
                                                  "[dialog 214]\n"
                                                  "set 217 Fahrstreifen\n"
                                                  "check 290 1\n"
                                                  "set 219 Fahrbahn\n"
                                                  "click 1\n";

} // namespace vantor::test
