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

}  // namespace
}  // namespace civreb::test
