// Every writer of the system under the faults a user meets: a full file
// system, a read-only folder, a folder where the file should be and a folder
// that is missing. The old file stays as it was, no partial file is left
// beside it, the failure is reported and, where the writer speaks, its
// message names the file and the system's reason. Nothing is left in the
// temporary folder either.
#include "acad/dbdatabase.h"
#include "fault_injection.h"
#include "test_output.h"
#include "win/profile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

const char* const kOld = "the old contents, kept whole\n";

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::wstring wideOf(const fs::path& path) {
  const std::string s = path.string();
  return std::wstring(s.begin(), s.end());
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

// vantor with these arguments, in place of the child, with temp as its
// temporary folder.
int runVantor(std::vector<std::string> args, const fs::path& temp) {
  ::setenv("TMP", temp.c_str(), 1);
  ::setenv("TEMP", temp.c_str(), 1);
  args.insert(args.begin(), std::string(VANTOR_BINARY_DIR) + "/bin/vantor");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  return 127;
}

// An alignment made as users make it, so that every file written is well beyond
// the size limit.
const std::string kAlignment = "CIVALIGN\nAchse 1\n\n2500000,5600000\n0\n\nL 100, A 200 50, L 30\n";

// A road on the terrain of the sample, with sample lines, for the plug-ins'
// writers.
const std::string kRoad = "CIVALIGN\nAchse 1\nNord\n3445900,5541000\n0\n\nL 100, A 200 50, L 30\n"
                          "CIVSURFACE\nGelaende\n" VANTOR_SOURCE_DIR "/samples/vantor/terrain.txt\n"
                          "CIVSAMPLELINES\nAchse 1\nQuerprofile\n0+050 0+100 0+150\n15\n15\n";

// The prism volumes of the terrain above a plane: two temporary surfaces are
// built through work files in the temporary folder.
const std::string kPrism = "ARXLOAD CIV_REB\nCIV_VOLUMES1\n[dialog 214]\nset 201 TARGET\nselect 209 Gelaende\n"
                           "set 215 90\nclick 1\nOVERWRITE";

// The sewer of the sample imported from SEWER (a copy in a folder of its own).
const std::string kSewer = "ARXLOAD civ_isybau\nciv_isybau_importk\n[file SEWER]\n[dialog 221]\nclick 202\n"
                           "set 204 \"Kanal (MW)\"\nclick 1\n";
// Its house connections from LATERALS (a copy beside SEWER).
const std::string kLaterals = "civ_isybau_importlk\n[file LATERALS]\n[dialog 202]\nclick 202\n"
                              "set 208 \"Kanal (HA)\"\nclick 1\n";

struct Writer {
  const char* name;
  const char* file;
  // vantor's script: TARGET stands for the file, OVERWRITE for the answer
  // to the question whether to replace it, where there is something to replace.
  std::string script;
  std::vector<std::string> args;                    // vantor's options before the script
  std::function<int(const fs::path& target)> call;  // else: a writer called in the child
  bool speaks;                                      // prints a message of its own
  bool endsScript = true;                           // the failure ends vantor's run with status 1
};

// What the system says for each fault.
const char* reasonOf(int fault) {
  switch (fault) {
    case 0: return "File too large";
    case 1: return "Permission denied";
    case 2: return "it is a folder";
    default: return "No such file or directory";
  }
}

// A profile on an alignment of a drawing of its own, for the grade-line
// export.
const std::string kProfile = "CIVALIGN\nAchse\n\n2500100,5600200\n0\n0\nL 120, S 0 400 60, A 400 80, S 400 0 60, L 150\n"
                             "CIVPROFILE #1D\nGradiente\n0,310\n150,316,120\n330,309,160\n470,312\n\n";

const std::vector<Writer>& AllWriters() {
  static const std::vector<Writer> writers = {
      {"save option", "drawing.dxf", kAlignment, {"--save", "TARGET"}, nullptr, true},
      {"SAVEAS", "drawing.dxf", kAlignment + "SAVEAS TARGET\n", {}, nullptr, true},
      {"svg picture", "picture.svg", kAlignment + "DISPLAYIMAGE TARGET\n", {}, nullptr, true},
      {"png picture", "picture.png", kAlignment + "DISPLAYIMAGE TARGET\n", {}, nullptr, true},
      {"settings", "settings.ini", "", {},
       [](const fs::path& target) {
         const std::wstring value(400, L'x');
         return WritePrivateProfileStringW(L"Achse", L"Name", value.c_str(), wideOf(target).c_str()) ? 0 : 1;
       },
       false},
      {"drawing log", "reading.log", "", {},
       [](const fs::path& target) {
         const fs::path bad = target.parent_path().parent_path() / "damaged.dxf";
         AcDbDatabase db(false);
         // The log is best effort: the read fails, the log keeps its old text.
         db.dxfIn(wideOf(bad).c_str(), wideOf(target).c_str());
         return 1;
       },
       false},
      {"KA40 export", "axis.040",
       kRoad + "ARXLOAD CIV_REB\nCIV_REB040EXPORT\n[dialog 205]\nset 201 TARGET\nselect 224 Achse 1\nclick 1\nOVERWRITE",
       {},
       nullptr, true},
      {"prism report", "prisms.txt", kRoad + kPrism, {}, nullptr, true},
      {"combined REB surface export", "surface.reb",
       kRoad + "ARXLOAD CIV_REB\nCIV_REB058EXPORT\n[dialog 213]\nselect 209 Gelaende\nset 214 TARGET\nclick 1\nOVERWRITE",
       {}, nullptr, true},
      {"ISYBAU export", "sewer.K",
       kRoad + kSewer + "civ_isybau_exportk\n[dialog 200]\nselect 204 \"Kanal (MW)\"\nset 201 TARGET\nclick 1\n", {},
       nullptr, true},
      {"design-standard report", "check.txt",
       kRoad + "ARXLOAD civ_lanes\nC3D_CHECKSTANDARD\n[dialog 250]\nselect 261 Nord\nselect 263 Achse 1\n"
               "select 217 A II\nselect 219 80\ncheck 241 1\nclick 1\n[dialog 249]\nclick 225\nclick 1\n"
               "[file TARGET]\n",
       {}, nullptr, true},
      // The export says so on the command line and the script goes on.
      {"DA66 export", "sections.d66",
       kRoad + "ARXLOAD CIV_REB66\nCIV_REB066EXPORT\n[dialog 107]\nset 101 TARGET\nselect 103 Nord\n"
               "select 105 Achse 1\nselect 106 Querprofile\nselect 111 Gelaende\nclick 100\nclick 1\n"
               "[dialog 109]\nset 101 1\nclick 1\n",
       {}, nullptr, true, false},
      {"DA50 export", "axis.050",
       kRoad + "ARXLOAD CIV_REB\nCIV_REB050EXPORT\n[dialog 205]\nset 201 TARGET\nselect 224 Achse 1\nclick 1\nOVERWRITE",
       {}, nullptr, true},
      {"KA21 export", "grade.021",
       kProfile + "ARXLOAD CIV_REB\nCIV_REB021EXPORT\n[dialog 207]\nset 201 TARGET\nselect 212 Gradiente\nclick 1\nOVERWRITE",
       {}, nullptr, true},
      {"ISYBAU LK export", "sewer.LK",
       kRoad + kSewer + kLaterals +
           "civ_isybau_exportlk\n[dialog 200]\nselect 204 \"Kanal (HA)\"\nset 201 TARGET\nclick 1\n",
       {},
       nullptr, true},
  };
  return writers;
}

TEST(PlatformWriters, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const std::vector<Writer>& writers = AllWriters();
  const fs::path root = outputDir() / "writer_faults";
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream(root / "damaged.dxf", std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
  for (int fault = 0; fault < 4; ++fault)
    for (const Writer& w : writers) {
      if (fault >= 2 && !w.speaks) continue;
      const char* const faultNames[] = {"full", "readonly", "folder", "missing"};
      const std::string label = std::string(w.name) + ", " + faultNames[fault];
      SCOPED_TRACE(label);
      const fs::path folder = root / (std::string(w.name) + "-" + faultNames[fault]);
      const fs::path temp = root / (std::string(w.name) + "-" + faultNames[fault] + "-temp");
      const fs::path sewer = root / (std::string(w.name) + "-" + faultNames[fault] + "-sewer");
      for (const fs::path& f : {folder, temp, sewer}) fs::create_directories(f);
      for (const char* file : {"sewer.K", "sewer.LK"})
        fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "samples/isybau" / file, sewer / file);
      const fs::path target = fault == 3 ? folder / "missing" / w.file : folder / w.file;
      if (fault == 2)
        fs::create_directories(target);
      else if (fault < 2)
        std::ofstream(target, std::ios::binary) << kOld;
      auto replaced = [&](std::string text) {
        for (size_t at; (at = text.find("TARGET")) != std::string::npos;) text.replace(at, 6, target.string());
        for (size_t at; (at = text.find("SEWER")) != std::string::npos;) text.replace(at, 5, (sewer / "sewer.K").string());
        for (size_t at; (at = text.find("LATERALS")) != std::string::npos;)
          text.replace(at, 8, (sewer / "sewer.LK").string());
        // Only a file there is offered for overwriting: a folder is no file to replace.
        const std::string overwrite = fault >= 2 ? "" : "[message ok]\n";
        for (size_t at; (at = text.find("OVERWRITE")) != std::string::npos;) text.replace(at, 9, overwrite);
        return text;
      };
      const fs::path script = root / (folder.filename().string() + ".scr");
      std::ofstream(script, std::ios::binary) << replaced(w.script);
      std::vector<std::string> args;
      for (const auto& a : w.args) args.push_back(replaced(a));
      args.push_back(script.string());
      const auto work = [&] { return w.call ? w.call(target) : runVantor(args, temp); };
      const Fault kinds[] = {Fault::kFileSizeLimit, Fault::kReadOnlyFolder, Fault::kInThePath, Fault::kInThePath};
      const FaultOutcome r = runUnderFault(kinds[fault], folder, work);
      if (w.endsScript)
        EXPECT_NE(r.status, 0) << r.out;
      if (fault < 2) EXPECT_EQ(bytesOf(target), kOld);
      if (w.speaks) {
        // Under a full disk the prism's work files are the first to fail.
        const bool named = r.out.find(target.string()) != std::string::npos ||
                           (fault == 0 && r.out.find(temp.string()) != std::string::npos);
        EXPECT_TRUE(named) << r.out;
        EXPECT_NE(r.out.find(reasonOf(fault)), std::string::npos) << r.out;
      }
      // A failed export leaves no log beside its file either.
      std::vector<std::string> left;
      for (const auto& name : namesIn(folder))
        if (folder / name != target) left.push_back(name);
      EXPECT_TRUE(left.empty()) << left.front();
      EXPECT_TRUE(namesIn(temp).empty()) << namesIn(temp).front();
    }
}

// A file the user named keeps its link, a dangling one too: the link stays
// and the file it names is made and holds the export.
TEST(PlatformWriters, AnExportOntoADanglingLinkKeepsTheLinkAndWritesItsTarget) {
  const fs::path root = outputDir() / "writer_links";
  fs::remove_all(root);
  for (const Writer& w : AllWriters()) {
    if (w.call) continue;
    SCOPED_TRACE(w.name);
    const fs::path folder = root / w.name, temp = root / (std::string(w.name) + "-temp");
    const fs::path sewer = root / (std::string(w.name) + "-sewer");
    for (const fs::path& f : {folder / "share", temp, sewer}) fs::create_directories(f);
    for (const char* file : {"sewer.K", "sewer.LK"})
      fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "samples/isybau" / file, sewer / file);
    const fs::path target = folder / w.file, linked = folder / "share" / w.file;
    fs::create_symlink(fs::path("share") / w.file, target);
    auto replaced = [&](std::string text) {
      for (size_t at; (at = text.find("TARGET")) != std::string::npos;) text.replace(at, 6, target.string());
      for (size_t at; (at = text.find("SEWER")) != std::string::npos;) text.replace(at, 5, (sewer / "sewer.K").string());
      for (size_t at; (at = text.find("LATERALS")) != std::string::npos;)
        text.replace(at, 8, (sewer / "sewer.LK").string());
      for (size_t at; (at = text.find("OVERWRITE")) != std::string::npos;) text.replace(at, 9, "");
      return text;
    };
    const fs::path script = root / (std::string(w.name) + ".scr");
    std::ofstream(script, std::ios::binary) << replaced(w.script);
    std::vector<std::string> args;
    for (const auto& a : w.args) args.push_back(replaced(a));
    args.push_back(script.string());
    const FaultOutcome r = runUnderFault(Fault::kInThePath, folder, [&] { return runVantor(args, temp); });
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(target)) << r.out;
    ASSERT_TRUE(fs::is_regular_file(linked)) << r.out;
    EXPECT_GT(fs::file_size(linked), 0u);
  }
}

// A prism run builds its two temporary surfaces through work files and
// removes the files with the surfaces; a file of the same name that was
// there before is not its own and stays.
TEST(PlatformWriters, APrismRunLeavesTheTemporaryFolderAsItFoundIt) {
  const fs::path root = outputDir() / "prism_temp";
  fs::remove_all(root);
  const fs::path temp = root / "temp";
  fs::create_directories(temp);
  std::ofstream(temp / "tinsurface.xml.xml", std::ios::binary) << kOld;
  std::string script = kRoad + kPrism;
  const fs::path report = root / "prisms.txt";
  script.replace(script.find("TARGET"), 6, report.string());
  script.replace(script.find("OVERWRITE"), 9, "");
  std::ofstream(root / "prism.scr", std::ios::binary) << script;
  const FaultOutcome r = runUnderFault(Fault::kInThePath, root, [&] { return runVantor({(root / "prism.scr").string()}, temp); });
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_GT(fs::file_size(report), 0u);
  EXPECT_EQ(namesIn(temp), std::vector<std::string>{"tinsurface.xml.xml"});
  EXPECT_EQ(bytesOf(temp / "tinsurface.xml.xml"), kOld);
}

// An import whose log cannot be written says so with the log's path and the
// reason; an older log stays whole and is named as an earlier run's, so it
// never passes for this run's.
TEST(PlatformWriters, AnImportLogThatCannotBeWrittenIsReportedAndNoOlderLogPassesForIt) {
  struct Case {
    const char* name;
    Fault fault;
    bool logIsFolder;
    bool logReadOnly;
    const char* reason;
    const char* olderLog;  // what is left at the log's path: "gone", "empty", "folder" or "older"
  };
  const Case cases[] = {
      {"full disk", Fault::kFileSizeLimit, false, false, "File too large", "older"},
      {"read-only folder", Fault::kReadOnlyFolder, false, false, "Permission denied", "older"},
      {"read-only folder and log", Fault::kReadOnlyFolder, false, true, "Permission denied", "older"},
      {"a folder in its place", Fault::kInThePath, true, false, "it is a folder", "folder"},
  };
  const fs::path root = outputDir() / "import_log";
  fs::remove_all(root);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = root / c.name;
    fs::create_directories(folder);
    const fs::path sewer = folder / "sewer.K", log = folder / "sewer.K.log";
    fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "samples/isybau/sewer.K", sewer);
    if (c.logIsFolder) {
      fs::create_directories(log);
    } else {
      std::ofstream(log, std::ios::binary) << kOld;
      if (c.logReadOnly) fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    std::string script = kRoad + kSewer;
    script.replace(script.find("SEWER"), 5, sewer.string());
    const fs::path scriptFile = root / (std::string(c.name) + ".scr");
    std::ofstream(scriptFile, std::ios::binary) << script;
    const fs::path temp = root / (std::string(c.name) + "-temp");
    fs::create_directories(temp);
    const FaultOutcome r = runUnderFault(c.fault, folder, [&] { return runVantor({scriptFile.string()}, temp); });
    const std::string said = "Das Protokoll " + log.string() + " konnte nicht geschrieben werden (" + c.reason + ").";
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    const bool named = r.out.find("Das vorige Protokoll " + log.string() + " ist noch da") != std::string::npos;
    EXPECT_EQ(named, std::string(c.olderLog) == "older") << r.out;
    const std::string left = !fs::exists(log)           ? "gone"
                             : fs::is_directory(log)     ? "folder"
                             : fs::file_size(log) == 0u ? "empty"
                                                         : "older";
    EXPECT_EQ(left, c.olderLog);
    EXPECT_EQ(namesIn(folder).size(), left == "gone" ? 1u : 2u);
  }
}

}  // namespace
