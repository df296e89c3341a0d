// A script stops at its first line that cannot be taken: nothing queued
// after it is answered, so what would have written a file or changed the
// drawing does not happen. The vantor program run as a user runs it, on the
// sample road's drawing.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

// The sample road (alignment "Achse 1", handle 1F, and its embankment edges).
std::string SampleDrawing()
{
    const std::string path = outputPath("first_failure_road.dxf");
    if (!fs::exists(path)) {
        const std::string command = std::string(VANTOR_BINARY_DIR) + "/bin/make_sample " + VANTOR_SOURCE_DIR +
                                    "/samples/make_sample/sample_road.txt " + path + ".part && mv " + path +
                                    ".part " + path;
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    return path;
}

size_t LineCount(const std::string& text)
{
    return occurrences(text, "\n");
}

const std::string kOlder = "an older export\n";

}  // namespace

// Each failing line stands before a block that would overwrite old.040 and a
// SAVE: the run ends at that line with status 1, old.040 stays as it was and
// nothing is saved. With the line left out (or put right), the same script
// writes both.
TEST(VantorFirstFailure, NothingQueuedAfterTheFailingLineIsAnswered)
{
    const fs::path dir = outputDir() / "first_failure";
    fs::create_directories(dir);
    const fs::path old = dir / "old.040", saved = dir / "saved.dxf";
    // The export over the older file, its question answered, then a save.
    const std::string write = "[message ok]\n[dialog 205]\nset 201 " + old.string() +
                              "\nselect 224 Achse 1\nclick 1\nSAVE " + saved.string() + "\n";
    const std::string pickAndWrite = "CIV_REB040EXPORT\n[dialog 205]\nclick 203\n#1F\n" + write;
    struct Case {
        std::string name, before, failing, good, after, reason;
    };
    const Case cases[] = {
        {"a pick of no object", "CIV_REB040EXPORT\n[dialog 205]\nclick 203\n", "#FFFF\n", "#1F\n", write,
         "answer not taken: #FFFF: No object #FFFF in the drawing"},
        {"a text typed at a pick", "CIV_REB040EXPORT\n[dialog 205]\nclick 203\n", "Achse 1\n", "#1F\n", write,
         "answer not taken: Achse 1: Select an object (#handle)."},
        {"a block's line", "CIV_REB040EXPORT\n[dialog 205]\n", "select 224 Achse 9\n", "",
         "click 203\n#1F\n" + write, "dialog 205: select 224: no entry \"Achse 9\""},
        {"a file dialog no block answers", "CIV_REB040EXPORT\n[dialog 205]\n", "click 200\n", "",
         "click 203\n#1F\n" + write, "save file dialog unanswered"},
        {"an answer none of the box's buttons", "CIV_REB040EXPORT\n[dialog 205]\nclick 203\n#1F\n", "[message yes]\n",
         "[message ok]\n", write.substr(write.find('\n') + 1), "the answer Yes is none of its buttons (OK, Cancel)"},
        {"an answer a host command refuses", "", "ERASE #FFFF\n", "", pickAndWrite,
         "answer not taken: #FFFF: No object #FFFF in the drawing"},
        {"a LISP call that fails", "", "(NoSuchFunction 1)\n", "", pickAndWrite,
         "no function definition: NOSUCHFUNCTION"},
        {"an unknown command", "", "NOSUCHCOMMAND\n", "", pickAndWrite, "unknown command NOSUCHCOMMAND"},
    };
    const std::string drawing = SampleDrawing();
    const std::string loaded = "ARXLOAD CIV_REB\n";
    for (const Case& c : cases) {
        std::ofstream(old, std::ios::binary) << kOlder;
        fs::remove(saved);
        const std::string before = loaded + c.before;
        const Outcome failed = runVantorWithScript("--open " + drawing, before + c.failing + c.after, dir);
        const std::string script = (dir / "NothingQueuedAfterTheFailingLineIsAnswered.scr").string();
        EXPECT_EQ(failed.status, 1) << c.name << "\n" << failed.out;
        const size_t named = failed.out.find("vantor: " + script + ":" + std::to_string(LineCount(before) + 1) + ": ");
        EXPECT_TRUE(named != std::string::npos && failed.out.find(c.reason, named) != std::string::npos)
            << c.name << "\n" << failed.out;
        EXPECT_EQ(fileBytes(old), kOlder) << c.name;
        EXPECT_FALSE(fs::exists(saved)) << c.name;
        // Every box met after the failure ends with Cancel, never with a queued answer.
        EXPECT_FALSE(has(failed.out, "will be overwritten! [OK/Cancel]: OK")) << c.name << "\n" << failed.out;

        const Outcome good = runVantorWithScript("--open " + drawing, before + c.good + c.after, dir);
        EXPECT_EQ(good.status, 0) << c.name << " (put right)\n" << good.out;
        EXPECT_NE(fileBytes(old), kOlder) << c.name << " (put right)";
        EXPECT_TRUE(fs::exists(saved)) << c.name << " (put right)";
    }
}

// A dialog that finds no block lacks its answer after the latest line used:
// here the second pick finds no line left, the dialog opens again and no
// block answers it, so the error names the click that asked for that pick,
// not the good pick before it.
TEST(VantorFirstFailure, AMissingAnswerIsNamedAfterTheLatestLineUsed)
{
    const Outcome r = runVantorWithScript("--open " + SampleDrawing(),
                                          "ARXLOAD CIV_HatchPoly\nCIV_HATCHPOLY\n[dialog 200]\nclick 241\n#24\n"
                                          "[dialog 200]\nclick 242\n");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(has(r.out, "AMissingAnswerIsNamedAfterTheLatestLineUsed.scr:7: dialog 200 ")) << r.out;
    EXPECT_TRUE(has(r.out, " unanswered")) << r.out;
}

// What a LISP function only prints ends nothing: DtmDepth's frame takes no
// result from it, so the script goes on to its save.
TEST(VantorFirstFailure, ALispFunctionThatOnlyPrintsEndsNothing)
{
    const fs::path saved = outputDir() / "first_failure_lisp.dxf";
    fs::remove(saved);
    const Outcome r =
        runVantorWithScript("", "ARXLOAD DTMMeshTools\n(DtmDepth \"x\" 3)\nSAVE " + saved.string() + "\n");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(has(r.out, "First argument should be an entity name.")) << r.out;
    EXPECT_TRUE(fs::exists(saved));
}
