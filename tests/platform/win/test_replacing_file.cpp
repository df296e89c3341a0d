// The file written beside its target: names that always fit the folder, and
// files left by a process that died while writing removed by the next writer
// of the same name, while those of a living writer stay.
#include "win/replacing_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path folderFor(const std::string& what) {
  const fs::path folder = fs::path(VANTOR_BINARY_DIR) / "test_output" / "win_replacing" / what;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

bool write(const fs::path& target, const std::string& text) {
  vantor::win::ReplacingFile file;
  return file.OpenNative(target, false) && std::fwrite(text.data(), 1, text.size(), file.Stream()) == text.size() &&
         file.Commit();
}

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

TEST(ReplacingFile, NamesOfEveryLengthAreWrittenAndReplaced) {
  for (size_t length : {1u, 200u, 243u, 255u}) {
    SCOPED_TRACE(length);
    const fs::path folder = folderFor("length");
    const fs::path target = folder / std::string(length, 'n');
    ASSERT_TRUE(write(target, "first"));
    ASSERT_TRUE(write(target, "second"));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second");
    EXPECT_EQ(namesIn(folder), std::set<std::string>{target.filename().string()});
  }
}

TEST(ReplacingFile, LeftoversOfEndedWritersGoAndThoseOfLivingOnesStay) {
  const fs::path folder = folderFor("leftovers");
  const fs::path target = folder / "Achse.dxf";
  std::string temporary;  // the name this process writes under
  {
    vantor::win::ReplacingFile file;
    ASSERT_TRUE(file.OpenNative(target, false));
    temporary = *namesIn(folder).begin();
  }
  const std::string own = "-" + std::to_string(::getpid()) + "-";
  const size_t at = temporary.find(own);
  ASSERT_NE(at, std::string::npos) << temporary;
  const std::string ended = std::to_string(endedProcess()), living = std::to_string(::getpid());
  // Files of writers that died part-way, of one that ended and of one still running.
  const std::string endedOnes[] = {temporary.substr(0, at) + "-" + ended + "-7.part", "Achse.dxf.saving-" + ended};
  const std::string livingOnes[] = {temporary.substr(0, at) + own + "99.part", "Achse.dxf.saving-" + living};
  for (const auto& name : endedOnes) std::ofstream(folder / name) << "part";
  for (const auto& name : livingOnes) std::ofstream(folder / name) << "part";
  ASSERT_TRUE(write(target, "whole"));
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Achse.dxf", livingOnes[0], livingOnes[1]}));
}

}  // namespace
