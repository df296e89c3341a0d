// Every writer of the platform under a full file system and a read-only
// folder: the old file stays as it was, no partial file is left beside it,
// the failure is reported and, where the writer speaks, its message names
// the file.
#include "acad/dbdatabase.h"
#include "fault_injection.h"
#include "test_output.h"
#include "win/profile.h"

#include <gtest/gtest.h>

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

// vantor with these arguments, in place of the child.
int runVantor(std::vector<std::string> args) {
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

struct Writer {
  const char* name;
  const char* file;
  std::string script;                               // vantor's script (TARGET stands for the file)
  std::vector<std::string> args;                    // vantor's options before the script
  std::function<int(const fs::path& target)> call;  // else: a writer called in the child
  bool speaks;                                          // prints a message of its own
};

TEST(PlatformWriters, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  const Writer writers[] = {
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
  };
  const fs::path root = outputDir() / "writer_faults";
  fs::create_directories(root);
  std::ofstream(root / "damaged.dxf", std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\nnot a number\n";
  for (Fault fault : {Fault::kFileSizeLimit, Fault::kReadOnlyFolder})
    for (const Writer& w : writers) {
      const std::string label = std::string(w.name) + (fault == Fault::kFileSizeLimit ? ", full disk" : ", read-only folder");
      SCOPED_TRACE(label);
      const fs::path folder = root / (std::string(w.name) + (fault == Fault::kFileSizeLimit ? "-full" : "-readonly"));
      fs::remove_all(folder);
      fs::create_directories(folder);
      const fs::path target = folder / w.file;
      std::ofstream(target, std::ios::binary) << kOld;
      auto replaced = [&](std::string text) {
        for (size_t at; (at = text.find("TARGET")) != std::string::npos;) text.replace(at, 6, target.string());
        return text;
      };
      const fs::path script = root / (folder.filename().string() + ".scr");
      std::ofstream(script, std::ios::binary) << replaced(w.script);
      std::vector<std::string> args;
      for (const auto& a : w.args) args.push_back(replaced(a));
      args.push_back(script.string());
      const FaultOutcome r = runUnderFault(fault, folder, [&] { return w.call ? w.call(target) : runVantor(args); });
      EXPECT_NE(r.status, 0) << r.out;
      EXPECT_EQ(bytesOf(target), kOld);
      if (w.speaks) {
        EXPECT_NE(r.out.find(target.string()), std::string::npos) << r.out;
      }
      std::vector<std::string> left;
      for (const auto& e : fs::directory_iterator(folder))
        if (e.path() != target) left.push_back(e.path().filename().string());
      EXPECT_TRUE(left.empty()) << left.front();
    }
}

}  // namespace
