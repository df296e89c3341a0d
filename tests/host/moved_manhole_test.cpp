// A manhole moved in a drawing opened again takes its pipes' ends along: the
// sewer of a K file imported and saved, the middle structure moved by (3,4)
// in a session of its own, and the K file written from that drawing gives
// the structure's new place and the pipes' new lengths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_vantor.h"

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// The handle of the model-space entity of a type that carries the name (group 1).
std::string handleOfNamed(const fs::path& drawing, const std::string& type, const std::string& name)
{
    std::istringstream in(fileBytes(drawing));
    std::string code, value, current, handle;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        const int group = std::stoi(code);
        if (group == 0) {
            current = value;
            handle.clear();
        } else if (group == 5) {
            handle = value;
        } else if (group == 1 && current == type && value == name) {
            return handle;
        }
    }
    return {};
}

// The record of the K file that starts with the prefix, or empty.
std::string recordOf(const std::string& file, const std::string& prefix)
{
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return {};
}

TEST(MovedManhole, PipeEndsFollowAndTheExportAgrees)
{
    const fs::path dir = outputDir() / "moved_manhole";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "samples/isybau/sewer.K", dir / "sewer.K");
    const fs::path start = dir / "start.dxf", imported = dir / "imported.dxf", moved = dir / "moved.dxf";
    ASSERT_EQ(runVantorWithScript("--save " + start.string(), "", dir).status, 0);
    Outcome r = runVantorWithScript(
        "--open " + start.string() + " --load civ_isybau --save " + imported.string(),
        "civ_isybau_importk\n[file " + (dir / "sewer.K").string() +
            "]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\ncheck 220 1\nset 211 Kanal\nclick 1\n",
        dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string manhole = handleOfNamed(imported, "AECC_STRUCTURE", "S2");
    ASSERT_FALSE(manhole.empty());

    r = runVantorWithScript("--open " + imported.string() + " --save " + moved.string(),
                            "MOVE\n#" + manhole + "\n0,0\n3,4\n", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path exported = dir / "moved.K";
    r = runVantorWithScript("--open " + moved.string() + " --load civ_isybau",
                            "civ_isybau_exportk\n[dialog 200]\nselect 204 \"Kanal (MW)\"\nset 201 " +
                                exported.string() + "\nclick 1\n",
                            dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string k = fileBytes(exported);
    ASSERT_FALSE(k.empty()) << r.out;
    // The manhole 3 m east and 4 m north of where the file had it; its pipes
    // from 40 m to hypot(43, 4) and hypot(37, 4); the others where they were.
    EXPECT_NE(recordOf(k, "KS 1S2").find("3446043.0005540994.000"), std::string::npos) << k;
    EXPECT_NE(recordOf(k, "KS 1S1").find("3446000.0005540990.000"), std::string::npos) << k;
    const std::string h1 = recordOf(k, "KH 1H0001 "), h2 = recordOf(k, "KH 1H0002 ");
    EXPECT_EQ(h1.substr(h1.find_last_not_of(" \r") - 4, 5), "43.19") << k;
    EXPECT_EQ(h2.substr(h2.find_last_not_of(" \r") - 4, 5), "37.22") << k;

    // Erased, the manhole leaves its two main pipes behind, each named once;
    // UNDO gives it back and names nothing more.
    r = runVantorWithScript("--open " + imported.string(), "ERASE\n#" + manhole + "\nUNDO\n", dir);
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* pipe : {"_H0001", "_H0002"})  // their names in the drawing
        EXPECT_EQ(occurrences(r.out, std::string("Pipe \"") + pipe + "\" #"), 1u) << r.out;
    EXPECT_EQ(occurrences(r.out, "left where it is; its structure \"S2\" #" + manhole + " is erased"), 2u) << r.out;
    fs::remove_all(dir);
}

}  // namespace
