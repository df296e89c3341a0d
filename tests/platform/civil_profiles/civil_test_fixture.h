#pragma once
// A drawing with one alignment (a 1000 m line) and one site for the civil automation tests;
// checks at the end that every automation object handed out was released.
#include "../acad/db_fixture.h"

#include "civil/alignment_builder.h"
#include "civil/civil_drawing.h"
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
    vantor::civil::NewAlignment spec;
    spec.name = L"Axis 1";
    ASSERT_EQ(vantor::civil::addAlignmentFromElements(db.get(), spec, {0, 0}, 0.0, {vantor::civil::lineSpec(1000)},
                                                      alignment),
              Acad::eOk);
    ASSERT_EQ(vantor::civil::addSite(db.get(), L"Site 1", site), Acad::eOk);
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
