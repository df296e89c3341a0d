// A module file cut short, as an interrupted copy leaves it, is refused by
// name when ARXLOAD loads it, or loads whole: the host never crashes in the
// loader. Each run is a vantor process of its own, so a crash is a status.
#include "run_vantor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using namespace vantor::test;

TEST(VantorDamagedModule, ACutModuleIsRefusedByNameOrLoadsWhole) {
  const std::string whole = fileBytes(fs::path(VANTOR_MODULE_DIR) / "KELUloader.so");
  ASSERT_GT(whole.size(), 20000u);
  const fs::path dir = outputDir() / "damaged_module";
  fs::remove_all(dir);
  // Inside the ELF header, the program headers, the segments (where a cut
  // once ended in a bus error) and the section headers at the end.
  const std::size_t n = whole.size();
  const std::size_t lengths[] = {0,     3,     63,    64,    200,   1000,  2000,  3000,    4096,    5000,
                                 6000,  8000,  10000, n / 4, n / 2, n - 4096, n - 100, n - 64, n - 1, n};
  for (const std::size_t length : lengths) {
    const fs::path module = dir / std::to_string(length) / "KELUloader.so";
    fs::create_directories(module.parent_path());
    std::ofstream(module, std::ios::binary) << whole.substr(0, length);
    const Outcome r = runVantorWithScript("", "ARXLOAD " + module.string() + "\n", module.parent_path());
    if (length == n) {
      EXPECT_EQ(r.status, 0) << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 1) << length << "\n" << r.out;
    EXPECT_TRUE(has(r.out, "Unable to load " + module.string() + ": ")) << length << "\n" << r.out;
  }
}
