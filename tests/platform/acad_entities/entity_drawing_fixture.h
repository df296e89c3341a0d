#pragma once
// Fixtures of the entity tests: the host's support path pointed at this
// folder's support/ (where the hatch patterns are) for the test's lifetime,
// and a default drawing with that support path whose files go to this
// folder's test output.
#include "../acad/db_fixture.h"
#include "test_output.h"

#include "acad/hostsession.h"

#include <filesystem>
#include <string>
#include <vector>

// The id of the block named name in db (null when there is none).
inline AcDbObjectId blockNamed(AcDbDatabase& db, const ACHAR* name) {
  AcDbBlockTable* bt = nullptr;
  EXPECT_EQ(db.getBlockTable(bt, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  bt->getAt(name, id);
  bt->close();
  return id;
}

class TestSupportPath {
 public:
  TestSupportPath() : saved_(vantor::host::supportPath()) {
    vantor::host::setSupportPath({std::filesystem::path(VANTOR_TEST_DIR) / "support"});
  }
  ~TestSupportPath() { vantor::host::setSupportPath(saved_); }
  TestSupportPath(const TestSupportPath&) = delete;
  TestSupportPath& operator=(const TestSupportPath&) = delete;

 private:
  std::vector<std::filesystem::path> saved_;
};

class EntityDrawingTest : public DbTest {
 protected:
  static std::filesystem::path output(const std::string& name) { return vantor::test::outputDir() / name; }

  TestSupportPath supportPath;
};
