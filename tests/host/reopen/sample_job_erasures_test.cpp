// The sample job's drawing, then a base erased: the road's alignment (its
// profile and sample-line group go with it, named) or the slope hatching's
// only upper edge (the hatching goes, named), each followed by the reports
// and by UNDO, which gives the drawing back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "run_vantor.h"
#include "sample_job.h"
#include "saved_drawing_lookups.h"

namespace fs = std::filesystem;
using namespace vantor::test;
using namespace vantor::test::reopen;

namespace {

const std::string kPlugins = "--load civ_lanes --load CIV_REB --load CIV_Widening --load Tractrix "
                             "--load CIV_Report --load CIV_HatchPoly --load legend --load DTMMeshTools "
                             "--load CIV_VOLUME --load CIV_REB66 --load civ_isybau ";

// How many objects of each kind the drawing holds (group 0 of every section).
std::map<std::string, int> kindsOf(const fs::path& drawing)
{
    std::map<std::string, int> kinds;
    std::istringstream in(fileBytes(drawing));
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        if (code.find_first_not_of(' ') != std::string::npos && std::stoi(code) == 0)
            ++kinds[value];
    }
    return kinds;
}

// The sample job as tools/run-sample.sh runs it, in the test's own folder
// (CTest runs the tests of one program side by side).
class SampleJobErasures : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = outputDir() / "sample_job";
        const Outcome job = runSampleJob(folder_);
        ASSERT_EQ(job.status, 0) << job.out;
    }

    fs::path drawing() const { return folder_ / "build/samples/sample_out.dxf"; }

    // A session on the sample job's drawing, run in its folder; saved to out.
    Outcome session(const std::string& script, const fs::path& out) const
    {
        const fs::path file = folder_ / (out.stem().string() + ".scr");
        std::ofstream(file, std::ios::binary) << script;
        return runShellCommand("cd " + shellWord(folder_) + " && " + VANTOR_BINARY_DIR + "/bin/vantor --open " +
                               shellWord(drawing()) + " --support samples/vantor " + kPlugins + "--save " +
                               shellWord(out) + " " + shellWord(file) + " 2>&1");
    }

    fs::path folder_;
};

// The cross-section report of the road, as the sample job asks for it.
std::string SectionReport(const std::string& name)
{
    return "_Report_Que\n[dialog 102]\nselect 261 Nord\nselect 263 Achse 1\nselect 262 Querprofile\n"
           "set 100 build/samples/" + name + "\nclick 1\n";
}

TEST_F(SampleJobErasures, TheAlignmentTakesItsProfileAndSampleLinesAlongAndUndoGivesThemBack)
{
    const auto before = kindsOf(drawing());
    ASSERT_EQ(before.at("AECC_PROFILE"), 1);
    ASSERT_EQ(before.at("AECC_SAMPLE_LINE"), 3);

    // Erased: what stood on the alignment is named and gone; the reports
    // offer nothing of it.
    const fs::path erased = folder_ / "alignment_erased.dxf";
    Outcome r = session("ERASE\n#1F\n_Report_Que\n[dialog 102]\ncancel\n_Report_GLS\n[dialog 117]\ncancel\n", erased);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "Profile \"Gradiente\" #"), 1u) << r.out;
    EXPECT_EQ(occurrences(r.out, "Sample-line group \"Querprofile\" #"), 1u) << r.out;
    EXPECT_TRUE(has(r.out, "and its 3 sample lines erased with its alignment \"Achse 1\" #1F")) << r.out;
    EXPECT_EQ(occurrences(r.out, "Fahrstreifen der Achse 1F mit ihr gel\xC3\xB6scht: "), 1u) << r.out;
    const auto after = kindsOf(erased);
    EXPECT_EQ(after.count("AECC_PROFILE"), 0u);
    EXPECT_EQ(after.count("AECC_SAMPLE_LINE"), 0u);
    EXPECT_EQ(after.count("AECC_SAMPLE_LINE_GROUP"), 0u);

    // Undone: the drawing is whole again and the report reads the group.
    const fs::path undone = folder_ / "alignment_undone.dxf";
    r = session("ERASE\n#1F\nUNDO\n" + SectionReport("undone Querprofile") + "LIST\n", undone);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(kindsOf(undone), before);
    EXPECT_TRUE(has(r.out, "Name = Gradiente")) << r.out;
    EXPECT_TRUE(has(fileBytes(folder_ / "build/samples/undone Querprofile.txt"), "0+700")) << r.out;
}

TEST_F(SampleJobErasures, TheHatchingOfAnErasedOnlyUpperEdgeIsNamedAndUndoGivesItBack)
{
    const auto before = kindsOf(drawing());
    ASSERT_TRUE(has(fileBytes(drawing()), "CIV_HATCHPOLY_1"));

    const fs::path erased = folder_ / "edge_erased.dxf";
    Outcome r = session("ERASE\n#24\n" + SectionReport("edge Querprofile"), erased);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "schraffur CIV_HATCHPOLY_1 mit ihren "), 1u) << r.out;
    EXPECT_TRUE(has(r.out, "ihre letzte obere Kante ist gel\xC3\xB6scht: 24")) << r.out;
    EXPECT_FALSE(has(fileBytes(erased), "CIV_HATCHPOLY_1")) << r.out;

    const fs::path undone = folder_ / "edge_undone.dxf";
    r = session("ERASE\n#24\nUNDO\n", undone);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(kindsOf(undone), before);
    EXPECT_TRUE(has(fileBytes(undone), "CIV_HATCHPOLY_1"));
}

} // namespace
