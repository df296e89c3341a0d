// A network imported, edited with the host's commands and exported: every
// file the export writes reads back without a refused record, what it left
// out is named with its reason, and an export that did not take everything
// never ends "without errors". Run through vantor as a user does, near the
// origin and at Gauss-Krueger coordinates.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

using namespace isybau_test;

namespace {

// A line of four manholes 40 m apart falling to the outlet S4, the pipes H1
// to H3 between them, and a lateral from its connection point to S2.
std::vector<std::string> KFile(double x0, double y0)
{
    std::vector<std::string> k = {"K 0196    Musterstadt", "K   Kanal Nord"};
    for (int s = 0; s < 4; ++s) {
        const std::string name = "S" + std::to_string(s + 1);
        k.push_back(Record({{0, "KS 1"}, {4, name}, {24, Fixed("%11.3f", x0 + 40.0 * s)}, {35, Fixed("%11.3f", y0)},
                            {46, "9"}, {48, Fixed("%8.3f", 102.5 - 0.2 * s)}, {56, "9"}}));
        k.push_back(Record({{0, "KS 2"}, {4, name}, {39, "R"}, {40, " 1.00"}, {45, " 0.00"},
                            {55, Fixed("%8.3f", 99.5 - 0.3 * s)}}));
        k.push_back(Record({{0, "KS 3"}, {4, name}, {47, "9"}}));
    }
    for (int p = 0; p < 3; ++p) {
        const std::string name = "H" + std::to_string(p + 1);
        k.push_back(Record({{0, "KH 1"}, {4, name}, {24, "S" + std::to_string(p + 1)},
                            {34, "S" + std::to_string(p + 2)}, {44, Fixed("%8.3f", 99.5 - 0.3 * p)},
                            {52, Fixed("%8.3f", 99.2 - 0.3 * p)}, {60, "99"}, {63, "0"}, {64, " 300"}, {68, " 300"}}));
        k.push_back(Record({{0, "KH 2"}, {4, name}, {14, "1KM"}, {20, "B"}}));
        k.push_back(Record({{0, "KH 3"}, {4, name}}));
    }
    return k;
}

std::vector<std::string> LkFile(double x0, double y0)
{
    return {Record({{0, "AP 1"}, {4, "HA01AB01"}, {39, Fixed("%11.3f", x0 + 55.0)},
                    {51, Fixed("%11.3f", y0 + 15.0)}, {63, " 102.600"}}),
            Record({{0, "AP 2"}, {4, "HA01AB01"}, {18, "AB"}}),
            Record({{0, "AL 1"}, {4, "HA01AB01"}, {18, "HA01AB01"}, {32, "S2"}, {46, " 100.600"}, {54, "  99.500"},
                    {62, " 160"}, {74, "PVCU"}}),
            Record({{0, "AL 2"}, {4, "HA01AB01"}})};
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The handle LIST gives the structure or pipe of that name.
std::string HandleOf(const std::string& listing, const std::string& name)
{
    const size_t at = listing.find("Name = " + name + "  ");
    if (at == std::string::npos)
        return "";
    const size_t handle = listing.rfind("Handle = ", at);
    if (handle == std::string::npos)
        return "";
    const size_t from = handle + 9;
    return listing.substr(from, listing.find(' ', from) - from);
}

struct Case {
    const char* what;
    std::function<void(std::vector<std::string>& k, std::vector<std::string>& lk)> edit;
    std::vector<std::string> erased;      // structures or pipes erased with ERASE before the export
    std::vector<std::string> logged;      // by the exports
    bool complete;                        // the K export ends without errors
    // Lines of the exported K or LK file: their beginning and a field.
    std::vector<std::tuple<std::string, size_t, std::string>> written;
    std::vector<std::string> absent;      // named by no key or structure field of the K file
    const char* network = "Kanal (MW)";   // the K export's choice
    // The LK file is read back too; not when its lateral names, as its file
    // did, a manhole the K file written beside it does not hold.
    bool lateralsReadBack = true;
};

// H3 carries rain water: it and the outlet S4 go to the rain-water network,
// its start S3 stays with the mixed water.
void RainWaterH3(std::vector<std::string>& k, std::vector<std::string>&)
{
    k[2 + 12 + 6 + 1].replace(14, 3, "1KR");
}

TEST(IsybauEditedExport, EveryExportReadsBackWithoutARefusedRecord)
{
    const auto same = [](std::vector<std::string>&, std::vector<std::string>&) {};
    const Case cases[] = {
        {"as imported", same, {}, {}, true, {{"KH 1H1 ", 24, "S1        S2"}, {"KH 1H3 ", 24, "S3        S4"}}, {}},
        {"the outlet erased", same, {"S4"},
         {"Haltung H3: Schacht unten S4 ist nicht in der Zeichnung (gel\xC3\xB6scht oder umbenannt); die Haltung wird "
          "nicht geschrieben."},
         false, {{"KH 1H1 ", 24, "S1        S2"}, {"KH 1H2 ", 24, "S2        S3"}}, {"S4", "H3"}},
        {"a manhole in the middle of the line erased", same, {"S2"},
         {"Haltung H1: Schacht unten S2 ist nicht in der Zeichnung",
          "Haltung H2: Schacht oben S2 ist nicht in der Zeichnung"},
         false, {{"KH 1H3 ", 24, "S3        S4"}, {"AL 1HA01AB01", 32, "HA01AP01"}}, {"S2", "H1", "H2"}},
        // The manholes at its ends have a pipe less: their numbers of pipes,
        // left blank in the file, are written, those of the file written.
        {"a pipe erased", same, {"_H2"}, {}, true,
         {{"KS 2S1 ", 64, "  "}, {"KS 2S2 ", 64, " 1"}, {"KS 2S3 ", 64, " 1"}, {"KS 2S4 ", 64, "  "}}, {"H2"}},
        {"an unknown material",
         [](std::vector<std::string>& k, std::vector<std::string>& lk) {
             k[2 + 12 + 3 + 1].replace(20, 4, "KG  ");
             lk[2].replace(74, 4, "KG  ");
         },
         {}, {}, true, {{"KH 2H2 ", 20, "KG  "}, {"AL 1HA01AB01", 74, "KG  "}}, {}},
        {"a pipe at a manhole of another network, its network alone", RainWaterH3, {},
         {"Haltung H3: Schacht S3 steht nicht in der Datei (anderes Kanalnetz); die Haltung wird nicht geschrieben."},
         false, {{"KS 1S4 ", 4, "S4"}, {"AL 1HA01AB01", 32, "S2  "}}, {"H3", "S3"}, "Kanal (RW)", false},
        {"a pipe at a manhole of another network, with it in the group", RainWaterH3, {}, {}, true,
         {{"KH 1H3 ", 24, "S3        S4"}, {"KS 1S3 ", 4, "S3"}}, {}, "Kanal (Alle)"},
    };
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {3445000.0, 5541000.0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + Fixed("%.0f", x0));
            const fs::path dir = RunFolder("isybau_edited", {});
            const std::string d = dir.string();
            std::vector<std::string> k = KFile(x0, y0), lk = LkFile(x0, y0);
            c.edit(k, lk);
            std::ofstream(dir / "net.K", std::ios::binary) << JoinCrLf(k);
            std::ofstream(dir / "net.LK", std::ios::binary) << JoinCrLf(lk);
            const fs::path drawing = dir / "net.dxf";
            const auto imported = vantor::test::runVantorWithScript(
                "--load civ_isybau" + support + " --save " + drawing.string(),
                "civ_isybau_importk\n[file " + d + "/net.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\n"
                "set 206 \"Kanal (RW)\"\nclick 1\n"
                "civ_isybau_importlk\n[file " + d + "/net.LK]\n[dialog 202]\nclick 202\nset 208 Anschluss\n"
                "click 1\nLIST\n",
                dir);
            ASSERT_EQ(imported.status, 0) << imported.out;

            std::string script;
            for (const std::string& name : c.erased) {
                const std::string handle = HandleOf(imported.out, name);
                ASSERT_FALSE(handle.empty()) << name << imported.out;
                script += "ERASE #" + handle + "\n";
            }
            script += "civ_isybau_exportk\n[dialog 200]\nselect 204 \"" + std::string(c.network) + "\"\nset 201 " + d +
                      "/out.K\nclick 1\n"
                      "civ_isybau_exportlk\n[dialog 200]\nselect 204 Anschluss\nset 201 " + d + "/out.LK\nclick 1\n";
            const auto exported =
                vantor::test::runVantorWithScript("--open " + drawing.string() + " --load civ_isybau" + support,
                                                  script, dir);
            ASSERT_EQ(exported.status, 0) << exported.out;
            const std::string log = ReadBytes(dir / "out.K.log");
            for (const std::string& text : c.logged) {
                EXPECT_NE(exported.out.find(text), std::string::npos) << text << "\n" << exported.out;
                // The log is Windows-1252: compared up to the first umlaut.
                EXPECT_NE(log.find(text.substr(0, text.find('\xC3'))), std::string::npos) << text << "\n" << log;
            }
            const size_t ending = exported.out.find("civ_isybau_exportlk");
            ASSERT_NE(ending, std::string::npos) << exported.out;
            const std::string kRun = exported.out.substr(0, ending);
            EXPECT_EQ(kRun.find("Export ohne Fehler beendet.") != std::string::npos, c.complete) << kRun;
            EXPECT_EQ(kRun.find("nicht alle Objekte wurden geschrieben") != std::string::npos, !c.complete) << kRun;
            const std::string outK = ReadBytes(dir / "out.K"), outLk = ReadBytes(dir / "out.LK");
            for (const auto& [begins, column, text] : c.written) {
                bool found = false;
                for (const std::string& line : Lines(outK + outLk))
                    found = found || (line.rfind(begins, 0) == 0 && Padded(line).substr(column, text.size()) == text);
                EXPECT_TRUE(found) << begins << " " << text << "\n" << outK << outLk;
            }
            for (const std::string& name : c.absent)
                for (const std::string& line : Lines(outK))
                    for (size_t first : {4, 24, 34})
                        EXPECT_NE(Trimmed(Padded(line).substr(first, 10)), name) << line;

            // Read back into a new drawing: every record the files hold is made.
            int pipes = 0, structures = 0, laterals = 0;
            for (const std::string& line : Lines(outK)) {
                pipes += line.rfind("KH 1", 0) == 0;
                structures += line.rfind("KS 1", 0) == 0;
            }
            for (const std::string& line : Lines(outLk))
                laterals += c.lateralsReadBack && line.rfind("AL 1", 0) == 0;
            const auto again = vantor::test::runVantorWithScript(
                "--load civ_isybau" + support,
                "civ_isybau_importk\n[file " + d + "/out.K]\n[dialog 221]\nclick 202\nset 204 \"Neu (MW)\"\n"
                "click 1\n" +
                    std::string(c.lateralsReadBack ? "civ_isybau_importlk\n[file " + d +
                                                         "/out.LK]\n[dialog 202]\nclick 202\nset 208 \"Neu (HA)\"\n"
                                                         "click 1\n"
                                                   : ""),
                dir);
            ASSERT_EQ(again.status, 0) << again.out;
            std::vector<std::string> counts = {
                "Sch\xC3\xA4" "chte werden importiert: " + std::to_string(structures) + "/" + std::to_string(structures),
                "Haltungen werden importiert: " + std::to_string(pipes) + "/" + std::to_string(pipes)};
            if (c.lateralsReadBack)
                counts.push_back("Anschlussleitungen werden importiert: " + std::to_string(laterals) + "/" +
                                 std::to_string(laterals));
            for (const std::string& count : counts)
                EXPECT_NE(again.out.find(count), std::string::npos) << count << "\n" << again.out;
            for (const char* refusal : {"nicht importiert", "Schacht oben", "Schacht unten", "weder als", "Pflichtfeld",
                                         "endet mitten"})
                EXPECT_EQ(again.out.find(refusal), std::string::npos) << refusal << "\n" << again.out;
            if (!HasFailure())
                fs::remove_all(dir);
        }
    }
}

}  // namespace
