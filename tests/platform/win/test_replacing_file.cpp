// The file written beside its target: names that always fit the folder, and
// files left by a process that died while writing removed by the next writer
// of the same name, while those of a living writer stay. Files written as a
// set take their places together or not at all.
#include "win/replacing_file.h"
#include "win/paths.h"
#include "win/codepage.h"

#include "fault_injection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

// A file the user named keeps its link (the linked file gets the text); a
// name the user never gave (a log beside an exchange file) gets a file of
// its own in the link's place, and what the link points to, or would point
// to, is never written.
TEST(ReplacingFile, ALinkAtADerivedNameIsReplacedAndItsTargetLeftAlone) {
  using vantor::win::AtALink;
  struct Case {
    const char* name;
    AtALink atALink;
    bool dangling;
    bool append;
  };
  const Case cases[] = {
      {"named, live", AtALink::kReplaceTarget, false, false},
      {"named, dangling", AtALink::kReplaceTarget, true, false},
      {"named, dangling, append", AtALink::kReplaceTarget, true, true},
      {"derived, live", AtALink::kReplaceLink, false, false},
      {"derived, live, append", AtALink::kReplaceLink, false, true},
      {"derived, dangling", AtALink::kReplaceLink, true, false},
      {"derived, dangling, append", AtALink::kReplaceLink, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folderFor("links");
    const fs::path elsewhere = folder / "users_file.txt";
    if (!c.dangling) std::ofstream(elsewhere, std::ios::binary) << "the user's own text";
    const fs::path target = folder / "sewer.K.log";
    fs::create_symlink(elsewhere, target);
    vantor::win::ReplacingFile file;
    ASSERT_TRUE(file.OpenNative(target, c.append, c.atALink)) << vantor::win::WideToUtf8(file.Error());
    std::fputs("log", file.Stream());
    ASSERT_TRUE(file.Commit());
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "log");
    if (c.atALink == AtALink::kReplaceTarget) {
      EXPECT_TRUE(fs::is_symlink(target));
      std::ifstream linked(elsewhere);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(linked), {}), "log");
      EXPECT_EQ(namesIn(folder).size(), 2u);
      continue;
    }
    EXPECT_FALSE(fs::is_symlink(target));
    if (c.dangling) {
      EXPECT_FALSE(fs::exists(elsewhere));
    } else {
      std::ifstream old(elsewhere);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the user's own text");
    }
    EXPECT_EQ(namesIn(folder).size(), c.dangling ? 1u : 2u);
  }
}

// A named link is followed link by link, relative ones from their own
// folder, to the file at the end of the chain, made there when missing; a
// loop of links is refused with the system's reason, writing nothing.
TEST(ReplacingFile, ANamedChainOfLinksIsFollowedToItsEndAndALoopRefused) {
  const fs::path folder = folderFor("chains");
  fs::create_directories(folder / "share");
  fs::create_symlink("share/hop", folder / "export.040");
  fs::create_symlink("../share/axis.040", folder / "share" / "hop");
  fs::create_symlink("loop-b", folder / "loop-a");
  fs::create_symlink("loop-a", folder / "loop-b");
  for (int pass = 0; pass < 2; ++pass) {
    vantor::win::ReplacingFile file;
    ASSERT_TRUE(file.OpenNative(folder / "export.040", false)) << vantor::win::WideToUtf8(file.Error());
    std::fputs(pass == 0 ? "made" : "replaced", file.Stream());
    ASSERT_TRUE(file.Commit());
    std::ifstream in(folder / "share" / "axis.040");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), pass == 0 ? "made" : "replaced");
    EXPECT_TRUE(fs::is_symlink(folder / "export.040"));
    EXPECT_TRUE(fs::is_symlink(folder / "share" / "hop"));
  }
  vantor::win::ReplacingFile loop;
  EXPECT_FALSE(loop.OpenNative(folder / "loop-a", false));
  EXPECT_NE(vantor::win::WideToUtf8(loop.Error()).find("Too many levels of symbolic links"), std::string::npos)
      << vantor::win::WideToUtf8(loop.Error());
  vantor::win::ReplacingFileSet set;
  const std::wstring export040 = vantor::win::PathToWide(folder / "export.040");
  ASSERT_FALSE(set.Stage(export040.c_str()).empty());
  const std::wstring again = vantor::win::PathToWide(folder / "share" / "axis.040");
  EXPECT_TRUE(set.Stage(again.c_str()).empty());
  set.Discard();
  EXPECT_EQ(namesIn(folder).size(), 4u);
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

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes text into a staged file as a writer does: through a replacing file of its own.
bool writeStaged(const std::wstring& staged, const std::string& text) {
  vantor::win::ReplacingFile file;
  return file.Open(staged.c_str(), false) && file.Write(text.data(), text.size()) && file.Commit();
}

// A set of two files, each target in one of the forms a user has: the old
// file is replaced and keeps its mode, a link stays a link and the file it
// names gets the new contents, a missing file is made; a target that cannot
// be written (no write access, a folder, the other file of the set under
// another name) refuses the set with the system's reason and every file
// stays as it was. Run without the power to write over file modes, as a user.
TEST(ReplacingFileSet, EachTargetIsReplacedAsAloneOrTheSetIsRefusedWithTheReason) {
  struct Case {
    const char* name;
    const char* second;  // the second target: "file", "link", "missing", "readonly", "folder", "same"
    const char* reason;  // empty: the set is written
  };
  const Case cases[] = {
      {"two files", "file", ""},
      {"a link", "link", ""},
      {"a file not there before", "missing", ""},
      {"a write-protected file", "readonly", "Permission denied"},
      {"a folder", "folder", "it is a folder"},
      {"the first file again, through a link", "same", "it is named twice for one set of files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folderFor("set");
    const fs::path first = folder / "Gelaende.045", second = folder / "Gelaende.058", linked = folder / "linked.058";
    std::ofstream(first, std::ios::binary) << "old points";
    ::chmod(first.c_str(), 0640);
    const std::string kind = c.second;
    if (kind == "file" || kind == "readonly") std::ofstream(second, std::ios::binary) << "old triangles";
    if (kind == "readonly") ::chmod(second.c_str(), 0444);
    if (kind == "link") {
      std::ofstream(linked, std::ios::binary) << "old triangles";
      fs::create_symlink(linked.filename(), second);
    }
    if (kind == "folder") fs::create_directories(second);
    if (kind == "same") fs::create_symlink(first.filename(), second);
    const auto before = namesIn(folder);
    const vantor::test::FaultOutcome r = vantor::test::runUnderFault(
        vantor::test::Fault::kInThePath, folder, [&] {
          if (::geteuid() == 0 && !vantor::test::dropFilePermissionOverride()) return 125;
          vantor::win::ReplacingFileSet set;
          const std::wstring points = set.Stage(vantor::win::PathToWide(first).c_str());
          const std::wstring triangles = set.Stage(vantor::win::PathToWide(second).c_str());
          if (points.empty() || triangles.empty()) {
            std::printf("%ls|%ls", set.Reason().c_str(), set.Failed().c_str());
            std::fflush(stdout);
            return 1;
          }
          return writeStaged(points, "new points") && writeStaged(triangles, "new triangles") && set.Commit() ? 0 : 2;
        });
    if (*c.reason) {
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_EQ(r.out, std::string(c.reason) + "|" + second.string());
      EXPECT_EQ(bytesOf(first), "old points");
      EXPECT_EQ(namesIn(folder), before) << "no work file left";
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(bytesOf(first), "new points");
    EXPECT_EQ(bytesOf(second), "new triangles");
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fs::is_symlink(second), kind == "link");
    if (kind == "link") {
      EXPECT_EQ(bytesOf(linked), "new triangles");
    }
    std::set<std::string> after = before;
    after.insert(second.filename().string());
    EXPECT_EQ(namesIn(folder), after) << "no work file left";
  }
}

// A commit that cannot put its second file in place puts the first one's
// old contents back: the set on disk stays the old one, whole.
TEST(ReplacingFileSet, ACommitThatFailsPartWayPutsBackWhatItReplaced) {
  const fs::path folder = folderFor("rollback");
  const fs::path first = folder / "a.045", second = folder / "a.058", fresh = folder / "a.049";
  std::ofstream(first, std::ios::binary) << "old points";
  std::ofstream(second, std::ios::binary) << "old triangles";
  vantor::win::ReplacingFileSet set;
  const std::wstring points = set.Stage(vantor::win::PathToWide(first).c_str());
  const std::wstring lines = set.Stage(vantor::win::PathToWide(fresh).c_str());
  const std::wstring triangles = set.Stage(vantor::win::PathToWide(second).c_str());
  ASSERT_TRUE(writeStaged(points, "new points"));
  ASSERT_TRUE(writeStaged(lines, "new lines"));
  // The last staged file is gone (another program removed it): its rename fails.
  fs::remove(vantor::win::WideToPath(triangles));
  EXPECT_FALSE(set.Commit());
  EXPECT_EQ(set.Failed(), vantor::win::PathToWide(second));
  EXPECT_EQ(set.Reason(), L"No such file or directory");
  EXPECT_EQ(bytesOf(first), "old points");
  EXPECT_EQ(bytesOf(second), "old triangles");
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"a.045", "a.058"}));
}

// Runs that write the same set at the same moment: each stages under names
// of its own and their commits take turns, so that whoever holds the
// folder's lock (as a commit does) sees the set wholly one run's, and so
// does everyone once the runs have ended.
TEST(ReplacingFileSet, RunsWritingOneSetAtOnceLeaveOneRunsSetWhole) {
  const fs::path folder = folderFor("together");
  const fs::path first = folder / "s.045", second = folder / "s.058";
  std::ofstream(first, std::ios::binary) << "before";
  std::ofstream(second, std::ios::binary) << "before";
  constexpr int kRuns = 3, kCommits = 150;
  pid_t children[kRuns];
  for (int run = 0; run < kRuns; ++run) {
    children[run] = ::fork();
    if (children[run] == 0) {
      for (int n = 0; n < kCommits; ++n) {
        const std::string tag = "run " + std::to_string(run) + ", commit " + std::to_string(n);
        vantor::win::ReplacingFileSet set;
        const std::wstring points = set.Stage(vantor::win::PathToWide(first).c_str());
        const std::wstring triangles = set.Stage(vantor::win::PathToWide(second).c_str());
        if (!writeStaged(points, tag) || !writeStaged(triangles, tag) || !set.Commit()) ::_exit(1);
      }
      ::_exit(0);
    }
  }
  int mixed = 0, looks = 0;
  for (bool running = true; running; ++looks) {
    const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ::flock(lock, LOCK_EX);
    const std::string points = bytesOf(first), triangles = bytesOf(second);
    ::close(lock);
    if (points != triangles) {
      ++mixed;
      ADD_FAILURE() << points << " beside " << triangles;
    }
    running = false;
    for (pid_t child : children) running = running || ::waitpid(child, nullptr, WNOHANG) == 0;
    if (mixed > 3) break;
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(bytesOf(first), bytesOf(second));
  EXPECT_EQ(bytesOf(first).find("commit " + std::to_string(kCommits - 1)) != std::string::npos, true) << bytesOf(first);
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"s.045", "s.058"}));
}

}  // namespace
