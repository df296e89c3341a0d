#pragma once
// A fresh drawing as the working database of a test; the one working before
// is restored afterwards.
#include <acad/arx.h>

#include <gtest/gtest.h>

#include <memory>

namespace vantor::test {

class WorkingDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    db_ = std::make_unique<AcDbDatabase>(true, false);
    previous_ = acdbHostApplicationServices()->workingDatabase();
    acdbHostApplicationServices()->setWorkingDatabase(db_.get());
  }
  void TearDown() override { acdbHostApplicationServices()->setWorkingDatabase(previous_); }

  std::unique_ptr<AcDbDatabase> db_;
  AcDbDatabase* previous_ = nullptr;
};

}  // namespace vantor::test
