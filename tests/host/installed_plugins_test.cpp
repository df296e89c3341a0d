// The build's module folder is the installed product: every plug-in finds its
// own files there (message texts, settings, vehicle types, legends, the
// host's hatch patterns) with no support folder given and from any working
// folder, so no dialog or message shows a bare message number "*NNNNN*".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "run_vantor.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

std::string bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file a plug-in's folder ships beside its sources lies in the module folder, unchanged.
TEST(InstalledPlugins, ModuleFolderHoldsEveryPluginsFiles)
{
    static const std::regex shipped(R"(.*\.(txt|xml|dwt|dwg|dat|cui))", std::regex::icase);
    int files = 0;
    for (const auto& folder : fs::directory_iterator(fs::path(VANTOR_SOURCE_DIR) / "ARX"))
        for (const auto& file : fs::directory_iterator(folder.path())) {
            const std::string leaf = file.path().filename().string();
            if (!std::regex_match(leaf, shipped) || leaf == "CMakeLists.txt")
                continue;
            ++files;
            const fs::path installed = fs::path(VANTOR_MODULE_DIR) / leaf;
            ASSERT_TRUE(fs::exists(installed)) << file.path() << " is not installed";
            EXPECT_EQ(bytes(installed), bytes(file.path())) << installed;
        }
    EXPECT_GT(files, 10);
    EXPECT_TRUE(fs::exists(fs::path(VANTOR_MODULE_DIR) / "C3D_ISLANDS.txt"));
    EXPECT_TRUE(fs::exists(fs::path(VANTOR_MODULE_DIR) / "Acad.pat"));
}

struct PluginDialog {
    const char* name;
    const char* module;
    std::string script;  // opens a dialog of the plug-in, lists its controls and cancels
    std::vector<std::string> shown;  // what the dialog shows of the plug-in's files
};

class InstalledPluginDialogs : public ::testing::TestWithParam<PluginDialog> {};

TEST_P(InstalledPluginDialogs, ShowTheirTextsWithoutASupportFolder)
{
    const PluginDialog& p = GetParam();
    // An empty working folder, so nothing is found beside the script.
    const fs::path dir = outputDir() / "installed" / p.name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "dialog.scr";
    std::ofstream(script, std::ios::binary) << "ARXLOAD " + std::string(p.module) + "\n" + p.script;
    const Outcome r = runShellCommand("cd '" + dir.string() + "' && " + VANTOR_BINARY_DIR + "/bin/vantor '" +
                                      script.string() + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::regex_search(r.out, std::regex(R"(\*\d{3,6}\*)"))) << r.out;
    EXPECT_FALSE(has(r.out, "Error opening")) << r.out;
    for (const std::string& part : p.shown)
        EXPECT_TRUE(has(r.out, part)) << part << "\n" << r.out;
}

const PluginDialog kDialogs[] = {
    {"Islands", "CIV_Islands", "c3d_Islands\n[dialog 101]\ncontrols\ncancel\n",
     // a label of the message file; the patterns of the host's pattern file
     {"\"Rand der Hauptstra", "\"SOLID\" of 12 entries"}},
};

INSTANTIATE_TEST_SUITE_P(Plugins, InstalledPluginDialogs, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
