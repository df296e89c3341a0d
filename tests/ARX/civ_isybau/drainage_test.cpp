// A small drainage job as a user types and runs it: a K, LK and H file of a
// network at national-grid coordinates (five profile kinds, a branch, two
// laterals, three inspections), imported, listed, drawn and exported.

#include "isy_k.h"

#include "isybau_files.h"
#include "run_vantor.h"
#include "test_output.h"

#include "acad/hostsession.h"
#include "civil/pipe_networks_drawing.h"
#include "win/codepage.h"

#include <gtest/gtest.h>

#include <map>

#include <unistd.h>

using namespace isybau_test;

namespace {

// The lines of the records of a type, by their first 14 columns.
std::map<std::string, std::string> RecordLines(const std::string& text, const char* type)
{
    std::map<std::string, std::string> lines;
    for (const std::string& line : Lines(text))
        if (line.rfind(type, 0) == 0)
            lines[line.substr(0, 14)] = Padded(line);
    return lines;
}

// Each typed record's columns [first, last] come back unchanged.
void ExpectColumnsKept(const std::string& typed, const std::string& out, const char* type, size_t first, size_t last)
{
    const auto written = RecordLines(out, type);
    for (const auto& [key, line] : RecordLines(typed, type)) {
        const auto found = written.find(key);
        ASSERT_NE(found, written.end()) << line;
        EXPECT_EQ(found->second.substr(first, last - first + 1), line.substr(first, last - first + 1))
            << line << "\n" << found->second;
    }
}

TEST(Drainage, TypedNetworkImportedListedDrawnAndExportedWithItsInvertsAndHeader)
{
    const fs::path dir = RunFolder("drainage", {"drainage.K", "drainage.LK", "drainage.H"});
    const std::string d = dir.string();
    const std::string picture = vantor::test::outputPath("drainage_network.png");
    const std::string script =
        "civ_isybau_importk\n"
        "[file " + d + "/drainage.K]\n"
        "[dialog 221]\nclick 202\nset 204 \"Kanal (MW)\"\nclick 1\n"
        "civ_isybau_importlk\n"
        "[file " + d + "/drainage.LK]\n"
        "[dialog 202]\nclick 202\nset 208 \"Kanal (HA)\"\nset 218 Anschluss\nset 219 1\nclick 1\n"
        "civ_isybau_importh\n"
        "[file " + d + "/drainage.H]\n"
        "[dialog 222]\nclick 202\nset 218 Inspektion\nset 219 1\ncheck 220 1\nclick 1\n"
        "civ_isybau_exportk\n"
        "[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 " + d + "/out.K\nclick 1\n"
        "civ_isybau_exportlk\n"
        "[dialog 200]\nselect 204 \"Kanal (Alle)\"\nset 201 " + d + "/out.LK\nclick 1\n"
        "LIST\n"
        "DISPLAYIMAGE " + picture + "\n";
    const auto r = vantor::test::runVantorWithScript("--load civ_isybau" + SupportOption(), script, dir);
    ASSERT_EQ(r.status, 0) << r.out;

    // Every pipe lies at the file's inverts, whichever part stands in for
    // its profile (mouth, rectangle and double-walled circle as circles).
    EXPECT_NE(r.out.find("Haltungen werden importiert: 5/5"), std::string::npos) << r.out;
    for (const char* listed : {"Name = _H01  Inner width = 0.300  Inner height = 0.300  Inverts = 99.500 to 99.300",
                               "Name = _H02  Inner width = 0.600  Inner height = 0.900  Inverts = 99.200 to 98.900",
                               "Name = _H03  Inner width = 1.200  Inner height = 1.200  Inverts = 98.800 to 98.500",
                               "Name = _H04  Inner width = 1.000  Inner height = 1.000  Inverts = 99.300 to 99.000",
                               "Name = _H05  Inner width = 0.250  Inner height = 0.250  Inverts = 98.400 to 98.100",
                               "Name = HA01AB01  Inner width = 0.160  Inner height = 0.160  Inverts = 100.600 to 99.500",
                               "Name = S03  Inner width = 1.000  Inner length = 1.000  Position = 3512080.000,5403010.000  "
                               "Rim = 102.100  Sump = 98.800"})
        EXPECT_NE(r.out.find(listed), std::string::npos) << listed << "\n" << r.out;
    EXPECT_EQ(r.out.find("Untersuchung Zeile"), std::string::npos) << r.out;

    // Compared column by column: header, positions and rims, inverts.
    const std::string typedK = ReadBytes(Fixture("drainage.K")), outK = ReadBytes(dir / "out.K");
    const std::vector<std::string> typedLines = Lines(typedK), outLines = Lines(outK);
    ASSERT_GE(outLines.size(), 2u) << outK;
    EXPECT_EQ(outLines[0], typedLines[0]);
    EXPECT_EQ(outLines[1], typedLines[1]);
    ExpectColumnsKept(typedK, outK, "KS 1", 24, 56);
    ExpectColumnsKept(typedK, outK, "KH 1", 24, 59);
    const std::string typedLk = ReadBytes(Fixture("drainage.LK")), outLk = ReadBytes(dir / "out.LK");
    ExpectColumnsKept(typedLk, outLk, "AL 1", 46, 61);
    // An LK file holds house connections: the group's main pipes are left
    // out, each named, and the export does not end "ohne Fehler".
    const auto laterals = RecordLines(outLk, "AL 1");
    EXPECT_EQ(laterals.size(), 2u) << outLk;
    for (const auto& [key, line] : laterals)
        EXPECT_EQ(key.substr(0, 6), "AL 1HA") << line;
    for (const char* main : {"01", "02", "03", "04", "05"})
        EXPECT_NE(r.out.find(std::string("Leitung _H") + main + ": Haltung H" + main + " des Kanalnetzes (K-Datei)"),
                  std::string::npos)
            << main << "\n" << r.out;
    const size_t lkExport = r.out.find("civ_isybau_exportlk");
    ASSERT_NE(lkExport, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Export ohne Fehler beendet.", lkExport), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(picture));
    fs::remove_all(dir);
}

class DrainageFile : public ExchangeDrawing {
protected:
    // Imports text as a K file; the log's text in log.
    int import(const std::string& text, std::string& log)
    {
        const fs::path path = file("drainage.K", text);
        isybau::IsyK k;
        k.mixedWaterNetwork = L"Mischwasser";
        k.rainWaterNetwork = L"Regenwasser";
        k.sewageNetwork = L"Schmutzwasser";
        const int handled = k.RunIsybauImport(path.wstring().c_str());
        log = ReadBytes(folder_ / "drainage.K.log");
        return handled;
    }

    std::vector<std::wstring> structureNames()
    {
        std::vector<std::wstring> names;
        for (AcDbObjectId network : vantor::civil::pipeNetworksOf(db()))
            for (AcDbObjectId id : vantor::civil::structuresOf(network)) {
                AeccDbStructure* structure = nullptr;
                if (acdbOpenObject(structure, id, AcDb::kForRead) == Acad::eOk) {
                    names.push_back(structure->name());
                    structure->close();
                }
            }
        return names;
    }
};

// However an editor saved the typed file, its records are read whole: line
// ends of CR LF, LF or CR, and UTF-8 with an umlaut in a key (said in the
// log, where the bytes taken one by one would shift every later column).
TEST_F(DrainageFile, EveryLineEndAndUtf8AreReadWhole)
{
    std::string typed = ReadBytes(Fixture("drainage.K"));
    for (size_t at; (at = typed.find("S05       ")) != std::string::npos;)
        typed.replace(at, 10, "S\xdc" "D5      ");
    std::string lf, cr;
    for (char c : typed)
        if (c != '\r') {
            lf += c;
            cr += c == '\n' ? '\r' : c;
        }
    std::string utf8 = vantor::win::WideToUtf8(vantor::win::AnsiToWide(typed));
    const struct {
        const char* name;
        std::string text;
        bool utf8;
    } cases[] = {{"CR LF", typed, false}, {"LF", lf, false}, {"CR", cr, false},
                 {"UTF-8", utf8, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vantor::host::newDrawing();
        std::string log;
        EXPECT_EQ(import(c.text, log), 11);
        EXPECT_EQ(log.find("keine Zahl"), std::string::npos) << log;
        EXPECT_EQ(log.find("nicht Windows-1252") != std::string::npos, c.utf8) << log;
        const std::vector<std::wstring> names = structureNames();
        EXPECT_NE(std::find(names.begin(), names.end(), L"S\u00dcD5"), names.end());
    }
}

// A second record of a key the file already holds is named with both lines,
// left out, and the import does not say it ended without errors.
TEST_F(DrainageFile, ARepeatedKeyIsNamedAndCounted)
{
    const std::string typed = ReadBytes(Fixture("drainage.K"));
    const std::string again = Record({{0, "KS 1"}, {4, "S03"}, {24, "3512300.000"}, {35, "5403300.000"}, {46, "9"},
                                      {48, " 102.000"}, {56, "9"}}) +
                              "\r\n";
    vantor::host::clearTranscript();
    std::string log;
    EXPECT_EQ(import(typed + again, log), 11);
    EXPECT_NE(log.find("Zeile 36: Schl\xfcssel S03 schon in Zeile 9 vergeben; der Satz wird nicht importiert."),
              std::string::npos)
        << log;
    const std::wstring transcript = vantor::host::transcript();
    EXPECT_NE(transcript.find(GetMsg(1021).GetString()), std::wstring::npos);
    EXPECT_EQ(transcript.find(GetMsg(1020).GetString()), std::wstring::npos);
}

}  // namespace
