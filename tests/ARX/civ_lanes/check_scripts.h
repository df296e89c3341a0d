#pragma once
// Pieces of the scripted design-check tests: a support folder of the test's
// own, a road with a profile of crests and sags around a standard's limits,
// and the answers of each standard's road-category dialog.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "run_vantor.h"

namespace lanes_check {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A support folder of the test's own, with the plug-in's message defaults.
inline fs::path SupportFolder(const std::string& settings)
{
    const fs::path folder = vantor::test::outputPath(
        std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_support");
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "ARX/civ_lanes/CIV_LANES.txt", folder / "CIV_LANES.txt");
    if (!settings.empty())
        std::ofstream(folder / "C3D_BRIX_Einstellungen.xml", std::ios::binary) << settings;
    return folder;
}

// Crest, sag, crest, sag, crest, sag: grades of 1/32 either way, so that a
// parabola of length L has the radius 16 L exactly. The first pair lies 16 m
// below each standard's limits, the second at them, the third 16 m above.
inline std::string ProfileScript(double crest, double sag)
{
    const double radii[6] = {crest - 16, sag - 16, crest, sag, crest + 16, sag + 16};
    std::ostringstream script;
    script << "CIVALIGN\nAchse 1\nNord\n32500100,5600200\n0\n0\nL 4600\n"
           << "CIVPROFILE #1F\nGradiente\n0,100\n";
    for (int i = 0; i < 6; ++i)
        script << 640 * (i + 1) << ',' << (i % 2 == 0 ? 120 : 100) << ',' << radii[i] / 16 << '\n';
    script << "4480,120\n\n";
    return script.str();
}

// The road-category dialog of a standard ("DEU", "A", "CH") answered for the
// road of ProfileScript at 80 km/h.
inline std::string CategoryAnswers(const std::string& standard)
{
    if (standard == "A")
        return "[dialog 251]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\nselect 217 80\n";
    if (standard == "CH")
        return "[dialog 252]\nselect 261 Nord\nselect 262 Achse 1\nselect 263 Gradiente\n"
               "select 217 Hochleistungsstrassen HLS\nselect 259 80\n";
    return "[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Gradiente\nselect 217 A II\n"
           "select 219 80\n";
}

// C3D_CHECKSTANDARD on that road, the vertical elements only, the report exported to file.
inline std::string VerticalCheck(const std::string& standard, const fs::path& report)
{
    return "C3D_CHECKSTANDARD\n" + CategoryAnswers(standard) +
           "check 236 0\ncheck 237 1\ncheck 238 0\nclick 1\n[dialog 249]\nclick 225\nclick 1\n[file " +
           report.string() + "]\n";
}

}  // namespace lanes_check
