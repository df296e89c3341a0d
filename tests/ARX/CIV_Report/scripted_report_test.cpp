// The three report commands as a user runs them from a vantor script on a
// small road drawing: wrong and right picks, points selected, the output
// questions, a path without folder; the files against golden files with the
// clock fixed.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fault_injection.h"
#include "run_vantor.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A drawing with one LINE (handle A0), typed from the DXF tables.
constexpr const char* kLineDrawing =
    "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\nA0\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n10.0\n21\n0.0\n31\n0.0\n"
    "0\nENDSEC\n0\nEOF\n";

// The sample road in dir: a drawing with one line to open, and the script
// that builds the alignment (handle BD), its profile, sample lines, the
// ground surface (C5), three points and a corridor.
std::string SampleRoad(const fs::path& dir)
{
    std::ofstream(dir / "line.dxf", std::ios::binary) << kLineDrawing;
    {
        std::ofstream ground(dir / "ground.txt", std::ios::binary);
        int number = 1;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j) {
                const double x = 950 + 100 * i;
                const double y = 1850 + 100 * j;
                ground << number++ << ' ' << x << ' ' << y << ' ' << 100 + 0.01 * (x - 1000) + 0.02 * (y - 2000)
                       << '\n';
            }
    }
    return "ARXLOAD CIV_Report\n"
           "CIVALIGN\nAchse\n\n1000,2000\n0\n\nL 100, A 200 50, L 240\n"
           "CIVPROFILE #BD\nGradiente\n0,100\n390,107.8\n\n"
           "CIVSAMPLELINES\nAchse\nQuerprofile\n50 300\n10\n10\n"
           "CIVSURFACE\nDGM\n" + (dir / "ground.txt").string() + "\n"
           "CIVPOINTS\n1020,1999,101\n1010,2001,100\n1030,2002,102\n\nAlle\n"
           "CIVCORRIDOR\n" + (fs::path(VANTOR_TEST_DIR) / "two_lanes.corridor").string() + "\n";
}

TEST(ScriptedReports, AllThreeOnTheSampleDrawing)
{
    const fs::path dir = vantor::test::outputDir() / "scripted_reports";
    fs::remove_all(dir);
    const fs::path out = dir / "out";
    fs::create_directories(out / "gls.xlsx");  // the workbook cannot be written there
    for (const char* existing : {"punkte.txt", "punkte.xlsx", "punkte.html"})
        std::ofstream(out / existing, std::ios::binary) << "alt";
    const std::string host = vantor::test::hostPath(out);
    const std::string script =
        SampleRoad(dir) +
        // A line at the alignment prompt, Escape, then the alignment and the surface.
        "_Report_Que\n[dialog 102]\nclick 126\n#A0 0,0\n[message ok]\n*cancel*\n"
        "[dialog 102]\nclick 126\n#BD\n[dialog 102]\nclick 232\n#C5\n"
        "[dialog 102]\nset 100 " + host + "\\que\nclick 1\n"
        // Points selected; existing files: yes, no, yes; then a path without
        // folder, which goes beside the drawing without a question.
        "_Report_Points\n[dialog 103]\nclick 232\n#C7 #C8 #C9\n"
        "[dialog 103]\nset 100 " + host + "\\punkte\nclick 1\n[message yes]\n[message no]\n[message yes]\n"
        "[dialog 103]\nset 100 Punkte Achse 1\nclick 1\n[dialog 103]\ncancel\n"
        // The workbook's target is a folder: Retry, then Cancel.
        "_Report_GLS\n[dialog 117]\nset 100 " + host + "\\gls\nclick 1\n[dialog 122]\nclick 1\n"
        "[message yes]\n[message retry]\n[message cancel]\n";
    const char* dxfOut = std::getenv("VANTOR_DXF_OUT");
    const fs::path saved = dxfOut != nullptr ? fs::path(dxfOut) : dir / "saved.dxf";
    setenv("VANTOR_REPORT_TIME", "2026-12-14 09:05:07", 1);
    const vantor::test::Outcome outcome = vantor::test::runVantorWithScript(
        "--support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Report").string() + " --open " +
            (dir / "line.dxf").string() + " --save " + saved.string(),
        script, dir);
    unsetenv("VANTOR_REPORT_TIME");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_FALSE(vantor::test::has(outcome.out, "unanswered")) << outcome.out;
    // The line was refused and the prompt came again; Escape went back to the dialog.
    EXPECT_TRUE(vantor::test::has(outcome.out, "hlen: #A0 0,0\nMessage box \"Vantor\": Das gew")) << outcome.out;
    EXPECT_TRUE(vantor::test::has(outcome.out, "keine Achse. [OK]: OK\n\nAchse w")) << outcome.out;
    EXPECT_TRUE(vantor::test::has(outcome.out, "Datei nicht geschrieben: " + host + "\\gls.xlsx")) << outcome.out;

    const fs::path golden = fs::path(VANTOR_TEST_DIR) / "golden" / "scripted";
    for (const char* file : {"que.txt", "que.html", "punkte.txt", "punkte.html", "gls.txt", "gls.html"}) {
        std::string written = ReadBytes(out / file);
        for (std::size_t at = written.find(host); at != std::string::npos; at = written.find(host))
            written.replace(at, host.size(), "@DIR@");
        EXPECT_EQ(written, ReadBytes(golden / file)) << file;
    }
    EXPECT_TRUE(fs::exists(out / "que.xlsx"));
    // No kept the old workbook; the folder in the GLS workbook's place stays.
    EXPECT_EQ(ReadBytes(out / "punkte.xlsx"), "alt");
    EXPECT_TRUE(fs::is_directory(out / "gls.xlsx"));
    EXPECT_TRUE(fs::exists(saved));
    for (const char* kind : {".txt", ".xlsx", ".html"})
        EXPECT_TRUE(fs::exists(dir / (std::string("Punkte Achse 1") + kind))) << kind;
}

// The GLS report onto a full disk or into a folder that takes no new file:
// each of the three outputs is named with the system's reason, never with
// a guess, and the older files stay.
TEST(ScriptedReports, GlsOutputsThatCannotBeWrittenGiveTheSystemsReason)
{
    const struct {
        const char* name;
        vantor::test::Fault fault;
        const char* reason;
    } cases[] = {
        {"full disk", vantor::test::Fault::kFileSizeLimit, "File too large"},
        {"read-only folder", vantor::test::Fault::kReadOnlyFolder, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = vantor::test::outputDir() / "scripted_reports_fault";
        fs::remove_all(dir);
        const fs::path out = dir / "out";
        fs::create_directories(out);
        for (const char* existing : {"gls.txt", "gls.html"})
            std::ofstream(out / existing, std::ios::binary) << "alt";
        const std::string host = vantor::test::hostPath(out);
        const fs::path script = vantor::test::currentTestFile(
            dir, ".scr",
            SampleRoad(dir) + "_Report_GLS\n[dialog 117]\nset 100 " + host +
                "\\gls\nclick 1\n[dialog 122]\nclick 1\n[message yes]\n[message ok]\n[message ok]\n"
                "[message yes]\n[message ok]\n");
        const std::string command = "--support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Report").string() +
                                    " --open " + (dir / "line.dxf").string() + " " + script.string();
        const auto r = vantor::test::runUnderFault(c.fault, out, [&] {
            const auto run = vantor::test::runVantorCommand(command);
            std::fputs(run.out.c_str(), stdout);
            std::fflush(stdout);
            return run.status;
        });
        EXPECT_EQ(r.status, 0) << r.out;
        for (const char* kind : {"txt", "xlsx", "html"}) {
            const std::string named = "Datei nicht geschrieben: " + host + "\\gls." + kind + " (";
            const size_t at = r.out.find(named);
            ASSERT_NE(at, std::string::npos) << kind << r.out;
            const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
            EXPECT_TRUE(vantor::test::has(line, c.reason)) << line;
        }
        EXPECT_FALSE(vantor::test::has(r.out, "anderen Programm")) << r.out;
        EXPECT_EQ(ReadBytes(out / "gls.txt"), "alt");
        EXPECT_EQ(ReadBytes(out / "gls.html"), "alt");
        EXPECT_FALSE(fs::exists(out / "gls.xlsx"));
    }
}

// A cell of the workbook's first sheet as an outside reader sees it.
std::string WorkbookCell(const fs::path& workbook, const char* cell)
{
    const auto r = vantor::test::runShellCommand(
        "/usr/bin/python3 -c \"import openpyxl, sys; "
        "print(openpyxl.load_workbook(sys.argv[1]).worksheets[0][sys.argv[2]].value)\" '" +
        workbook.string() + "' " + cell + " 2>&1");
    return r.out;
}

// Points before the alignment's start, on it and past its end, at
// national-grid coordinates, in all three report forms: the two off the
// alignment are named so and come last, never listed at station 0 offset 0;
// an elevation wider than its column keeps a blank before it.
TEST(ScriptedReports, PointsOffTheAlignmentAreNamedSo)
{
    const fs::path dir = vantor::test::outputDir() / "scripted_reports_off";
    fs::remove_all(dir);
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const std::string host = vantor::test::hostPath(out);
    const std::string script =
        "ARXLOAD CIV_Report\nCIVALIGN\nAchse\n\n32500000,5600000\n0\n\nL 100\n"
        "CIVPOINTS\n32499990,5600001,100\n32500050,5599998,99999999999.999\n32500110,5600000,102\n\nAlle\n"
        "_Report_Points\n[dialog 103]\nselect 102 Alle\nset 100 " + host + "\\punkte\nclick 1\n[dialog 103]\ncancel\n";
    const auto outcome = vantor::test::runVantorWithScript(
        "--support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Report").string(), script, dir);
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    const std::string off = "au\xDF" "erhalb der Achse";
    std::istringstream text(ReadBytes(out / "punkte.txt"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(text, line);)
        if (line.find("Achse") != std::string::npos && line.find("Nummer") == std::string::npos)
            rows.push_back(line);
    ASSERT_EQ(rows.size(), 3u) << ReadBytes(out / "punkte.txt");
    EXPECT_TRUE(vantor::test::has(rows[0], "5599998.000 99999999999.999")) << rows[0];
    EXPECT_TRUE(vantor::test::has(rows[0], "0+050.000")) << rows[0];
    EXPECT_TRUE(vantor::test::has(rows[0], "2.000")) << rows[0];
    for (const std::string& row : {rows[1], rows[2]}) {
        EXPECT_TRUE(vantor::test::has(row, off)) << row;
        EXPECT_FALSE(vantor::test::has(row, "0+000")) << row;
    }
    EXPECT_TRUE(vantor::test::has(rows[1], "32499990.000")) << rows[1];
    EXPECT_TRUE(vantor::test::has(rows[2], "32500110.000")) << rows[2];

    const std::string html = ReadBytes(out / "punkte.html");
    EXPECT_EQ(html.find("0+000"), std::string::npos) << html;
    const std::string cells = "<td>" + off + "</td> <td></td></tr>";
    std::size_t named = 0;
    for (std::size_t at = html.find(cells); at != std::string::npos; at = html.find(cells, at + 1))
        ++named;
    EXPECT_EQ(named, 2u) << html;

    // Station and offset of the three rows, read in one go.
    const auto read = vantor::test::runShellCommand(
        "/usr/bin/python3 -c \"import openpyxl, sys; s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]; "
        "print('|'.join(str(s[c].value) for c in ('I11', 'J11', 'I12', 'J12', 'I13', 'J13')))\" '" +
        (out / "punkte.xlsx").string() + "' 2>&1");
    EXPECT_EQ(read.out, "0+050.000|2|au\xC3\x9F" "erhalb der Achse|None|au\xC3\x9F" "erhalb der Achse|None\n");
}

// The GLS report run twice into one base name, "Yes" to every question: the
// second run's three files replace the first run's, the workbook too. A
// workbook the second run cannot write (a full disk) is named with the
// disk's reason, the first run's stays, and the run does not pass for a
// success.
TEST(ScriptedReports, ASecondRunReplacesTheFilesOfTheFirst)
{
    const struct {
        const char* name;
        bool fullDisk;
    } cases[] = {{"second run", false}, {"second run on a full disk", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = vantor::test::outputDir() / "scripted_reports_twice";
        fs::remove_all(dir);
        const fs::path out = dir / "out";
        fs::create_directories(out);
        const std::string host = vantor::test::hostPath(out);
        const std::string report = "_Report_GLS\n[dialog 117]\nset 100 " + host + "\\gls\nclick 1\n[dialog 122]\nclick 1\n";
        const std::string command = "--support " + (fs::path(VANTOR_SOURCE_DIR) / "ARX/CIV_Report").string() +
                                    " --open " + (dir / "line.dxf").string() + " ";
        const fs::path first = vantor::test::currentTestFile(dir, ".scr", SampleRoad(dir) + report);
        setenv("VANTOR_REPORT_TIME", "2026-12-14 09:05:07", 1);
        const auto made = vantor::test::runVantorCommand(command + first.string());
        ASSERT_EQ(made.status, 0) << made.out;
        ASSERT_EQ(WorkbookCell(out / "gls.xlsx", "A6"), "* Zeit   : 09:05:07\n");
        const std::string firstText = ReadBytes(out / "gls.txt"), firstWorkbook = ReadBytes(out / "gls.xlsx");
        // On the full disk each failure is acknowledged but the last.
        const std::string answers = c.fullDisk ? "[message yes]\n[message ok]\n[message yes]\n[message ok]\n[message yes]\n"
                                               : "[message yes]\n[message yes]\n[message yes]\n";
        const fs::path second = vantor::test::currentTestFile(dir, ".scr", SampleRoad(dir) + report + answers);
        setenv("VANTOR_REPORT_TIME", "2026-12-15 10:11:12", 1);
        const auto r = vantor::test::runUnderFault(
            c.fullDisk ? vantor::test::Fault::kFileSizeLimit : vantor::test::Fault::kInThePath, out, [&] {
                const auto run = vantor::test::runVantorCommand(command + second.string());
                std::fputs(run.out.c_str(), stdout);
                std::fflush(stdout);
                return run.status;
            });
        unsetenv("VANTOR_REPORT_TIME");
        EXPECT_FALSE(vantor::test::has(r.out, "the file exists")) << r.out;
        if (!c.fullDisk) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(WorkbookCell(out / "gls.xlsx", "A6"), "* Zeit   : 10:11:12\n");
            for (const char* kind : {"txt", "html"})
                EXPECT_TRUE(vantor::test::has(ReadBytes(out / (std::string("gls.") + kind)), "10:11:12")) << kind;
            continue;
        }
        EXPECT_NE(r.status, 0) << r.out;
        const std::string named = "Datei nicht geschrieben: " + host + "\\gls.xlsx (";
        const size_t at = r.out.find(named);
        ASSERT_NE(at, std::string::npos) << r.out;
        EXPECT_TRUE(vantor::test::has(r.out.substr(at, r.out.find('\n', at) - at), "File too large")) << r.out;
        EXPECT_EQ(ReadBytes(out / "gls.txt"), firstText);
        EXPECT_EQ(ReadBytes(out / "gls.xlsx"), firstWorkbook);
    }
}

}  // namespace
