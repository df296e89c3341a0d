// Files the three imports cannot take, run from a vantor script as a user
// would pick them: each is named with its reason, the script goes on
// (status 0), nothing is built and nothing ends "without errors". A log
// stands beside every file that was opened, never beside a name that is no
// file.

#include "isy_type.h"

#include "isybau_files.h"
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

using namespace isybau_test;

namespace {

// The browse button (answered by a readable file) enables OK; the name
// is then typed over, as a user may.
struct Command {
    const char* name;
    const char* dialog;
};

const Command kCommands[] = {
    {"civ_isybau_importk", "[dialog 221]\nclick 202\nset 201 FILE\nset 204 \"Kanal (MW)\"\nclick 1\n"},
    {"civ_isybau_importlk", "[dialog 202]\nclick 202\nset 201 FILE\nset 208 \"Kanal (HA)\"\nclick 1\n"},
    {"civ_isybau_importh", "[dialog 222]\nclick 202\nset 201 FILE\nclick 1\n"},
};

struct Input {
    const char* name;
    const char* file;      // in the run's folder
    std::string bytes;     // written unless missing or folder
    bool missing;
    bool folder;
    const char* reason;    // what the transcript says
    bool log;              // a log beside the file
};

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(UnreadableFiles, EachImportNamesTheReasonAndNeverSaysItEndedWithoutErrors)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 37 + 11) % 256);
    const std::string longLine = "KS 1S01" + std::string(20u << 20, 'x') + "\r\n";
    const Input inputs[] = {
        {"missing", "fehlt.K", "", true, false, "kann nicht gelesen werden (No such file or directory)", false},
        {"folder", "ordner.K", "", false, true, "kann nicht gelesen werden (Is a directory)", false},
        {"empty", "leer.K", "", false, false, "enth\xC3\xA4lt keine S\xC3\xA4tze des Typs", true},
        {"binary", "binaer.K", binary, false, false, "ist keine Textdatei (Nullbyte in Zeile 3, an Stelle 145)", true},
        {"NUL-filled", "null.K", std::string(4096, '\0'), false, false, "ist keine Textdatei (Nullbyte in Zeile 1, an Stelle 0)",
         true},
        {"UTF-16", "utf16.K", std::string("\xFF\xFEK\0S\0 \0" "1\0", 10), false, false,
         "ist keine Textdatei (Nullbyte in Zeile 1, an Stelle 3)", true},
        {"a text of another kind", "anders.K", "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nEOF\r\n", false, false,
         "enth\xC3\xA4lt keine S\xC3\xA4tze des Typs", true},
        {"a 20 MB line", "lang.K", longLine, false, false, "Zeile 1 ist l\xC3\xA4nger als 1021 Zeichen", true},
    };
    const fs::path dir = RunFolder("isybau_unreadable", {});
    std::ofstream(dir / "picked.K") << "K 0196\r\n";
    const std::string support = SupportOption();
    for (const Command& command : kCommands) {
        for (const Input& input : inputs) {
            SCOPED_TRACE(std::string(command.name) + ", " + input.name);
            const fs::path path = dir / input.file;
            fs::remove_all(path);
            fs::remove_all(dir / (std::string(input.file) + ".log"));
            if (input.folder)
                fs::create_directories(path);
            else if (!input.missing)
                std::ofstream(path, std::ios::binary) << input.bytes;
            const std::string script = std::string(command.name) + "\n[file " + (dir / "picked.K").string() + "]\n" +
                                       Replace(command.dialog, "FILE", path.string()) + "LIST\n";
            const auto r = vantor::test::runVantorWithScript("--load civ_isybau" + support, script, dir);
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find(input.reason), std::string::npos) << r.out;
            EXPECT_NE(r.out.find(path.string()), std::string::npos) << "names the file";
            EXPECT_EQ(r.out.find("ohne Fehler"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("Handle = "), std::string::npos) << "nothing built" << r.out;
            EXPECT_EQ(fs::exists(dir / (std::string(input.file) + ".log")), input.log);
            if (input.log) {
                const std::string log = ReadBytes(dir / (std::string(input.file) + ".log"));
                EXPECT_NE(log.find(Replace(input.reason, "\xC3\xA4", "\xE4")), std::string::npos) << log;
            }
        }
    }
    fs::remove_all(dir);
}

// A K file cut in the middle of a number (a copy broken off): the record
// the file ends in is named by its line and left out, with the records
// never reached the import ends with errors.
TEST(UnreadableFiles, AKFileCutMidRecordNamesWhatItLeftOut)
{
    const fs::path dir = RunFolder("isybau_cut", {"drainage.K"});
    std::string text = ReadBytes(dir / "drainage.K");
    const size_t firstPipe = text.find("\nKH 1");
    ASSERT_NE(firstPipe, std::string::npos);
    const int cutLine = static_cast<int>(std::count(text.begin(), text.begin() + firstPipe + 1, '\n')) + 1;
    // In the start invert "  99.500", after its point.
    text.resize(firstPipe + 1 + 49);
    std::ofstream(dir / "cut.K", std::ios::binary) << text;
    const std::string script = "civ_isybau_importk\n[file " + (dir / "drainage.K").string() + "]\n" +
                               Replace(kCommands[0].dialog, "FILE", (dir / "cut.K").string());
    const auto r = vantor::test::runVantorWithScript("--load civ_isybau" + SupportOption(), script, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("ohne Fehler"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nicht alle Objekte wurden \xC3\xBC" "bernommen"), std::string::npos) << r.out;
    const std::string said = "Zeile " + std::to_string(cutLine) + ", Spalten 45-52: die Zeile endet mitten in der Zahl";
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    EXPECT_NE(ReadBytes(dir / "cut.K.log").find(said), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A message file that holds none of the texts: each count still stands
// apart from its placeholder label and the closing text on a line of its own.
TEST(UnreadableFiles, ACorruptMessageFileKeepsEachMessageApart)
{
    const fs::path dir = RunFolder("isybau_corrupt_messages", {"sewer.K"});
    fs::create_directories(dir / "support");
    std::ofstream(dir / "support" / "civ_isybau.txt", std::ios::binary) << std::string("\x1f\x8b\x08\0garbage", 11);
    const std::string script = "civ_isybau_importk\n[file " + (dir / "sewer.K").string() + "]\n" +
                               Replace(kCommands[0].dialog, "FILE", (dir / "sewer.K").string());
    const auto r = vantor::test::runVantorWithScript(
        "--load civ_isybau --support " + (dir / "support").string() + SupportOption(), script, dir);
    EXPECT_NE(r.out.find("*1012* 3/3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n*1020*"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
