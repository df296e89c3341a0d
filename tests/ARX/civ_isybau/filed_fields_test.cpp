// Exchange files imported and exported unchanged through vantor come back
// field for field: fields the file left blank stay blank, and connection
// points keep their names, codes and levels; near the origin and at
// Gauss-Krueger coordinates, across a save and reopen, and again after the
// export is imported in its turn.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using namespace isybau_test;

namespace {

const std::pair<double, double> kOrigins[] = {{1000.0, 2000.0}, {3445000.0, 5541000.0}};

std::string ImportK(const std::string& d, const char* file)
{
    return "civ_isybau_importk\n[file " + d + "/" + file + "]\n[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\n"
           "set 206 \"Kanal (RW)\"\nset 208 \"Kanal (SW)\"\nclick 1\n";
}

std::string ImportLk(const std::string& d, const char* file)
{
    return "civ_isybau_importlk\n[file " + d + "/" + file + "]\n[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\n"
           "click 1\n";
}

std::string Export(const char* command, const char* network, const std::string& d, const char* file)
{
    return std::string(command) + "\n[dialog 200]\nselect 204 \"" + network + "\"\nset 201 " + d + "/" + file +
           "\nclick 1\n";
}

// Imports in one run of vantor and saves; exports in another from the saved
// drawing. The export's command-line output.
std::string ImportedSavedAndExported(const fs::path& dir, const std::string& imports, const std::string& exports)
{
    const std::string support = SupportOption();
    const fs::path drawing = dir / "in.dxf";
    const auto imported =
        vantor::test::runVantorWithScript("--load civ_isybau" + support + " --save " + drawing.string(), imports, dir);
    EXPECT_EQ(imported.status, 0) << imported.out;
    const auto exported =
        vantor::test::runVantorWithScript("--open " + drawing.string() + " --load civ_isybau" + support, exports, dir);
    EXPECT_EQ(exported.status, 0) << exported.out;
    return exported.out;
}

// The connection points and laterals of a house connection: ANF7 (code AB,
// ground 101.000) to END7 (code AP, 100.900) as HAUS7, and Q1 to Q2 as
// HA09AP01, whose name holds the code an export would make up for its end.
// The lateral's length is given for HAUS7 and left blank for HA09AP01, as is
// HA09AP01's material, its second line's key and Q2's level. The records
// stand in the order an export writes them.
std::string HouseConnections(double x0, double y0)
{
    const auto point = [&](const char* name, double dx, double dy, const char* level, const char* code) {
        return JoinCrLf({Record({{0, "AP 1"}, {4, name}, {39, Fixed("%11.3f", x0 + dx)},
                                 {51, Fixed("%11.3f", y0 + dy)}, {63, level}}),
                         Record({{0, "AP 2"}, {4, name}, {18, code}})});
    };
    return point("ANF7", 0.0, 0.0, " 101.000", "AB") + point("END7", 12.0, 0.0, " 100.900", "AP") +
           point("Q1", 0.0, 20.0, "  99.000", "AB") + point("Q2", 16.0, 20.0, "", "AP") +
           JoinCrLf({Record({{0, "AL 1"}, {4, "HAUS7"}, {18, "ANF7"}, {32, "END7"}, {46, "  99.500"},
                             {54, "  99.400"}, {62, " 150"}, {66, "12.00"}, {74, "PVCU"}}),
                     Record({{0, "AL 2"}, {4, "HAUS7"}}),
                     Record({{0, "AL 1"}, {4, "HA09AP01"}, {18, "Q1"}, {32, "Q2"}, {46, "  98.500"},
                             {54, "  98.300"}, {62, " 150"}}),
                     Record({{0, "AL 2"}})});
}

TEST(IsybauFiledFields, ConnectionPointsComeBackUnderTheirNamesCodesAndLevels)
{
    const std::string support = SupportOption();
    for (const auto& [x0, y0] : kOrigins) {
        SCOPED_TRACE(Fixed("at %.0f", x0));
        const fs::path dir = RunFolder("isybau_points", {});
        const std::string d = dir.string();
        const std::string file = HouseConnections(x0, y0);
        std::ofstream(dir / "in.LK", std::ios::binary) << file;
        const std::string exported =
            ImportedSavedAndExported(dir, ImportLk(d, "in.LK"), Export("civ_isybau_exportlk", "Kanal (HA)", d, "out.LK"));
        EXPECT_NE(exported.find("Export ohne Fehler beendet."), std::string::npos) << exported;
        EXPECT_EQ(ReadBytes(dir / "out.LK"), file);

        // The export imports whole and exports the same again.
        const auto again = vantor::test::runVantorWithScript(
            "--load civ_isybau" + support,
            ImportLk(d, "out.LK") + Export("civ_isybau_exportlk", "Kanal (HA)", d, "again.LK"), dir);
        ASSERT_EQ(again.status, 0) << again.out;
        EXPECT_NE(again.out.find("Anschlussleitungen werden importiert: 2/2"), std::string::npos) << again.out;
        EXPECT_EQ(ReadBytes(dir / "out.LK.log").find("vergeben"), std::string::npos);
        EXPECT_EQ(ReadBytes(dir / "again.LK"), file);
        if (!HasFailure())
            fs::remove_all(dir);
    }
}

// A K file whose optional fields are left blank (shape letter, length, width,
// sump, pipe count, markers, profile, height, length, status, material) and
// an LK file leaving a lateral's length and material blank: exported after a
// save and reopen, both come back byte for byte.
std::vector<std::string> SparseSewer(double x0, double y0)
{
    return {
        "K 0196    Musterstadt",
        "K   Kanal Sued",
        // Round by default, its diameter given as width only, no sump; its
        // second and third lines without the key.
        Record({{0, "KS 1"}, {4, "S1"}, {24, Fixed("%11.3f", x0)}, {35, Fixed("%11.3f", y0)},
                {48, Fixed("%8.3f", 101.0)}}),
        Record({{0, "KS 2"}, {45, " 1.00"}}),
        Record({{0, "KS 3"}}),
        // Round by column 27, its width "the length's", markers as written.
        Record({{0, "KS 1"}, {4, "S2"}, {24, Fixed("%11.3f", x0 + 40.0)}, {35, Fixed("%11.3f", y0)},
                {46, "9"}, {48, Fixed("%8.3f", 100.8)}, {56, "1"}}),
        Record({{0, "KS 2"}, {4, "S2"}, {27, "R"}, {40, " 1.00"}, {55, Fixed("%8.3f", 97.5)}, {64, " 1"}}),
        Record({{0, "KS 3"}, {4, "S2"}, {47, "9"}}),
        // Height, profile, status and length left out; material blank.
        Record({{0, "KH 1"}, {4, "H1"}, {24, "S1"}, {34, "S2"}, {44, Fixed("%8.3f", 98.0)},
                {52, Fixed("%8.3f", 97.8)}, {68, " 300"}}),
        Record({{0, "KH 2"}, {4, "H1"}, {16, "S"}}),
        Record({{0, "KH 3"}, {4, "H1"}}),
    };
}

TEST(IsybauFiledFields, FieldsTheFileLeftBlankComeBackBlank)
{
    for (const auto& [x0, y0] : kOrigins) {
        SCOPED_TRACE(Fixed("at %.0f", x0));
        const fs::path dir = RunFolder("isybau_blank_fields", {});
        const std::string d = dir.string();
        const std::string k = JoinCrLf(SparseSewer(x0, y0)), lk = HouseConnections(x0 + 5.0, y0 + 30.0);
        std::ofstream(dir / "in.K", std::ios::binary) << k;
        std::ofstream(dir / "in.LK", std::ios::binary) << lk;
        ImportedSavedAndExported(dir, ImportK(d, "in.K") + ImportLk(d, "in.LK"),
                                 Export("civ_isybau_exportk", "Kanal (SW)", d, "out.K") +
                                     Export("civ_isybau_exportlk", "Kanal (HA)", d, "out.LK"));
        // The header lines come back as the reader keeps them: 80 columns.
        std::vector<std::string> lines = SparseSewer(x0, y0);
        for (std::string& line : lines)
            line = Padded(line);
        EXPECT_EQ(ReadBytes(dir / "out.K"), JoinCrLf(lines));
        EXPECT_EQ(ReadBytes(dir / "out.LK"), lk);
        if (!HasFailure())
            fs::remove_all(dir);
    }
}

// The records of a file, each line as read, in sorted order: an export
// writes a lateral's points beside it, not in the order a file lists them.
std::vector<std::string> SortedLines(const std::string& text)
{
    std::vector<std::string> lines = Lines(text);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The sample sewer as a user has it: its mains (K) in "Kanal (MW)", its
// house connections (LK) in "Kanal (HA)", one lateral ending at the main
// manhole S3. The laterals' export gives every record back: the lateral
// still ends at S3 (the pipe is not connected to a structure of another
// network, but stands where it was drawn), no point is made up for it, and
// the export, imported again, gives the same file.
TEST(IsybauFiledFields, ALateralEndingAtAManholeOfTheMainsStillNamesIt)
{
    const std::string support = SupportOption();
    const fs::path dir = RunFolder("isybau_lateral_manhole", {});
    const std::string d = dir.string();
    const fs::path samples = fs::path(VANTOR_SOURCE_DIR) / "samples" / "isybau";
    for (const char* name : {"sewer.K", "sewer.LK"})
        fs::copy_file(samples / name, dir / name);
    const std::string lk = ReadBytes(dir / "sewer.LK");
    const std::string exported = ImportedSavedAndExported(
        dir, ImportK(d, "sewer.K") + ImportLk(d, "sewer.LK"), Export("civ_isybau_exportlk", "Kanal (HA)", d, "out.LK"));
    EXPECT_NE(exported.find("Export ohne Fehler beendet."), std::string::npos) << exported;
    const std::string out = ReadBytes(dir / "out.LK");
    EXPECT_EQ(out.find("HA02AP01"), std::string::npos) << out;
    EXPECT_EQ(SortedLines(out), SortedLines(lk)) << out;
    for (const std::string& line : Lines(out))
        if (line.rfind("AL 1HA02AB01", 0) == 0) {
            EXPECT_EQ(line.substr(18, 28), "HA02AB01      S3            ") << line;
        }

    // Imported again beside the mains, the export comes back byte for byte.
    const auto again = vantor::test::runVantorWithScript(
        "--load civ_isybau" + support,
        ImportK(d, "sewer.K") + ImportLk(d, "out.LK") + Export("civ_isybau_exportlk", "Kanal (HA)", d, "again.LK"),
        dir);
    ASSERT_EQ(again.status, 0) << again.out;
    EXPECT_NE(again.out.find("Export ohne Fehler beendet."), std::string::npos) << again.out;
    EXPECT_EQ(ReadBytes(dir / "again.LK"), out);
    if (!HasFailure())
        fs::remove_all(dir);
}

// The columns of each line that neither the imports read nor the exports
// compute (0-based, inclusive): whatever a file holds there is the file's.
struct FreeColumns {
    const char* begins;
    std::vector<std::pair<size_t, size_t>> ranges;
};
const FreeColumns kFreeColumns[] = {
    {"KS 1", {{14, 23}, {47, 47}, {57, 79}}},
    {"KS 2", {{14, 26}, {38, 38}, {50, 54}, {63, 63}, {66, 79}}},
    {"KS 3", {{14, 46}, {48, 79}}},
    {"KH 1", {{14, 23}, {72, 72}}},
    {"KH 2", {{17, 19}, {24, 79}}},
    {"KH 3", {{14, 79}}},
    {"AP 1", {{18, 38}, {50, 50}, {62, 62}, {71, 79}}},
    {"AP 2", {{20, 79}}},
    {"AL 1", {{71, 73}, {78, 79}}},
    {"AL 2", {{18, 79}}},
};

// The file with every free column of its records filled, each column with a
// character of its own, so that a shifted or dropped one shows.
std::string WithFreeColumnsFilled(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::string line : Lines(text)) {
        line = Padded(line);
        for (const FreeColumns& free : kFreeColumns)
            if (line.rfind(free.begins, 0) == 0)
                for (const auto& [first, last] : free.ranges)
                    for (size_t c = first; c <= last; ++c)
                        line[c] = static_cast<char>('A' + c % 26);
        lines.push_back(line);
    }
    return JoinCrLf(lines);
}

// The sample sewer with every column no field uses filled: imported, saved,
// reopened and exported unchanged, each record comes back byte for byte.
TEST(IsybauFiledFields, ColumnsNoFieldUsesComeBackAsFiled)
{
    const fs::path dir = RunFolder("isybau_free_columns", {});
    const std::string d = dir.string();
    const fs::path samples = fs::path(VANTOR_SOURCE_DIR) / "samples" / "isybau";
    const std::string k = WithFreeColumnsFilled(ReadBytes(samples / "sewer.K")),
                      lk = WithFreeColumnsFilled(ReadBytes(samples / "sewer.LK"));
    std::ofstream(dir / "in.K", std::ios::binary) << k;
    std::ofstream(dir / "in.LK", std::ios::binary) << lk;
    const std::string exported = ImportedSavedAndExported(
        dir, ImportK(d, "in.K") + ImportLk(d, "in.LK"),
        Export("civ_isybau_exportk", "Kanal (MW)", d, "out.K") +
            Export("civ_isybau_exportlk", "Kanal (HA)", d, "out.LK"));
    const std::string said = "Export ohne Fehler beendet.";
    const size_t first = exported.find(said);
    EXPECT_NE(first, std::string::npos) << exported;
    EXPECT_NE(exported.find(said, first + 1), std::string::npos) << exported;
    EXPECT_EQ(ReadBytes(dir / "out.K"), k);
    EXPECT_EQ(SortedLines(ReadBytes(dir / "out.LK")), SortedLines(lk));
    if (!HasFailure())
        fs::remove_all(dir);
}

// Three manholes where two sewer kinds meet: H1 (kind M) from S1 to S2 and
// H2 (kind S) from S2 to S3; S2, filed with two pipes, goes to the network
// of the first pipe in the file that names it.
std::vector<std::string> KindsMeet(double x0, double y0, const char* shapes, bool sewageFirst)
{
    const auto structure = [&](const char* name, double dx, double rim, const std::string& sizes, double sump,
                               const char* pipes) {
        return std::vector<std::string>{
            Record({{0, "KS 1"}, {4, name}, {24, Fixed("%11.3f", x0 + dx)}, {35, Fixed("%11.3f", y0)}, {46, "9"},
                    {48, Fixed("%8.3f", rim)}, {56, "9"}}),
            Record({{0, "KS 2"}, {4, name}, {28, sizes}, {55, Fixed("%8.3f", sump)}, {64, pipes}}),
            Record({{0, "KS 3"}, {4, name}, {47, "9"}})};
    };
    const auto pipe = [](const char* name, const char* from, const char* to, double z1, double z2,
                         const char* kind) {
        return std::vector<std::string>{Record({{0, "KH 1"}, {4, name}, {24, from}, {34, to},
                                                {44, Fixed("%8.3f", z1)}, {52, Fixed("%8.3f", z2)}, {60, "99 0 300 300"},
                                                {73, "  40.00"}}),
                                        Record({{0, "KH 2"}, {4, name}, {14, std::string("1K") + kind}, {20, "B"}}),
                                        Record({{0, "KH 3"}, {4, name}})};
    };
    std::vector<std::string> lines = {Record({{0, "K 0196    Musterstadt"}}), Record({{0, "K   Kanal Nord"}})};
    const bool shaft = std::string(shapes) == "shaft";
    for (const auto& part : {structure("S1", 0.0, 100.5, shaft ? " 1.00 0.00 r 1.00 1.00" : " 1.00 0.00 R 1.00 1.00",
                                       98.0, " 1"),
                             structure("S2", 40.0, 100.3, shaft ? " 1.50 0.00 e 2.00 1.50" : " 1.00 0.00 R 1.00 1.00",
                                       97.8, " 2"),
                             structure("S3", 80.0, 100.1, shaft ? " 1.00 0.00 r 1.00 1.00" : " 1.00 0.00 R 1.00 1.00",
                                       97.6, " 1")})
        lines.insert(lines.end(), part.begin(), part.end());
    const auto mixed = pipe("H1", "S1", "S2", 98.0, 97.8, "M"), sewage = pipe("H2", "S2", "S3", 97.8, 97.6, "S");
    for (const auto& part : sewageFirst ? std::vector{sewage, mixed} : std::vector{mixed, sewage})
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

// Every line an export writes of that file, found in the file by its
// record type, line number and key, comes back byte for byte.
void ExpectLinesAsFiled(const std::string& out, const std::string& filed, const char* what)
{
    const std::vector<std::string> in = Lines(filed);
    for (const std::string& line : Lines(out)) {
        const auto same = std::find_if(in.begin(), in.end(),
                                       [&](const std::string& f) { return f.substr(0, 14) == line.substr(0, 14); });
        ASSERT_NE(same, in.end()) << what << ": " << line;
        EXPECT_EQ(line, *same) << what;
    }
}

// Where two sewer kinds meet, an untouched file comes back: exported per
// network and as "(Alle)" after a save and reopen, every line written is the
// file's (S2's number of pipes, the second size columns, lower-case shape
// letters), the "(Alle)" file is the file itself, and imported again it
// gives the same files. Also where the file names S2 first by its sewage
// pipe, which puts S2 into the sewage network.
TEST(IsybauFiledFields, WhereSewerKindsMeetAnUntouchedFileComesBackAndSettles)
{
    const std::string support = SupportOption();
    const struct {
        const char* what;
        const char* shapes;
        bool sewageFirst;
    } cases[] = {
        {"round manholes", "round", false},
        {"a shaft and lower-case letters", "shaft", false},
        {"the sewage pipe first", "round", true},
    };
    for (const auto& [x0, y0] : kOrigins) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + Fixed(" at %.0f", x0));
            const fs::path dir = RunFolder("isybau_kinds_meet", {});
            const std::string d = dir.string();
            const std::string file = JoinCrLf(KindsMeet(x0, y0, c.shapes, c.sewageFirst));
            std::ofstream(dir / "in.K", std::ios::binary) << file;
            const auto exports = [&](const std::string& suffix) {
                return Export("civ_isybau_exportk", "Kanal (Alle)", d, ("all" + suffix + ".K").c_str()) +
                       Export("civ_isybau_exportk", "Kanal (MW)", d, ("mw" + suffix + ".K").c_str()) +
                       Export("civ_isybau_exportk", "Kanal (SW)", d, ("sw" + suffix + ".K").c_str());
            };
            ImportedSavedAndExported(dir, ImportK(d, "in.K"), exports("1"));
            EXPECT_EQ(ReadBytes(dir / "all1.K"), file);
            for (const char* out : {"mw1.K", "sw1.K"}) {
                ASSERT_TRUE(fs::exists(dir / out)) << out;
                ExpectLinesAsFiled(ReadBytes(dir / out), file, out);
            }

            const auto again = vantor::test::runVantorWithScript("--load civ_isybau" + support,
                                                                 ImportK(d, "all1.K") + exports("2"), dir);
            ASSERT_EQ(again.status, 0) << again.out;
            for (const char* name : {"all", "mw", "sw"})
                EXPECT_EQ(ReadBytes(dir / (std::string(name) + "2.K")), ReadBytes(dir / (std::string(name) + "1.K")))
                    << name;
            if (!HasFailure())
                fs::remove_all(dir);
        }
    }
}

// The sample sewer with its numbers written with fewer decimals than the
// export writes ("   98.90", "  3446015.0"), which read to the values
// drawn: imported, saved, reopened and exported unchanged, each record
// comes back as filed, in K and in LK.
TEST(IsybauFiledFields, NumbersWithOtherDecimalsComeBackAsFiled)
{
    const struct {
        const char* begins;
        size_t first, width;
        const char* format;
    } fields[] = {{"KS 1", 24, 11, "%11.1f"}, {"KS 1", 35, 11, "%11.1f"}, {"KS 1", 48, 8, "%8.2f"},
                  {"KS 2", 55, 8, "%8.2f"},   {"KH 1", 44, 8, "%8.2f"},   {"KH 1", 52, 8, "%8.2f"},
                  {"AP 1", 39, 11, "%11.2f"}, {"AP 1", 51, 11, "%11.2f"}, {"AL 1", 46, 8, "%8.2f"},
                  {"AL 1", 54, 8, "%8.2f"}};
    const auto rewritten = [&](const std::string& text) {
        std::vector<std::string> lines;
        for (std::string line : Lines(text)) {
            for (const auto& f : fields)
                if (line.rfind(f.begins, 0) == 0 && line.substr(f.first, f.width).find_first_not_of(' ') !=
                                                        std::string::npos)
                    line.replace(f.first, f.width, Fixed(f.format, std::stod(line.substr(f.first, f.width))));
            lines.push_back(line);
        }
        return JoinCrLf(lines);
    };
    const fs::path dir = RunFolder("isybau_decimals", {});
    const std::string d = dir.string();
    const fs::path samples = fs::path(VANTOR_SOURCE_DIR) / "samples" / "isybau";
    const std::string k = rewritten(ReadBytes(samples / "sewer.K")), lk = rewritten(ReadBytes(samples / "sewer.LK"));
    ASSERT_NE(k.find("    98.00"), std::string::npos) << k;
    std::ofstream(dir / "in.K", std::ios::binary) << k;
    std::ofstream(dir / "in.LK", std::ios::binary) << lk;
    ImportedSavedAndExported(dir, ImportK(d, "in.K") + ImportLk(d, "in.LK"),
                             Export("civ_isybau_exportk", "Kanal (MW)", d, "out.K") +
                                 Export("civ_isybau_exportlk", "Kanal (HA)", d, "out.LK"));
    EXPECT_EQ(ReadBytes(dir / "out.K"), k);
    EXPECT_EQ(SortedLines(ReadBytes(dir / "out.LK")), SortedLines(lk));
    if (!HasFailure())
        fs::remove_all(dir);
}

// A connection point that no lateral names has no pipe to keep it: the
// import names it by line and key and does not end "ohne Fehler".
TEST(IsybauFiledFields, AConnectionPointNoLateralNamesIsNamedInTheLog)
{
    const fs::path dir = RunFolder("isybau_lone_point", {});
    const std::string d = dir.string();
    const std::string lone = JoinCrLf({Record({{0, "AP 1"}, {4, "LOSE1"}, {39, Fixed("%11.3f", 3445030.0)},
                                               {51, Fixed("%11.3f", 5541020.0)}}),
                                       Record({{0, "AP 2"}, {4, "LOSE1"}, {18, "AP"}})});
    std::ofstream(dir / "in.LK", std::ios::binary) << lone + HouseConnections(3445000.0, 5541000.0);
    const auto r = vantor::test::runVantorWithScript("--load civ_isybau" + SupportOption(), ImportLk(d, "in.LK"), dir);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string named = "Zeile 1: Anschlusspunkt LOSE1 wird von keiner Leitung genannt; nicht \xC3\xBC" "bernommen.";
    EXPECT_NE(r.out.find(named), std::string::npos) << r.out;
    EXPECT_NE(ReadBytes(dir / "in.LK.log").find("Anschlusspunkt LOSE1 wird von keiner Leitung genannt"),
              std::string::npos);
    EXPECT_NE(r.out.find("Import beendet; nicht alle Objekte"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Anschlussleitungen werden importiert: 2/2"), std::string::npos) << r.out;
    if (!HasFailure())
        fs::remove_all(dir);
}

}  // namespace
