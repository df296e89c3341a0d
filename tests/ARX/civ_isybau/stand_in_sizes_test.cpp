// A sewer register whose pipes and laterals have sizes the catalog lacks,
// imported, saved, opened again and exported unchanged through vantor as a
// user runs it: every size comes back as the file gave it, near the origin
// and at Gauss-Krueger coordinates, also in the record type the pipe was not
// read with (a lateral between two manholes as main pipe). An LK file holds
// house connections only: its export leaves the main pipes out and names
// each.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace isybau_test;

namespace {

// Profile, height and width of each pipe: circles of catalog sizes and of
// sizes between them, an egg and a rectangle no family holds.
const char* const kPipeSizes[][3] = {{"0", " 300", " 300"}, {"0", " 200", " 200"}, {"0", " 250", " 250"},
                                     {"0", " 350", " 350"}, {"1", " 900", " 600"}, {"3", " 500", " 800"},
                                     {"0", "   0", " 150"}};
// Diameter and material of each lateral: of PVC-U and concrete, of a
// catalog size and of none.
const char* const kLaterals[][2] = {{" 130", "PVCU"}, {" 160", "PVCU"}, {" 125", "B"}, {" 225", "PVCU"}};

std::vector<std::string> KFile(double x0, double y0)
{
    std::vector<std::string> k = {"K 0196    Musterstadt", "K   Kanal Nord"};
    const int n = static_cast<int>(std::size(kPipeSizes));
    for (int s = 0; s <= n; ++s) {
        const std::string name = "S" + std::to_string(s + 1);
        k.push_back(Record({{0, "KS 1"}, {4, name}, {24, Fixed("%11.3f", x0 + 30.0 * s)},
                            {35, Fixed("%11.3f", y0 + 5.0 * (s % 2))}, {46, "9"},
                            {48, Fixed("%8.3f", 104.5 - 0.2 * s)}, {56, "9"}}));
        k.push_back(Record({{0, "KS 2"}, {4, name}, {39, "R"}, {40, " 1.00"}, {45, " 0.00"},
                            {55, Fixed("%8.3f", 101.5 - 0.3 * s)}}));
        k.push_back(Record({{0, "KS 3"}, {4, name}, {47, "9"}}));
    }
    for (int p = 0; p < n; ++p) {
        const std::string name = "H" + std::to_string(p + 1);
        k.push_back(Record({{0, "KH 1"}, {4, name}, {24, "S" + std::to_string(p + 1)},
                            {34, "S" + std::to_string(p + 2)}, {44, Fixed("%8.3f", 101.5 - 0.3 * p)},
                            {52, Fixed("%8.3f", 101.2 - 0.3 * p)}, {60, "99"}, {63, kPipeSizes[p][0]},
                            {64, kPipeSizes[p][1]}, {68, kPipeSizes[p][2]}}));
        k.push_back(Record({{0, "KH 2"}, {4, name}, {14, "1KM"}, {20, "B"}}));
        k.push_back(Record({{0, "KH 3"}, {4, name}}));
    }
    return k;
}

std::vector<std::string> LkFile(double x0, double y0)
{
    std::vector<std::string> lk;
    for (size_t l = 0; l < std::size(kLaterals); ++l) {
        const std::string name = "HA0" + std::to_string(l + 1) + "AB01";
        lk.push_back(Record({{0, "AP 1"}, {4, name}, {39, Fixed("%11.3f", x0 + 30.0 * l + 10.0)},
                             {51, Fixed("%11.3f", y0 + 15.0)}, {63, " 104.600"}}));
        lk.push_back(Record({{0, "AP 2"}, {4, name}, {18, "AB"}}));
        lk.push_back(Record({{0, "AL 1"}, {4, name}, {18, name}, {32, "S" + std::to_string(l + 2)},
                             {46, " 102.600"}, {54, Fixed("%8.3f", 101.4 - 0.3 * l)}, {62, kLaterals[l][0]},
                             {74, kLaterals[l][1]}}));
        lk.push_back(Record({{0, "AL 2"}, {4, name}}));
    }
    return lk;
}

// The lines of a file that begin so, by their key.
std::vector<std::string> LinesOf(const std::string& text, const std::string& begins)
{
    std::vector<std::string> found;
    for (const std::string& line : Lines(text))
        if (line.rfind(begins, 0) == 0)
            found.push_back(Padded(line));
    return found;
}

TEST(IsybauStandInSizes, SizesTheCatalogLacksComeBackAsTheFileGaveThem)
{
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {3445000.0, 5541000.0}}) {
        SCOPED_TRACE(Fixed("at %.0f", x0));
        const fs::path dir = RunFolder("isybau_sizes", {});
        const std::string d = dir.string();
        const std::vector<std::string> k = KFile(x0, y0), lk = LkFile(x0, y0);
        std::ofstream(dir / "net.K", std::ios::binary) << JoinCrLf(k);
        std::ofstream(dir / "net.LK", std::ios::binary) << JoinCrLf(lk);
        const fs::path drawing = dir / "net.dxf";
        const auto imported = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support + " --save " + drawing.string(),
            "civ_isybau_importk\n[file " + d + "/net.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\n"
            "set 206 \"Kanal (RW)\"\nclick 1\n"
            "civ_isybau_importlk\n[file " + d + "/net.LK]\n[dialog 202]\nclick 202\nset 208 Anschluss\n"
            "click 1\n",
            dir);
        ASSERT_EQ(imported.status, 0) << imported.out;
        // The import drew stand-ins, and said so, for pipes and laterals.
        const std::string kLog = ReadBytes(dir / "net.K.log"), lkLog = ReadBytes(dir / "net.LK.log");
        EXPECT_NE(kLog.find("Ersatz f\xfcr"), std::string::npos) << kLog;
        EXPECT_NE(lkLog.find("Ersatz f\xfcr"), std::string::npos) << lkLog;
        // Everything was taken, some as a stand-in: neither import says
        // otherwise, and each counts its records as what they are.
        const std::string taken = "Import beendet; alle Objekte wurden \xC3\xBC" "bernommen, einige anders als in "
                                  "der Datei, siehe Protokoll.";
        EXPECT_EQ(imported.out.find("nicht alle Objekte"), std::string::npos) << imported.out;
        EXPECT_NE(imported.out.find(taken), imported.out.rfind(taken)) << imported.out;
        const std::string laterals = std::to_string(std::size(kLaterals));
        for (const std::string& count : {"Anschlusspunkte werden importiert: " + laterals + "/" + laterals,
                                         "Anschlussleitungen werden importiert: " + laterals + "/" + laterals})
            EXPECT_NE(imported.out.find(count), std::string::npos) << count << "\n" << imported.out;

        const auto exported = vantor::test::runVantorWithScript(
            "--open " + drawing.string() + " --load civ_isybau" + support,
            "civ_isybau_exportk\n[dialog 200]\nselect 204 \"Kanal (MW)\"\nset 201 " + d + "/out.K\nclick 1\n"
            "civ_isybau_exportlk\n[dialog 200]\nselect 204 Anschluss\nset 201 " + d + "/out.LK\nclick 1\n",
            dir);
        ASSERT_EQ(exported.status, 0) << exported.out;
        EXPECT_NE(exported.out.find("Export ohne Fehler beendet."), std::string::npos) << exported.out;

        // Profile, height and width of every pipe; the lateral's diameter;
        // and the inverts beside them.
        const std::vector<std::string> pipesIn = LinesOf(JoinCrLf(k), "KH 1"),
                                       pipesOut = LinesOf(ReadBytes(dir / "out.K"), "KH 1");
        ASSERT_EQ(pipesOut.size(), pipesIn.size()) << ReadBytes(dir / "out.K");
        for (size_t p = 0; p < pipesIn.size(); ++p) {
            EXPECT_EQ(pipesOut[p].substr(4, 10), pipesIn[p].substr(4, 10));
            EXPECT_EQ(pipesOut[p].substr(63, 9), pipesIn[p].substr(63, 9)) << pipesIn[p] << "\n" << pipesOut[p];
            EXPECT_EQ(pipesOut[p].substr(44, 16), pipesIn[p].substr(44, 16)) << pipesOut[p];
        }
        const std::vector<std::string> lateralsIn = LinesOf(JoinCrLf(lk), "AL 1"),
                                       lateralsOut = LinesOf(ReadBytes(dir / "out.LK"), "AL 1");
        ASSERT_EQ(lateralsOut.size(), lateralsIn.size()) << ReadBytes(dir / "out.LK");
        for (size_t l = 0; l < lateralsIn.size(); ++l) {
            EXPECT_EQ(lateralsOut[l].substr(4, 14), lateralsIn[l].substr(4, 14));
            EXPECT_EQ(lateralsOut[l].substr(62, 4), lateralsIn[l].substr(62, 4)) << lateralsOut[l];
            EXPECT_EQ(lateralsOut[l].substr(46, 16), lateralsIn[l].substr(46, 16)) << lateralsOut[l];
        }
        if (!HasFailure())
            fs::remove_all(dir);
    }
}

// Main pipes of every kind of stand-in: sizes between the catalog's, profiles
// no family holds (rectangle, double-walled circle, mouth, egg, and kinds of
// two digits the table does not name) and materials of the tables without a
// family of their own, or none.
struct MainPipe {
    const char* profile;
    const char* height;
    const char* width;
    const char* material;
};
const MainPipe kMainPipes[] = {{"0", " 250", " 250", "B"},    {"3", " 500", " 800", "B"},
                               {"4", " 300", " 300", "B"},    {"2", "1200", "1400", "B"},
                               {"0", " 355", "   0", "B"},    {"0", " 300", " 300", "GFK"},
                               {"0", " 300", " 300", "FZ"},   {"0", " 250", " 250", "AZ"},
                               {"1", " 900", " 600", "B"},    {"0", " 300", " 300", "ST"},
                               {"9", " 300", " 300", "B"},    {"10", " 400", " 400", "B"},
                               {"12", " 500", " 500", ""},    {"99", " 300", " 300", "PVCU"},
                               {"0", " 300", " 300", ""},     {"4", " 250", " 250", ""},
                               {"99", " 200", " 200", ""}};
// A kind as its two columns hold it.
std::string Kind(const char* profile) { return Fixed("%2.0f", std::stod(profile)); }
// Laterals between two of the structures, so that a K file can hold them.
struct Lateral {
    int from, to;
    const char* diameter;
    const char* material;
};
const Lateral kLateralsBetween[] = {{1, 3, " 150", "PVCU"}, {2, 4, " 200", "GFK"}, {3, 5, " 150", "AZ"},
                                    {4, 6, " 160", "FZ"}};

std::string StructureName(int s) { return "S" + std::to_string(s); }
// Shape letter, length and width of structure s (line 2, columns 39-49):
// round of a catalog size and of none, rectangular of none.
std::string StructureSize(int s)
{
    const char* const sizes[3] = {"R 1.10 0.00", "R 1.00 1.00", "E 1.20 0.80"};
    return sizes[s % 3];
}
std::string MainName(size_t p) { return Fixed("H%04.0f", static_cast<double>(p + 1)); }
std::string LateralName(size_t l) { return Fixed("HA%02.0fAB01", static_cast<double>(l + 1)); }

std::vector<std::string> MainFile(double x0, double y0)
{
    std::vector<std::string> k = {"K 0196    Musterstadt", "K   Kanal Nord"};
    const int n = static_cast<int>(std::size(kMainPipes));
    for (int s = 1; s <= n + 1; ++s) {
        k.push_back(Record({{0, "KS 1"}, {4, StructureName(s)}, {24, Fixed("%11.3f", x0 + 30.0 * s)},
                            {35, Fixed("%11.3f", y0 + 5.0 * (s % 2))}, {46, "9"},
                            {48, Fixed("%8.3f", 104.5 - 0.2 * s)}, {56, "9"}}));
        k.push_back(Record({{0, "KS 2"}, {4, StructureName(s)}, {39, StructureSize(s)},
                            {55, Fixed("%8.3f", 99.5 - 0.3 * s)}}));
        k.push_back(Record({{0, "KS 3"}, {4, StructureName(s)}, {47, "9"}}));
    }
    for (size_t p = 0; p < std::size(kMainPipes); ++p) {
        const MainPipe& pipe = kMainPipes[p];
        k.push_back(Record({{0, "KH 1"}, {4, MainName(p)}, {24, StructureName(static_cast<int>(p) + 1)},
                            {34, StructureName(static_cast<int>(p) + 2)}, {44, Fixed("%8.3f", 101.5 - 0.3 * p)},
                            {52, Fixed("%8.3f", 101.2 - 0.3 * p)}, {60, "99"}, {62, Kind(pipe.profile)},
                            {64, pipe.height}, {68, pipe.width}}));
        k.push_back(Record({{0, "KH 2"}, {4, MainName(p)}, {14, "1KM"}, {20, pipe.material}}));
        k.push_back(Record({{0, "KH 3"}, {4, MainName(p)}}));
    }
    return k;
}

std::vector<std::string> LateralFile()
{
    std::vector<std::string> lk;
    for (size_t l = 0; l < std::size(kLateralsBetween); ++l) {
        const Lateral& lateral = kLateralsBetween[l];
        lk.push_back(Record({{0, "AL 1"}, {4, LateralName(l)}, {18, StructureName(lateral.from)},
                             {32, StructureName(lateral.to)}, {46, Fixed("%8.3f", 102.6 - 0.1 * l)},
                             {54, Fixed("%8.3f", 102.1 - 0.1 * l)}, {62, lateral.diameter},
                             {74, lateral.material}}));
        lk.push_back(Record({{0, "AL 2"}, {4, LateralName(l)}}));
    }
    return lk;
}

// The records of a file by key: line 1 and line 2 after each other.
std::map<std::string, std::string> RecordsOf(const std::string& text, const std::string& type, size_t keyLength)
{
    std::map<std::string, std::string> records;
    for (const std::string& line : Lines(text))
        if (line.rfind(type, 0) == 0 && line.size() > 3 && (line[3] == '1' || line[3] == '2')) {
            std::string key = Padded(line).substr(4, keyLength);
            key.erase(key.find_last_not_of(' ') + 1);
            records[key] += Padded(line);
        }
    return records;
}

std::string Trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What a K file must say of each structure (shape and size) and of each
// pipe: inverts, profile, height, width and material (line 2 starts at
// column 80 of the joined record).
void ExpectMainRecords(const std::string& file, bool withLaterals)
{
    SCOPED_TRACE(file);
    const std::map<std::string, std::string> structures = RecordsOf(file, "KS", 10);
    for (int s = 1; s <= static_cast<int>(std::size(kMainPipes)) + 1; ++s) {
        const auto found = structures.find(StructureName(s));
        ASSERT_NE(found, structures.end()) << StructureName(s);
        EXPECT_EQ(found->second.substr(80 + 39, 11), StructureSize(s)) << found->second;
    }
    const std::map<std::string, std::string> written = RecordsOf(file, "KH", 10);
    for (size_t p = 0; p < std::size(kMainPipes); ++p) {
        const auto found = written.find(MainName(p));
        ASSERT_NE(found, written.end()) << MainName(p);
        const std::string& r = found->second;
        const MainPipe& pipe = kMainPipes[p];
        EXPECT_EQ(r.substr(44, 16), Fixed("%8.3f", 101.5 - 0.3 * p) + Fixed("%8.3f", 101.2 - 0.3 * p)) << r;
        EXPECT_EQ(r.substr(62, 10), Kind(pipe.profile) + pipe.height + pipe.width) << r;
        EXPECT_EQ(Trimmed(r.substr(100, 4)), pipe.material) << r;
    }
    for (size_t l = 0; withLaterals && l < std::size(kLateralsBetween); ++l) {
        const auto found = written.find(LateralName(l).substr(0, 10));
        ASSERT_NE(found, written.end()) << LateralName(l);
        const std::string& r = found->second;
        const Lateral& lateral = kLateralsBetween[l];
        EXPECT_EQ(r.substr(44, 16), Fixed("%8.3f", 102.6 - 0.1 * l) + Fixed("%8.3f", 102.1 - 0.1 * l)) << r;
        EXPECT_EQ(r.substr(62, 10), std::string(" 0") + lateral.diameter + lateral.diameter) << r;
        EXPECT_EQ(Trimmed(r.substr(100, 4)), lateral.material) << r;
    }
}

// What an LK file must say: every lateral, with inverts, diameter and
// material, and no main pipe.
void ExpectLateralRecords(const std::string& file)
{
    SCOPED_TRACE(file);
    const std::map<std::string, std::string> written = RecordsOf(file, "AL", 14);
    const std::map<std::string, std::string> points = RecordsOf(file, "AP", 14);
    EXPECT_EQ(written.size(), std::size(kLateralsBetween));
    EXPECT_TRUE(points.empty()) << points.begin()->second;
    for (size_t l = 0; l < std::size(kLateralsBetween); ++l) {
        const auto found = written.find(LateralName(l));
        ASSERT_NE(found, written.end()) << LateralName(l);
        const std::string& r = found->second;
        const Lateral& lateral = kLateralsBetween[l];
        EXPECT_EQ(r.substr(46, 16), Fixed("%8.3f", 102.6 - 0.1 * l) + Fixed("%8.3f", 102.1 - 0.1 * l)) << r;
        EXPECT_EQ(r.substr(62, 4), std::string(lateral.diameter)) << r;
        EXPECT_EQ(Trimmed(r.substr(74, 4)), lateral.material) << r;
    }
}

std::string ExportScript(const char* command, const std::string& network, const fs::path& file)
{
    return std::string(command) + "\n[dialog 200]\nselect 204 \"" + network + "\"\nset 201 " + file.string() +
           "\nclick 1\n";
}

TEST(IsybauStandInSizes, EveryRecordTypeCarriesTheFilesSizesOrNamesThePipeItCannotHold)
{
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {3445000.0, 5541000.0}}) {
        SCOPED_TRACE(Fixed("at %.0f", x0));
        const fs::path dir = RunFolder("isybau_other_type", {});
        const std::string d = dir.string();
        const std::vector<std::string> k = MainFile(x0, y0), lk = LateralFile();
        std::ofstream(dir / "net.K", std::ios::binary) << JoinCrLf(k);
        std::ofstream(dir / "net.LK", std::ios::binary) << JoinCrLf(lk);
        const std::string importK = "civ_isybau_importk\n[file " + d + "/net.K]\n[dialog 221]\nclick 202\n"
                                    "set 204 \"Kanal (MW)\"\nset 206 \"Kanal (RW)\"\nset 208 \"Kanal (SW)\"\nclick 1\n";
        const fs::path drawing = dir / "net.dxf";
        const auto imported = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support + " --save " + drawing.string(),
            importK + "civ_isybau_importlk\n[file " + d + "/net.LK]\n[dialog 202]\nclick 202\n"
                      "set 208 \"Kanal (HA)\"\nclick 1\n",
            dir);
        ASSERT_EQ(imported.status, 0) << imported.out;

        // Each network in its own type, the mains also as LK (which holds
        // none of them), and the group in both types.
        const struct {
            const char* command;
            const char* network;
            const char* file;
            bool whole;  // ends "ohne Fehler"
        } exports[] = {{"civ_isybau_exportk", "Kanal (MW)", "mw.K", true},
                       {"civ_isybau_exportlk", "Kanal (HA)", "ha.LK", true},
                       {"civ_isybau_exportlk", "Kanal (MW)", "mw.LK", false},
                       {"civ_isybau_exportk", "Kanal (Alle)", "all.K", true},
                       {"civ_isybau_exportlk", "Kanal (Alle)", "all.LK", false}};
        std::string script;
        for (const auto& e : exports)
            script += ExportScript(e.command, e.network, dir / e.file);
        const auto exported = vantor::test::runVantorWithScript(
            "--open " + drawing.string() + " --load civ_isybau" + support, script, dir);
        ASSERT_EQ(exported.status, 0) << exported.out;
        ExpectMainRecords(ReadBytes(dir / "mw.K"), false);
        ExpectLateralRecords(ReadBytes(dir / "ha.LK"));
        ExpectMainRecords(ReadBytes(dir / "all.K"), true);
        ExpectLateralRecords(ReadBytes(dir / "all.LK"));
        // The mains alone give no LK file.
        EXPECT_FALSE(fs::exists(dir / "mw.LK"));
        // The LK exports name each main pipe they leave out, whatever its
        // profile; the one of the group in its log too.
        size_t at = exported.out.find("civ_isybau_export");
        for (const auto& e : exports) {
            SCOPED_TRACE(e.file);
            ASSERT_NE(at, std::string::npos) << exported.out;
            const size_t next = exported.out.find("civ_isybau_export", at + 1);
            const std::string said = exported.out.substr(at, next == std::string::npos ? next : next - at);
            EXPECT_EQ(said.find("Export ohne Fehler beendet.") != std::string::npos, e.whole) << said;
            const std::string log = e.whole ? "" : ReadBytes(dir / (std::string(e.file) + ".log"));
            for (size_t p = 0; !e.whole && p < std::size(kMainPipes); ++p) {
                const std::string named = "Leitung _" + MainName(p) + ": Haltung " + MainName(p) +
                                          " des Kanalnetzes (K-Datei), kein Hausanschluss";
                EXPECT_NE(said.find(named), std::string::npos) << said;
                if (fs::exists(dir / e.file)) {
                    EXPECT_NE(log.find(named), std::string::npos) << log;
                }
            }
            at = next;
        }

        // The files read back: the group's K file alone, its LK file on the
        // structures of the first file; exported again, they say the same.
        const auto again = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support,
            "civ_isybau_importk\n[file " + d + "/all.K]\n[dialog 221]\nclick 202\nset 204 Zurueck\n"
            "set 206 Zurueck\nset 208 Zurueck\nclick 1\n" +
                ExportScript("civ_isybau_exportk", "Zurueck", dir / "again.K"),
            dir);
        ASSERT_EQ(again.status, 0) << again.out;
        EXPECT_EQ(again.out.find("nicht importiert"), std::string::npos) << again.out;
        ExpectMainRecords(ReadBytes(dir / "again.K"), true);
        const auto againLk = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support,
            importK + "civ_isybau_importlk\n[file " + d + "/all.LK]\n[dialog 202]\nclick 202\n"
                      "set 208 Zurueck\nclick 1\n" +
                ExportScript("civ_isybau_exportlk", "Zurueck", dir / "again.LK"),
            dir);
        ASSERT_EQ(againLk.status, 0) << againLk.out;
        EXPECT_EQ(againLk.out.find("nicht importiert"), std::string::npos) << againLk.out;
        ExpectLateralRecords(ReadBytes(dir / "again.LK"));
        if (!HasFailure())
            fs::remove_all(dir);
    }
}

}  // namespace
