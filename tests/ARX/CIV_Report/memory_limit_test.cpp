// The three reports as workbooks of 20,000 rows and more, each run by vantor
// under an address-space limit of 90 MB and below: the workbook is written
// row by row, so it fits; where memory runs out all the same (the drawing,
// the collection or the workbook), the run ends with status 1 naming it and
// the older workbook stays, never with a signal.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "memory_cap.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;

// Stations from 0.5 m on, step apart, count of them, on one line.
std::string Stations(int count, double step)
{
    std::string line;
    char text[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(text, sizeof text, "%s%.4f", i ? " " : "", 0.5 + i * step);
        line += text;
    }
    return line;
}

// An alignment (handle 1D) of 390 m at Gauss-Krueger coordinates with its
// profile and a ground surface (21) around it.
std::string Road(const fs::path& dir)
{
    std::ofstream ground(dir / "ground.txt", std::ios::binary);
    int number = 1;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const double x = 4499950.0 + 100 * i;
            const double y = 5599850.0 + 100 * j;
            ground << number++ << ' ' << std::fixed << x << ' ' << y << ' ' << 100 + 0.01 * i + 0.02 * j << '\n';
        }
    return "ARXLOAD CIV_Report\n"
           "CIVALIGN\nAchse\n\n4500000,5600000\n0\n\nL 100, A 200 50, L 240\n"
           "CIVPROFILE #1D\nGradiente\n0,100\n390,107.8\n\n"
           "CIVSURFACE\nDGM\n" + (dir / "ground.txt").string() + "\n";
}

// The report's dialog with only the workbook ticked, written to base (an
// older one there replaced).
std::string WorkbookOnly(const std::string& base)
{
    return "check 274 0\ncheck 276 0\nset 100 " + base + "\nclick 1\n[message yes]\n";
}

std::string PointsScript(const fs::path& dir, const std::string& base)
{
    std::string script = Road(dir) + "CIVPOINTS\n";
    char line[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(line, sizeof line, "%.3f,%.3f,%.3f\n", 4500000.0 + i % 390, 5599990.0 + (i / 390) * 0.4,
                      100 + i * 0.001);
        script += line;
    }
    return script + "\nAlle\n_Report_Points\n[dialog 103]\nselect 102 Alle\n" + WorkbookOnly(base) +
           "[dialog 103]\ncancel\n";
}

// Two rows a station.
std::string GlsScript(const fs::path& dir, const std::string& base)
{
    return Road(dir) + "CIVSAMPLELINES\nAchse\nQuerprofile\n" + Stations(10000, 0.0385) + "\n10\n10\n" +
           "_Report_GLS\n[dialog 117]\n" + WorkbookOnly(base) + "[dialog 122]\nclick 1\n";
}

// Five to six rows a sample line.
std::string SectionsScript(const fs::path& dir, const std::string& base)
{
    return Road(dir) + "CIVSAMPLELINES\nAchse\nQuerprofile\n" + Stations(3700, 0.105) + "\n10\n10\n" +
           "_Report_Que\n[dialog 102]\nclick 126\n#1D\n[dialog 102]\nclick 232\n#21\n[dialog 102]\n" +
           WorkbookOnly(base);
}

struct Case {
    const char* name;
    std::string (*script)(const fs::path&, const std::string&);
    int limitMb;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " under " << c.limitMb << " MB"; }

class WorkbookUnderMemoryLimit : public ::testing::TestWithParam<Case> {};

TEST_P(WorkbookUnderMemoryLimit, EndsWrittenOrNamingMemory)
{
    if (!vantor::test::kAddressSpaceCapped)
        GTEST_SKIP() << "the address sanitizer's reserve leaves no room for a cap";
    const Case& c = GetParam();
    const fs::path dir = vantor::test::outputDir() / "memory_limit" / (std::string(c.name) + std::to_string(c.limitMb));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path workbook = dir / "report.xlsx";
    std::ofstream(workbook, std::ios::binary) << "alt";
    std::ofstream(dir / "run.scr", std::ios::binary) << c.script(dir, vantor::test::hostPath(dir / "report"));
    // vantor is a child of the shell that sets the limit, so only vantor runs under it.
    const vantor::test::Outcome outcome = vantor::test::runShellCommand(
        vantor::test::memoryCap(c.limitMb) + "exec " + VANTOR_BINARY_DIR + "/bin/vantor --support " +
        (fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Report").string() + " " + (dir / "run.scr").string() + " 2>&1");
    const std::string tail = outcome.out.substr(outcome.out.size() > 600 ? outcome.out.size() - 600 : 0);
    // A signal shows as -1 (or above 128 where a shell passed it on).
    ASSERT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.status << "\n" << tail;
    if (outcome.status == 1) {
        EXPECT_TRUE(vantor::test::has(outcome.out, "memory ran out")) << tail;
        EXPECT_EQ(vantor::test::fileBytes(workbook), "alt");
        return;
    }
    EXPECT_EQ(vantor::test::fileBytes(workbook).substr(0, 2), "PK") << tail;
}

INSTANTIATE_TEST_SUITE_P(Reports, WorkbookUnderMemoryLimit,
                         ::testing::Values(Case{"Points", PointsScript, 90}, Case{"Points", PointsScript, 80},
                                           Case{"Points", PointsScript, 74}, Case{"Gls", GlsScript, 90},
                                           Case{"Sections", SectionsScript, 90}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name) + std::to_string(info.param.limitMb) + "MB";
                         });

}  // namespace
