// Names as the system gives them: bytes that are no UTF-8 (Latin-1 names)
// and names as long as a folder takes are saved under exactly those bytes.
#include "run_vantor.h"
#include "test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

namespace {

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST(FileNames, SavedUnderTheBytesGiven) {
  struct Case {
    const char* what;
    std::set<std::string> names;
  } const cases[] = {
      // "Höhe.dxf" and "Hühe.dxf" in Latin-1: once both became one name with U+FFFD.
      {"latin-1", {"H\xF6he.dxf", "H\xFChe.dxf"}},
      {"utf-8", {"H\xC3\xB6he.dxf"}},
      // The longest name a folder takes: the file written beside it must fit too.
      {"longest", {std::string(251, 'x') + ".dxf", std::string(243, 'y') + ".dxf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = outputDir() / (std::string("names-") + c.what);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& name : c.names) {
      const fs::path target = folder / name;
      for (int round = 0; round < 2; ++round) {  // a new file, then one saved over
        const Outcome r = runVantorCommand("--save '" + target.string() + "' /dev/null");
        EXPECT_EQ(r.status, 0) << r.out;
      }
      const Outcome reopened = runVantorCommand("--open '" + target.string() + "' /dev/null");
      EXPECT_EQ(reopened.status, 0) << reopened.out;
    }
    EXPECT_EQ(namesIn(folder), c.names);
  }
}

// The transcript names a Latin-1 file as the host shows it: valid UTF-8.
TEST(FileNames, ShownInTheTranscriptAsWindows1252) {
  const fs::path folder = outputDir() / "names-shown";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path target = folder / "H\xF6he.dxf";
  const Outcome r = runVantorCommand("--save '" + target.string() + "' /dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(has(r.out, "/H\xC3\xB6he.dxf\n")) << r.out;
  EXPECT_FALSE(has(r.out, "\xF6")) << "no byte that is no UTF-8";
}

}  // namespace
