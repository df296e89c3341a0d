#include "reb/alignment_records.h"
#include "reb/grade_records.h"
#include "reb_fixture.h"
#include "run_vantor.h"

namespace civreb::test {
namespace {

TEST(RebScript, GradeLineImportedAndExportedFromAVantorScript)
{
    const auto dir = TestFolder();
    const auto in = WriteFile(dir / "in.021",
                              "021 1     0.000 100.000\r\n"
                              "021 1   200.000 104.000  3000.000\r\n"
                              "021 1   500.000 103.000\r\n");
    const auto out = dir / "out.021";
    std::filesystem::remove(out);
    const std::string script = "CIVALIGN\nAchse\n\n1000,2000\n0\n0\nL 500\n"
                               "CIV_REB021IMPORT\n"
                               "[dialog 204]\nset 201 " + in.string() +
                               "\nselect 211 Achse\nset 212 Ansicht\nset 213 Gradiente\nclick 1\n"
                               "2000,1000\n"
                               "CIV_REB021EXPORT\n"
                               "[dialog 207]\nset 201 " + out.string() +
                               "\nselect 212 Gradiente\nclick 1\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "Could not load resource")) << r.out;
    reb::VertexArray original, exported;
    ASSERT_EQ(reb::ReadKA21(in.wstring().c_str(), original), 3);
    ASSERT_EQ(reb::ReadKA21(out.wstring().c_str(), exported), 3) << r.out;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(exported[i]->station, original[i]->station, 0.0011) << i;
        EXPECT_NEAR(exported[i]->elevation, original[i]->elevation, 0.0011) << i;
        EXPECT_NEAR(exported[i]->curve, original[i]->curve, 0.0011) << i;
    }
    reb::DeleteRecords(original);
    reb::DeleteRecords(exported);
}

TEST(RebScript, AlignmentExportedAsDA50AndImportedAgainFromAVantorScript)
{
    const auto dir = TestFolder();
    const auto file = dir / "axis.050";
    std::filesystem::remove(file);
    const std::string script = "CIVALIGN\nAchse\nNord\n1000,2000\n90\n500\n"
                               "L 100, S 0 -250 60, A -250 40, S -250 0 60, L 80\n"
                               "CIV_REB050EXPORT\n"
                               "[dialog 205]\nset 201 " + file.string() +
                               "\nselect 224 Achse\nclick 220\nclick 1\n"
                               "[dialog 236]\nset 213 n1\nclick 1\n"
                               "CIV_REB050IMPORT\n"
                               "[file " + file.string() + "]\n[dialog 200]\nclick 200\n"
                               "select 209 Nord\nset 207 Kopie\nselect 215 PI\nclick 1\n"
                               "LIST\n";
    const auto r = vantor::test::runVantorWithScript("--load CIV_REB", script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    reb::AxisArray axes;
    EXPECT_EQ(reb::ReadDA50Elements(file.wstring().c_str(), axes), 5) << r.out;
    ASSERT_EQ(axes.GetSize(), 1);
    EXPECT_EQ(axes[0]->code, L"N1");
    EXPECT_NEAR(axes[0]->station, 500.0, 1e-9);
    reb::DeleteAxes(axes);
    // LIST shows the original and its copy.
    size_t alignments = 0;
    for (size_t at = r.out.find("AeccDbAlignment"); at != std::string::npos;
         at = r.out.find("AeccDbAlignment", at + 1))
        ++alignments;
    EXPECT_EQ(alignments, 2u) << r.out;
    EXPECT_FALSE(vantor::test::has(r.out, "was not imported")) << r.out;
}

}  // namespace
}  // namespace civreb::test
