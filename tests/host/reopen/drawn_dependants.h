#pragma once
// Drawings holding a dependant of every reactor family, for the tests of the
// states between runs: the sample job's drawing (lanes and their hatch, a
// widening, a bus bay, a kerb return, slope hatchings) and the islands of
// family_scripts.h. Each is made in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "family_scripts.h"
#include "run_vantor.h"
#include "sample_job.h"
#include "saved_drawing_lookups.h"

namespace vantor::test::reopen {

const std::string kReactorPlugIns = "--load civ_lanes --load CIV_Widening --load Tractrix --load CIV_HatchPoly "
                                    "--load CIV_Islands ";

struct DrawnDependants {
    fs::path dir;
    fs::path drawing;
    std::string support;                         // the --support option, for the plug-ins' message files
    std::map<std::string, std::string> handles;  // {NAME} of the scripts

    // A session on the drawing in dir, saved to dir/name.dxf: its transcript.
    Outcome session(const std::string& name, const std::string& script, const std::string& plugIns = kReactorPlugIns) const
    {
        std::ofstream(dir / (name + ".scr"), std::ios::binary) << substituted(script, handles);
        return runShellCommand("cd " + shellWord(dir) + " && " + VANTOR_BINARY_DIR + "/bin/vantor --open " +
                               shellWord(drawing) + " " + support + " " + plugIns + "--save " +
                               shellWord(dir / (name + ".dxf")) + " " + shellWord(dir / (name + ".scr")) + " 2>&1");
    }

    // reopen_check.py: the drawing saved as name agrees with the one saved as
    // reference, and the followed entities moved; its report on failure.
    std::string differences(const std::string& reference, const std::string& name, const std::string& followed) const
    {
        const Outcome check = runShellCommand("/usr/bin/python3 " + std::string(VANTOR_TEST_DIR) +
                                              "/reopen_check.py --before " + shellWord(drawing) + " --one " +
                                              shellWord(dir / (reference + ".dxf")) + " --reopened " +
                                              shellWord(dir / (name + ".dxf")) + " --followed " + followed + " 2>&1");
        return check.status == 0 ? std::string() : check.out + "\n";
    }
};

// The sample job's drawing, saved with the plug-ins loaded.
inline DrawnDependants SampleJobDrawing(const fs::path& dir)
{
    const Outcome job = runSampleJob(dir);
    EXPECT_EQ(job.status, 0) << job.out;
    return {dir, dir / "build/samples/sample_out.dxf", "--support samples/vantor", {}};
}

// Five axes near the origin with a drop island ({drop}) between A, B, C, D and
// a type-3 island placed by it and AR.
inline DrawnDependants IslandsDrawing(const fs::path& dir)
{
    fs::remove_all(dir);
    fs::create_directories(dir);
    DrawnDependants d{dir, dir / "axes.dxf", "--support " + shellWord(fs::path(VANTOR_SOURCE_DIR) / "tests/ARX/CIV_Islands"),
                      {}};
    std::ofstream(dir / "axes.scr", std::ios::binary) << kIslandAxes;
    const Outcome axes = runVantorCommand(d.support + " --save " + shellWord(d.drawing) + " " + shellWord(dir / "axes.scr"));
    EXPECT_EQ(axes.status, 0) << axes.out;
    alignmentsSaid(axes.out, d.handles);
    for (const std::string* step : {&kDropIsland, &kTriangleIsland}) {
        const std::string name = step == &kDropIsland ? "drop" : "triangle";
        const Outcome r = d.session(name, *step, "--load CIV_Islands ");
        EXPECT_EQ(r.status, 0) << r.out;
        d.drawing = dir / (name + ".dxf");
        lookUp(d.drawing, {{"drop", L"ISLAND_TYPE", L"0"}}, d.handles);
    }
    return d;
}

} // namespace vantor::test::reopen
