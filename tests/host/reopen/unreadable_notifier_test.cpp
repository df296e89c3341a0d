// A notifier object whose data its class cannot read keeps the drawing open
// and stays a proxy with a note, whether the plug-in loaded before the
// drawing opened (--load) or after (ARXLOAD); it is saved back unchanged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "run_vantor.h"
#include "sample_road_scripts.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

std::string bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(UnreadableNotifier, StaysAProxyAndTheDrawingOpens)
{
    const fs::path dir = outputDir() / "unreadable_notifier";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path road = dir / "road.dxf", lanes = dir / "lanes.dxf", broken = dir / "broken.dxf";
    Outcome r = runShellCommand(std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                "/samples/make_sample/sample_road.txt " + shellWord(road));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ofstream(dir / "lanes.scr", std::ios::binary) << "ARXLOAD civ_lanes\n" << kSampleLanesScript;
    r = runVantorCommand("--open " + shellWord(road) + " --save " + shellWord(lanes) + " " + shellWord(dir / "lanes.scr"));
    ASSERT_EQ(r.status, 0) << r.out;

    // A group its class does not take after the alignment notifier's marker.
    std::string text = bytes(lanes);
    const std::string marker = "100\nKELUAC3D_HAlignmentReactor\n";
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos);
    text.insert(at + marker.size(), " 70\n1\n");
    std::ofstream(broken, std::ios::binary) << text;

    for (const std::string& how : {std::string("--load civ_lanes"), std::string("ARXLOAD")}) {
        const fs::path saved = dir / (how == "ARXLOAD" ? "arxloaded.dxf" : "loaded_first.dxf");
        std::ofstream(dir / "open.scr", std::ios::binary) << (how == "ARXLOAD" ? "ARXLOAD civ_lanes\n" : "") << "LIST\n";
        r = runVantorCommand((how == "ARXLOAD" ? "" : how + " ") + "--open " + shellWord(broken) + " --save " +
                             shellWord(saved) + " " + shellWord(dir / "open.scr"));
        EXPECT_EQ(r.status, 0) << how << "\n" << r.out;
        EXPECT_TRUE(has(r.out, "of class C3D_HALIGNMENT_NOTIFIER stays a proxy")) << how << "\n" << r.out;
        const std::string written = bytes(saved);
        EXPECT_NE(written.find(marker + " 70\n1\n"), std::string::npos)
            << how << ": the proxy's data are not saved unchanged";
    }
}

} // namespace
