// Reading and writing a drawing of a few MB shows the status bar's progress
// meter; small drawings do not.
#include <filesystem>

#include "acad/acdocman.h"
#include "acad/dbpoint.h"
#include "test_entities.h"
#include "test_output.h"

namespace fs = std::filesystem;
namespace host = vantor::host;

namespace {

class DrawingFiles : public RuntimeSession {};

// Fills whatever document is current at the time of the call. It has to return void because
// ASSERT_EQ leaves the function with a bare return; a failure here ends only this helper, and the
// test that called it runs on.
void addPoints(int count) {
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  for (int i = 0; i < count; ++i) {
    auto* point = new AcDbPoint(AcGePoint3d(i * 0.5, i * 0.25, 100.0 + i));
    AcDbObjectId id;
    ASSERT_EQ(space->appendAcDbEntity(id, point), Acad::eOk);
    // Once appended, the point belongs to the database, so it is closed and not deleted.
    point->close();
  }
  space->close();
}

TEST_F(DrawingFiles, LargeDrawingsShowTheProgressMeter) {
  const fs::path small = vantor::test::outputDir() / "progress_small.dxf";
  const fs::path large = vantor::test::outputDir() / "progress_large.dxf";
  const std::vector<std::wstring> none;
  const std::vector<std::wstring> writing = {L"start Writing drawing 0 1", L"pos 0", L"pos 1", L"restore"};
  const std::vector<std::wstring> reading = {L"start Reading drawing 0 1", L"pos 0", L"pos 1", L"restore"};

  addPoints(10);
  host::clearProgressEvents();
  ASSERT_TRUE(host::saveDrawing(acDocManager->curDocument(), small));
  EXPECT_EQ(host::progressEvents(), none);
  ASSERT_NE(host::openDrawing(small), nullptr);
  // The events were not cleared after the save, so this empty list speaks for both the save and
  // the open.
  EXPECT_EQ(host::progressEvents(), none);

  addPoints(50000);
  host::clearProgressEvents();
  ASSERT_TRUE(host::saveDrawing(acDocManager->curDocument(), large));
  EXPECT_EQ(host::progressEvents(), writing);
  // 4u << 20 is 4,194,304 bytes; the check shows that 50000 points really make a file of the size
  // the meter is meant for.
  ASSERT_GT(fs::file_size(large), 4u << 20);
  // Without this the writing events would stand in front of the reading ones and the comparison
  // below would fail.
  host::clearProgressEvents();
  ASSERT_NE(host::openDrawing(large), nullptr);
  EXPECT_EQ(host::progressEvents(), reading);
}

}  // namespace
