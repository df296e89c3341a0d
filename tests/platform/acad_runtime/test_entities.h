#pragma once
// A small entity and a watcher object for the runtime tests, and a fixture
// that gives each test a fresh session with one new drawing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acad/aced.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"

// An entity with one value, filed in DWG form (undo records use it).
class VTestMarker : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(VTestMarker);
  double value() const { return value_; }
  void setValue(double v) {
    assertWriteEnabled();
    value_ = v;
  }
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;

 private:
  double value_ = 0;
};

// A persistent reactor that writes down what it is told.
class VTestWatcher : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(VTestWatcher);
  struct Event {
    std::wstring what;
    bool undoing;
  };
  static std::vector<Event>& events();
  void modified(const AcDbObject* obj) override;
  void erased(const AcDbObject* obj, Adesk::Boolean erasing) override;
};

namespace testing_support {

// Appends a marker to model space; its id.
AcDbObjectId addMarker(double value, const ACHAR* layer = nullptr, const ACHAR* xdataApp = nullptr);
std::wstring handleOf(AcDbObjectId id);
double valueOf(AcDbObjectId id);
// What the watchers heard, oldest first: "modified", "erased", ... with "(undoing)".
std::vector<std::wstring> eventNames();

}  // namespace testing_support

class RuntimeSession : public ::testing::Test {
 protected:
  void SetUp() override {
    vantor::host::resetSession();
    vantor::host::setModulePath({VANTOR_MODULE_DIR});
    vantor::host::newDrawing();
  }
  void TearDown() override { vantor::host::resetSession(); }
  static AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }
};
