#pragma once
// A drawing with one alignment and one site for the civil automation tests;
// checks at the end that every automation object handed out was released.
#include "../acad/db_fixture.h"

#include "civil/civil_layer.h"

#include "acad/dbline.h"
#include "win/atlcom.h"

#include <initializer_list>
#include <vector>

class CivilTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    live = vantor::civil::liveAutomationObjects();
    alignment = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1000, 0, 0)));
    site = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0)));
  }
  void TearDown() override {
    EXPECT_EQ(vantor::civil::liveAutomationObjects(), live) << "references not balanced";
    DbTest::TearDown();
  }

  long live = 0;
  AcDbObjectId alignment;
  AcDbObjectId site;
};

// A VARIANT holding a one-dimensional array of doubles.
struct DoublesVariant {
  explicit DoublesVariant(std::initializer_list<double> values) {
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, 0, ULONG(values.size()));
    LONG i = 0;
    for (double d : values) {
      SafeArrayPutElement(v.parray, &i, &d);
      ++i;
    }
  }
  ~DoublesVariant() { VariantClear(&v); }
  DoublesVariant(const DoublesVariant&) = delete;
  DoublesVariant& operator=(const DoublesVariant&) = delete;
  VARIANT v;
};

// The doubles of a one-dimensional array VARIANT.
inline std::vector<double> doublesOf(const VARIANT& v) {
  std::vector<double> values;
  if ((v.vt & VT_ARRAY) && v.parray && SafeArrayGetDim(v.parray) == 1) {
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(v.parray, 1, &lower);
    SafeArrayGetUBound(v.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
      double d = 0;
      SafeArrayGetElement(v.parray, &i, &d);
      values.push_back(d);
    }
  }
  return values;
}
