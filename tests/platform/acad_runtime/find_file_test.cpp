/*
 * Checks how acedFindFile looks a name up, on a small tree of files built on disk for each test.
 * The fixture makes two folders, sets them as the support path in that order, and afterwards
 * empties the path and deletes the tree. The tests then compare the return code and the path
 * written to the caller's buffer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "acad/acedads.h"
#include "acad/hostsession.h"

namespace fs = std::filesystem;
namespace host = vantor::host;

namespace {

class FindFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name in the path keeps the tests of this fixture out of each other's folders.
    root_ = fs::temp_directory_path() /
            ("vantor_findfile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // The same name in both folders shows which one wins: the first on the path.
    touch(root_ / "first" / "shared.txt");
    touch(root_ / "second" / "shared.txt");
    touch(root_ / "second" / "Acad.pat");
    touch(root_ / "second" / "sub" / "deep.xml");
    host::setSupportPath({root_ / "first", root_ / "second"});
  }
  void TearDown() override {
    host::setSupportPath({});
    fs::remove_all(root_);
  }
  static void touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  fs::path root_;
};

}  // namespace

TEST_F(FindFile, SearchesTheSupportPathInOrder) {
  struct Case {
    std::wstring name;
    fs::path expected;  // empty: not found
  };
  const std::vector<Case> cases = {
      {L"shared.txt", root_ / "first" / "shared.txt"},
      {L"Acad.pat", root_ / "second" / "Acad.pat"},
      {L"ACAD.PAT", root_ / "second" / "Acad.pat"},
      {L"sub/deep.xml", root_ / "second" / "sub" / "deep.xml"},
      {(root_ / "second" / "acad.pat").wstring(), root_ / "second" / "Acad.pat"},
      {L"missing.txt", {}},
      {L"", {}},
  };
  for (const auto& c : cases) {
    wchar_t out[1024] = L"unchanged";
    const int rc = acedFindFile(c.name.c_str(), out, 1024);
    if (c.expected.empty()) {
      EXPECT_EQ(rc, RTERROR) << fs::path(c.name);
    } else {
      EXPECT_EQ(rc, RTNORM) << fs::path(c.name);
      EXPECT_EQ(fs::path(out), c.expected) << fs::path(c.name);
    }
  }
}

TEST_F(FindFile, TooSmallBufferFailsWithoutOverrun) {
  wchar_t out[8] = {};
  // The mark sits just past the 7 characters the call is told of. The name alone has 10, so no
  // full path fits, and a write beyond the limit would change the mark.
  out[7] = L'#';
  EXPECT_EQ(acedFindFile(L"shared.txt", out, 7), RTERROR);
  EXPECT_EQ(out[7], L'#');
}
