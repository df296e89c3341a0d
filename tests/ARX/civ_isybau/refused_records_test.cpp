// What a K, LK or H file holds is made as it stands, or its record is
// refused by line and reason; a level the file leaves blank or the drawing
// cannot take is named with the level the structure holds; and an import
// that left out, changed or defaulted anything never ends "without errors".
// Run through vantor as a user does, near the origin and at national-grid
// coordinates, the drawing saved and listed after reopening.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace isybau_test;

namespace {

using Lines80 = std::vector<std::string>;

// Puts text into a line from column on (the line is 80 columns).
void Put(Lines80& lines, size_t line, size_t column, const std::string& text)
{
    lines[line].replace(column, text.size(), text);
}

// S1 and S2 40 m apart with their rims and sumps, the pipe H0001 between.
Lines80 KFile(double x0, double y0)
{
    Lines80 k;
    for (const auto& [name, dx] : {std::pair<const char*, double>{"S1", 0.0}, {"S2", 40.0}}) {
        k.push_back(Record({{0, "KS 1"}, {4, name}, {24, Fixed("%11.3f", x0 + dx)}, {35, Fixed("%11.3f", y0)},
                            {46, "9"}, {48, dx == 0.0 ? " 100.500" : " 100.300"}, {56, "9"}}));
        k.push_back(Record({{0, "KS 2"}, {4, name}, {39, "R"}, {40, " 1.00"}, {45, " 0.00"},
                            {55, dx == 0.0 ? "  98.000" : "  97.800"}}));
        k.push_back(Record({{0, "KS 3"}, {4, name}, {47, "9"}}));
    }
    k.push_back(Record({{0, "KH 1"}, {4, "H0001"}, {24, "S1"}, {34, "S2"}, {44, "  98.000"}, {52, "  97.800"},
                        {60, "99"}, {63, "0"}, {64, " 300"}, {68, " 300"}}));
    k.push_back(Record({{0, "KH 2"}, {4, "H0001"}, {14, "1KM"}, {20, "B"}}));
    k.push_back(Record({{0, "KH 3"}, {4, "H0001"}}));
    return k;
}

// The lateral HA01AB01 from its connection point to S2.
Lines80 LkFile(double x0, double y0)
{
    return {Record({{0, "AP 1"}, {4, "HA01AB01"}, {39, Fixed("%11.3f", x0 + 15.0)},
                    {51, Fixed("%11.3f", y0 - 10.0)}, {63, " 100.600"}}),
            Record({{0, "AP 2"}, {4, "HA01AB01"}, {18, "AB"}}),
            Record({{0, "AL 1"}, {4, "HA01AB01"}, {18, "HA01AB01"}, {32, "S2"}, {46, "  99.000"}, {54, "  98.500"},
                    {62, " 200"}, {74, "PVCU"}}),
            Record({{0, "AL 2"}, {4, "HA01AB01"}})};
}

// An inspection of H0001 from S1 to S2 with three observations.
Lines80 HFile()
{
    return {Record({{0, "HI 1"}, {4, "Inspektion 2026"}}),
            Record({{0, "HI 2"}}),
            Record({{0, "HI 3"}, {4, "H0001"}, {14, "S1"}, {24, "S2"}}),
            Record({{0, "HI 4"}, {4, "H0001"}, {14, "  0.00"}, {49, "BCD"}}),
            Record({{0, "HI 4"}, {4, "H0001"}, {14, " 12.50"}, {49, "BAB"}}),
            Record({{0, "HI 4"}, {4, "H0001"}, {14, " 20.00"}, {49, "BDE"}})};
}

// The closing line of each import in order: true for "without errors"
// (false: not all taken, or all taken with notes).
std::vector<bool> Summaries(const std::string& out)
{
    const std::string clean = "Import ohne Fehler beendet.";
    const std::string partial = "Import beendet; nicht alle Objekte wurden \xC3\xBC" "bernommen, siehe Protokoll.";
    const std::string noted = "Import beendet; alle Objekte wurden \xC3\xBC" "bernommen, einige anders als in der Datei";
    std::vector<bool> said;
    for (size_t at = 0;;) {
        const size_t a = out.find(clean, at), b = std::min(out.find(partial, at), out.find(noted, at));
        if (a == std::string::npos && b == std::string::npos)
            return said;
        said.push_back(a < b);
        at = std::min(a, b) + 1;
    }
}

// Windows-1252 log text as UTF-8, to compare with the texts below.
std::string Utf8(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct Case {
    const char* what;
    // Changes the typed files (K, LK, H lines) at the origin (x0, y0).
    std::function<void(Lines80& k, Lines80& lk, Lines80& h, double x0, double y0)> edit;
    std::vector<bool> clean;          // the K, LK and H imports ended without errors
    std::vector<std::string> logged;  // in the log of the file named first
    const char* log;                  // "K", "LK" or "H"
    // In LIST of the reopened drawing or in its file ("%X", "%Y": the origin).
    std::vector<std::string> listed;
    std::vector<std::string> absent;  // nowhere there nor in the output
    // The files saved by an editor that strips trailing blanks and leaves
    // the last line without its line end.
    bool unended = false;
};

std::string Join(const Lines80& lines, bool unended)
{
    if (!unended)
        return JoinCrLf(lines);
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\r\n") + line.substr(0, line.find_last_not_of(' ') + 1);
    return text;
}

// The refusal of a line that stops inside a number field (columns from 1).
std::string CutNumber(int line, int first, int last)
{
    return "Zeile " + std::to_string(line) + ", Spalten " + std::to_string(first) + "-" + std::to_string(last) +
           ": die Zeile endet mitten in der Zahl; der Satz wird nicht importiert.";
}

std::string CutStation(int line)
{
    return "Untersuchung Zeile " + std::to_string(line) +
           ", Spalten 15-20: die Zeile endet mitten in der Station; die Beobachtung wird nicht beschriftet.";
}

// Keeps the lines before the one of that index and that line's first columns.
void CutAt(Lines80& lines, size_t line, size_t columns)
{
    lines.resize(line + 1);
    lines[line].resize(columns);
}

// Runs each case's three imports through vantor, near the origin and at
// national-grid coordinates.
void RunCases(const std::vector<Case>& cases);

TEST(IsybauRefusedRecords, FilesAreTakenAsTheyStandOrRefusedByLineAndNamed)
{
    const auto same = [](Lines80&, Lines80&, Lines80&, double, double) {};
    const std::string partial = "nicht alle Objekte";
    const Case cases[] = {
        {"as typed", same, {true, true, true}, {}, "K",
         {"Name = S1  Inner width = 1.000  Inner length = 1.000  Position = %X,%Y  Rim = 100.500  Sump = 98.000",
          "Name = _H0001  Inner width = 0.300  Inner height = 0.300  Inverts = 98.000 to 97.800  Length = 40.000",
          "Name = HA01AB01"},
         {}},
        {"blank sump", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 1, 55, "        "); },
         {false, true, true},
         {"Schacht S1: Zeile 2: Sohlh\xC3\xB6he leer (Spalten 56-63); der Schacht hat die Sohle 98.500 seines Typs."},
         "K",
         {"Name = S1  Inner width = 1.000  Inner length = 1.000  Position = %X,%Y  Rim = 100.500  Sump = 98.500"},
         {"Sump = 0.000"}},
        {"rim -100.50", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 0, 48, "-100.500"); },
         {false, true, true},
         {"Schacht S1: Deckel- und Sohlh\xC3\xB6he nicht gesetzt (Tiefe -198.500). Der Schacht hat Deckel -100.500 "
          "und Sohle -102.500."},
         "K", {"Name = S1  Inner width = 1.000  Inner length = 1.000  Position = %X,%Y  Rim = -100.500  Sump = -102.500"},
         {}},
        {"sump above rim", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 1, 55, " 102.500"); },
         {false, true, true},
         {"Schacht S1: Deckel- und Sohlh\xC3\xB6he nicht gesetzt (Tiefe -2.000). Der Schacht hat Deckel 100.500 "
          "und Sohle 98.500."},
         "K", {"Rim = 100.500  Sump = 98.500"}, {}},
        {"line number 0", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 1, 3, "0"); },
         {false, true, true},
         {"Zeile 2: \"0\" in Spalte 4 ist keine Zeilennummer 1-9; die Zeile wird nicht gelesen.",
          "Schacht S1: Zeile 1: Sohlh\xC3\xB6he leer"},
         "K", {"Name = S1"}, {"Sump = 0.000"}},
        {"pipe from S1 to S1", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 6, 34, "S1"); },
         {false, true, false},
         {"Haltung H0001: Zeile 7: L\xC3\xA4nge 0.000 m von S1 bis S1 nicht zwischen 0.01 und 9999.99 m; nicht "
          "importiert."},
         "K", {"Name = S1", "Name = S2"}, {"_H0001"}},
        {"DN 0", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 6, 64, "   0   0"); },
         {false, true, false},
         {"Haltung H0001: Zeile 7: keine positive Nennweite (0 mm); nicht importiert."}, "K", {"Name = S2"},
         {"_H0001"}},
        {"DN -300", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 6, 64, "-300 300"); },
         {false, true, false},
         {"Haltung H0001: Zeile 7: keine positive Nennweite (-300 mm); nicht importiert."}, "K", {"Name = S2"},
         {"_H0001"}},
        {"easting 999,999,999.9",
         [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 3, 24, "999999999.9"); },
         {false, false, false},
         {"Zeile 4, Spalte 25: 999999999.9 passt beim Export nicht in die Spalten 25-35; der Satz wird nicht "
          "importiert.",
          "Haltung H0001: Zeile 7, Spalten 35-44: Schacht unten S2 nicht gefunden."},
         "K", {"Name = S1"}, {"Name = S2", "_H0001"}},
        {"connection point at 1e9",
         [](Lines80&, Lines80& lk, Lines80&, double, double) { Put(lk, 0, 39, " 1000000000"); },
         {true, false, true},
         {"Zeile 1, Spalte 40: 1000000000 passt beim Export nicht in die Spalten 40-50; der Satz wird nicht "
          "importiert.",
          "Haltung HA01AB01: Zeile 3, Spalten 19-32: Anfangspunkt HA01AB01 weder als Anschlusspunkt noch als "
          "Schacht gefunden."},
         "LK", {"Name = _H0001"}, {"Name = HA01AB01"}},
        {"lateral to its own point",
         [](Lines80&, Lines80& lk, Lines80&, double, double) { Put(lk, 2, 32, "HA01AB01"); },
         {true, false, true},
         {"Haltung HA01AB01: Zeile 3: L\xC3\xA4nge 0.000 m von HA01AB01 bis HA01AB01 nicht zwischen 0.01 und 99.99 "
          "m; nicht importiert."},
         "LK", {"Name = _H0001"}, {"Name = HA01AB01"}},
        {"lateral DN 0", [](Lines80&, Lines80& lk, Lines80&, double, double) { Put(lk, 2, 62, "   0"); },
         {true, false, true},
         {"Haltung HA01AB01: Zeile 3: keine positive Nennweite (0 mm); nicht importiert."}, "LK",
         {"Name = _H0001"}, {"Name = HA01AB01"}},
        {"station nan", [](Lines80&, Lines80&, Lines80& h, double, double) { Put(h, 3, 14, "   nan"); },
         {true, true, false},
         {"Untersuchung Zeile 4, Spalte 15: Station \"nan\" ist keine Zahl; die Beobachtung wird nicht beschriftet."},
         "H", {"BAB", "BDE"}, {"Haltung H0001 nicht gefunden", "BCD"}},
        {"inspection naming a missing structure",
         [](Lines80&, Lines80&, Lines80& h, double, double) { Put(h, 2, 24, "S9"); }, {true, true, false},
         {"Untersuchung Zeile 3: Schacht S9 ist kein Ende der Haltung H0001; die Stationen laufen in Richtung der "
          "Haltung."},
         "H", {"BCD", "BAB", "BDE"}, {}},
        {"pipe without its end manhole", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 6, 34, "  "); },
         {false, true, false},
         {"Zeile 7, Spalten 35-44: Pflichtfeld fehlt; der Satz wird nicht importiert."}, "K", {"Name = S2"},
         {"_H0001", "Schacht unten"}},
        {"pipe of material KG", [](Lines80& k, Lines80&, Lines80&, double, double) { Put(k, 7, 20, "KG"); },
         {false, true, true}, {"Haltung H0001: Werkstoff KG unbekannt; angenommen SB."}, "K",
         {"Name = _H0001  Inner width = 0.300", "BDE"}, {}},
        {"lateral of material KG", [](Lines80&, Lines80& lk, Lines80&, double, double) { Put(lk, 2, 74, "KG  "); },
         {true, false, true}, {"Haltung HA01AB01: Werkstoff KG unbekannt; angenommen SB."}, "LK",
         {"Name = HA01AB01"}, {}},
        {"stripped, no last line end", same, {true, true, true}, {}, "K",
         {"Name = _H0001  Inner width = 0.300  Inner height = 0.300  Inverts = 98.000 to 97.800", "Name = HA01AB01",
          "BCD", "BAB", "BDE"},
         {"endet mitten"}, true},
        {"K cut inside an invert", [](Lines80& k, Lines80&, Lines80&, double, double) { CutAt(k, 6, 57); },
         {false, true, false}, {CutNumber(7, 53, 60)}, "K", {"Name = S2"}, {"_H0001"}, true},
        {"LK cut inside the diameter", [](Lines80&, Lines80& lk, Lines80&, double, double) { CutAt(lk, 2, 64); },
         {true, false, true}, {CutNumber(3, 63, 66)}, "LK", {"Name = _H0001"}, {"Name = HA01AB01"}, true},
        {"H cut inside a station", [](Lines80&, Lines80&, Lines80& h, double, double) { CutAt(h, 5, 18); },
         {true, true, false}, {CutStation(6)}, "H", {"BCD", "BAB"}, {"BDE"}, true},
    };
    RunCases(std::vector<Case>(std::begin(cases), std::end(cases)));
}

// A line cut inside a number field, whichever line of the file it is, lacks
// the number's last digits: its record is refused by line and columns and
// the import ends with errors. The lines after it are whole; a line whose
// trailing blanks were stripped after its last field is whole too.
TEST(IsybauRefusedRecords, LinesCutInsideANumberAreRefusedWhereverTheyStand)
{
    std::vector<Case> cases;
    // Each number field of S1's two lines and of the pipe's first line; the
    // pipe then lacks its structure or its record, and so the inspection.
    const struct {
        const char* what;
        size_t line, first, last;  // file line index, columns from 0
    } kFields[] = {
        {"easting", 0, 24, 34}, {"northing", 0, 35, 45}, {"rim", 0, 48, 55},    {"width", 1, 40, 44},
        {"length", 1, 45, 49},  {"sump", 1, 55, 62},     {"invert up", 6, 44, 51}, {"invert down", 6, 52, 59},
        {"profile", 6, 62, 63}, {"pipe height", 6, 64, 67}, {"pipe width", 6, 68, 71},
    };
    for (const auto& f : kFields) {
        const size_t line = f.line, last = f.last;
        const bool structure = line < 6;
        cases.push_back({f.what,
                         [=](Lines80& k, Lines80&, Lines80&, double, double) { k[line].resize(last); },
                         {false, true, false},
                         {CutNumber(static_cast<int>(line) + 1, static_cast<int>(f.first) + 1,
                                    static_cast<int>(last) + 1)},
                         "K",
                         {structure ? "Name = S2" : "Name = S1"},
                         {structure ? "Name = S1" : "_H0001", "Name = _H0001"}});
    }
    const struct {
        const char* what;
        size_t line, first, last;
    } kLkFields[] = {
        {"point's easting", 0, 39, 49}, {"point's northing", 0, 51, 61}, {"lateral's invert up", 2, 46, 53},
        {"lateral's invert down", 2, 54, 61}, {"lateral's diameter", 2, 62, 65},
    };
    for (const auto& f : kLkFields) {
        const size_t line = f.line, last = f.last;
        cases.push_back({f.what, [=](Lines80&, Lines80& lk, Lines80&, double, double) { lk[line].resize(last); },
                         {true, false, true},
                         {CutNumber(static_cast<int>(line) + 1, static_cast<int>(f.first) + 1,
                                    static_cast<int>(last) + 1)},
                         "LK",
                         {"Name = _H0001"},
                         {"Name = HA01AB01"}});
    }
    // A station cut leaves out its observation only, also the inspection's first.
    cases.push_back({"first station", [](Lines80&, Lines80&, Lines80& h, double, double) { h[3].resize(19); },
                     {true, true, false}, {CutStation(4)}, "H", {"BAB", "BDE"},
                     {"BCD", "Haltung H0001 nicht gefunden"}});
    cases.push_back({"second station", [](Lines80&, Lines80&, Lines80& h, double, double) { h[4].resize(17); },
                     {true, true, false}, {CutStation(5)}, "H", {"BCD", "BDE"},
                     {"BAB", "Haltung H0001 nicht gefunden"}});
    // Controls: a line stripped after its last field, which is a number that
    // ends on its field's last column, or a name; the file keeps its line ends.
    const auto strip = [](Lines80& lines, size_t line) {
        lines[line].resize(lines[line].find_last_not_of(' ') + 1);
    };
    cases.push_back({"stripped after the sump, the pipe's width and the lateral's material",
                     [=](Lines80& k, Lines80& lk, Lines80&, double, double) {
                         k[1].resize(63);
                         k[6].resize(72);
                         strip(lk, 2);
                         strip(lk, 0);
                     },
                     {true, true, true}, {}, "K",
                     {"Name = S1  Inner width = 1.000  Inner length = 1.000  Position = %X,%Y  Rim = 100.500  Sump = "
                      "98.000",
                      "Name = _H0001  Inner width = 0.300  Inner height = 0.300  Inverts = 98.000 to 97.800  Length = "
                      "40.000",
                      "Name = HA01AB01", "BCD", "BAB", "BDE"},
                     {"mitten"}});
    cases.push_back({"stripped after an observation's code or right after a station",
                     [=](Lines80&, Lines80&, Lines80& h, double, double) {
                         strip(h, 4);
                         h[3].resize(20);
                     },
                     {true, true, true}, {}, "H", {"BAB", "BDE"}, {"mitten"}});
    RunCases(cases);
}

// The K import with its surface option: a surface asked for and not made,
// or made without a triangle, is named with the reason and the import does
// not end without errors; rims that span an area give a surface unsaid.
TEST(IsybauRefusedRecords, ASurfaceAskedForAndNotMadeIsNamed)
{
    const struct {
        const char* what;
        bool third;        // a third structure S3 ...
        double dx, dy;     // ... this far from S1
        bool saved;        // into a drawing saved before (a folder for the point file)
        const char* said;  // the log's reason, or null for a surface with triangles
    } cases[] = {
        {"three rims on a line", true, 80.0, 0.0, true, "DGM Kanal ohne Dreiecke: die 3 Schachtpunkte spannen keine "
                                                         "Fl\xC3\xA4" "che auf (weniger als drei oder auf einer Linie)."},
        {"two rims", false, 0.0, 0.0, true, "DGM Kanal ohne Dreiecke: die 2 Schachtpunkte"},
        {"a drawing never saved", true, 20.0, 30.0, false,
         "DGM Kanal nicht erzeugt: die Zeichnung ist noch nicht gespeichert, die Punktdatei hat keinen Ordner."},
        {"three rims spanning an area", true, 20.0, 30.0, true, nullptr},
    };
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {2500000.0, 5600000.0}}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + Fixed("%.0f", x0));
            const fs::path dir = RunFolder("isybau_surface", {});
            Lines80 k = KFile(x0, y0);
            if (c.third) {
                const Lines80 s3 = {
                    Record({{0, "KS 1"}, {4, "S3"}, {24, Fixed("%11.3f", x0 + c.dx)}, {35, Fixed("%11.3f", y0 + c.dy)},
                            {46, "9"}, {48, " 100.100"}, {56, "9"}}),
                    Record({{0, "KS 2"}, {4, "S3"}, {39, "R"}, {40, " 1.00"}, {45, " 0.00"}, {55, "  97.600"}}),
                    Record({{0, "KS 3"}, {4, "S3"}, {47, "9"}})};
                k.insert(k.begin() + 6, s3.begin(), s3.end());
            }
            std::ofstream(dir / "net.K", std::ios::binary) << JoinCrLf(k);
            std::string open;
            if (c.saved) {
                const fs::path start = dir / "start.dxf";
                ASSERT_EQ(vantor::test::runVantorWithScript("--save " + start.string(), "", dir).status, 0);
                open = "--open " + start.string() + " ";
            }
            const auto r = vantor::test::runVantorWithScript(
                open + "--load civ_isybau" + support,
                "civ_isybau_importk\n[file " + dir.string() + "/net.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal "
                "(MW)\"\ncheck 220 1\nset 211 Kanal\nclick 1\n",
                dir);
            ASSERT_EQ(r.status, 0) << r.out;
            const std::string log = Utf8(ReadBytes(dir / "net.K.log"));
            EXPECT_EQ(Summaries(r.out), std::vector<bool>{c.said == nullptr}) << r.out;
            if (c.said) {
                EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
                EXPECT_NE(log.find(c.said), std::string::npos) << log;
            } else {
                EXPECT_EQ(r.out.find("DGM"), std::string::npos) << r.out;
            }
            // The structures and the pipe stand whatever became of the surface.
            EXPECT_NE(r.out.find("Haltungen werden importiert: 1/1"), std::string::npos) << r.out;
            if (!HasFailure())
                fs::remove_all(dir);
        }
    }
}

void RunCases(const std::vector<Case>& cases)
{
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : {std::pair<double, double>{1000.0, 2000.0}, {2500000.0, 5600000.0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + Fixed("%.0f", x0));
            const fs::path dir = RunFolder("isybau_refused", {});
            Lines80 k = KFile(x0, y0), lk = LkFile(x0, y0), h = HFile();
            c.edit(k, lk, h, x0, y0);
            const std::string d = dir.string();
            std::ofstream(dir / "net.K", std::ios::binary) << Join(k, c.unended);
            std::ofstream(dir / "net.LK", std::ios::binary) << Join(lk, c.unended);
            std::ofstream(dir / "net.H", std::ios::binary) << Join(h, c.unended);
            const std::string script =
                "civ_isybau_importk\n[file " + d + "/net.K]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n"
                "civ_isybau_importlk\n[file " + d + "/net.LK]\n[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\n"
                "click 1\n"
                "civ_isybau_importh\n[file " + d + "/net.H]\n[dialog 222]\nclick 202\ncheck 220 1\nclick 1\n";
            const fs::path saved = dir / "net.dxf";
            const auto r = vantor::test::runVantorWithScript(
                "--load civ_isybau" + support + " --save " + saved.string(), script, dir);
            ASSERT_EQ(r.status, 0) << r.out;
            EXPECT_EQ(Summaries(r.out), c.clean) << r.out;
            const std::string log = Utf8(ReadBytes(dir / ("net." + std::string(c.log) + ".log")));
            for (const std::string& text : c.logged) {
                EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
                EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
            }
            auto listed = vantor::test::runVantorWithScript("--open " + saved.string(), "LIST\n", dir);
            ASSERT_EQ(listed.status, 0) << listed.out;
            // The labels' texts stand in the drawing, not in the listing.
            listed.out += ReadBytes(saved);
            for (std::string text : c.listed) {
                for (const auto& [mark, value] : {std::pair<std::string, double>{"%X", x0}, {"%Y", y0}})
                    if (const size_t at = text.find(mark); at != std::string::npos)
                        text.replace(at, 2, Fixed("%.3f", value));
                EXPECT_NE(listed.out.find(text), std::string::npos) << text << "\n" << listed.out;
            }
            for (const std::string& text : c.absent) {
                EXPECT_EQ(listed.out.find(text), std::string::npos) << text << "\n" << listed.out;
                EXPECT_EQ(r.out.find(text), std::string::npos) << text << "\n" << r.out;
            }
            if (!::testing::Test::HasFailure())
                fs::remove_all(dir);
        }
    }
}

}  // namespace
