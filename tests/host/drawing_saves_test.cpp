// What a save of vantor does with the file on disk: a drawing file that
// another program replaced or rewrote since the run read it is not written
// over, and an interruption tells whether the save had put its file in place.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

size_t workFilesIn(const fs::path& dir)
{
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().extension() == ".part";
    return n;
}

} // namespace

// The run opens drawing.dxf; meanwhile another program puts its own drawing
// there (a new file renamed into place, or the same file rewritten). A save
// onto that name is refused, naming the file, and the other drawing stays
// byte for byte; a save under another name goes ahead.
TEST(DrawingSaves, AFileChangedOnDiskSinceItWasReadIsNotOverwritten)
{
    const fs::path dir = outputDir();
    const fs::path pristine = dir / "pristine.dxf", other = dir / "other.dxf";
    ASSERT_EQ(runVantorWithScript("--save " + pristine.string(), "LINE\n0,0\n10,0\n\n", dir).status, 0);
    // Longer than the pristine drawing, so that a rewrite in place leaves exactly its bytes.
    ASSERT_EQ(runVantorWithScript("--save " + other.string(),
                                  "LINE\n0,0\n0,10\n\nLINE\n5,5\n7,7\n\nLINE\n1,1\n2,3\n\n", dir)
                  .status,
              0);
    const std::string otherBytes = fileBytes(other);
    ASSERT_GT(otherBytes.size(), fileBytes(pristine).size());
    const fs::path drawing = dir / "drawing.dxf", elsewhere = dir / "elsewhere.dxf";
    const auto put = [&](const char* how) {
        return "ARXLOAD test_app_module\nVTestPutFile\n" + other.string() + "\n" + drawing.string() + "\n" + how + "\n";
    };
    const std::string changedSinceOpened =
        "cannot write drawing " + drawing.string() + ": the file changed on disk since it was opened";
    struct Case {
        std::string name, extraArgs, script;
        int status;
        std::string message;     // empty: none expected
        bool otherStays;         // drawing.dxf holds the other program's bytes afterwards
        bool elsewhereWritten;
    };
    const Case cases[] = {
        {"SAVE over a file replaced", "", put("Replace") + "SAVE\n", 1, changedSinceOpened, true, false},
        {"SAVE over a file rewritten in place", "", put("Rewrite") + "SAVE\n", 1, changedSinceOpened, true, false},
        {"SAVEAS onto the opened name", "", put("Replace") + "SAVEAS " + drawing.string() + "\n", 1,
         changedSinceOpened, true, false},
        {"--save onto the opened name", "--save " + drawing.string(), put("Replace"), 1, changedSinceOpened, true,
         false},
        {"a save after a save, the file replaced between", "",
         "SAVE\n" + put("Replace") + "SAVE\n", 1,
         "cannot write drawing " + drawing.string() + ": the file changed on disk since it was saved", true, false},
        {"SAVEAS under another name", "", put("Replace") + "SAVEAS " + elsewhere.string() + "\n", 0, "", true, true},
        {"SAVE of a file nobody changed", "", "LINE\n0,0\n3,3\n\nSAVE\n", 0, "", false, false},
    };
    for (const Case& c : cases) {
        fs::copy_file(pristine, drawing, fs::copy_options::overwrite_existing);
        fs::remove(elsewhere);
        const Outcome r = runVantorWithScript("--open " + drawing.string() + " " + c.extraArgs, c.script, dir);
        EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out;
        if (!c.message.empty()) {
            EXPECT_TRUE(has(r.out, c.message)) << c.name << "\n" << r.out;
        }
        if (c.otherStays)
            EXPECT_EQ(fileBytes(drawing), otherBytes) << c.name;
        else
            EXPECT_NE(fileBytes(drawing), fileBytes(pristine)) << c.name << ": the new line was not saved";
        EXPECT_EQ(fs::exists(elsewhere), c.elsewhereWritten) << c.name;
        EXPECT_EQ(workFilesIn(dir), 0u) << c.name;
    }
}

// SIGTERM at the save's rename, through vantor as a batch driver sees it:
// before the rename the old file is there and nothing is saved; after it the
// new drawing is in place and the message says it was saved.
TEST(DrawingSaves, AnInterruptionTellsWhatTheSavePutOnDisk)
{
    const fs::path dir = outputDir();
    const fs::path drawing = dir / "drawing.dxf", old = dir / "old.dxf";
    ASSERT_EQ(runVantorWithScript("--save " + old.string(), "LINE\n0,0\n10,0\n\n", dir).status, 0);
    const std::string oldBytes = fileBytes(old);
    const std::string saved = "interrupted; " + drawing.string() + " was saved before the interruption";
    struct Case {
        std::string name, at, extraArgs, script;
        bool newFileInPlace;
    };
    // The new line's end, 123.25, is in the file only when the new drawing is.
    const std::string newLine = "LINE\n0,0\n123.25,7\n\n";
    const Case cases[] = {
        {"--save, signal after the rename", "after", "--save " + drawing.string(), newLine, true},
        {"--save, signal before the rename", "before", "--save " + drawing.string(), newLine, false},
        {"SAVE, signal after the rename", "after", "", newLine + "SAVE\nLINE\n1,1\n2,2\n\n", true},
        {"SAVE, signal before the rename", "before", "", newLine + "SAVE\nLINE\n1,1\n2,2\n\n", false},
    };
    for (const Case& c : cases) {
        fs::copy_file(old, drawing, fs::copy_options::overwrite_existing);
        const fs::path script = currentTestFile(dir, ".scr", c.script);
        const Outcome r = runShellCommand(
            "LD_PRELOAD=" + std::string(VANTOR_INTERRUPT_AT_RENAME) + " VANTOR_TERM_TARGET=/drawing.dxf VANTOR_TERM_AT=" +
            c.at + " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 " + std::string(VANTOR_BINARY_DIR) + "/bin/vantor --open " +
            drawing.string() + " " + c.extraArgs + " " + script.string() + " 2>&1");
        EXPECT_EQ(r.status, 130) << c.name << "\n" << r.out;
        const std::string onDisk = fileBytes(drawing);
        if (c.newFileInPlace) {
            EXPECT_TRUE(has(r.out, saved)) << c.name << "\n" << r.out;
            EXPECT_FALSE(has(r.out, "nothing saved")) << c.name << "\n" << r.out;
            EXPECT_TRUE(has(onDisk, "\n123.25\n")) << c.name;
            EXPECT_TRUE(onDisk.ends_with("EOF\n") || onDisk.ends_with("EOF\r\n")) << c.name;
        } else {
            EXPECT_TRUE(has(r.out, "interrupted; nothing saved")) << c.name << "\n" << r.out;
            EXPECT_EQ(onDisk, oldBytes) << c.name;
        }
        EXPECT_EQ(workFilesIn(dir), 0u) << c.name;
    }
}
