#include "acad/arx.h"
#include "acad/dbmtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(MText, PropertiesAndTransform) {
  AcDbMText t;
  ASSERT_EQ(t.setLocation({1, 2, 0}), Acad::eOk);
  ASSERT_EQ(t.setContents(L"Fahrbahn\\PRand"), Acad::eOk);
  ASSERT_EQ(t.setTextHeight(0.5), Acad::eOk);
  ASSERT_EQ(t.setWidth(10), Acad::eOk);
  ASSERT_EQ(t.setAttachment(AcDbMText::kMiddleCenter), Acad::eOk);
  EXPECT_EQ(t.setAttachment(AcDbMText::AttachmentPoint(10)), Acad::eInvalidInput);
  EXPECT_EQ(t.setTextHeight(0), Acad::eInvalidInput);
  ACHAR* c = t.contents();
  EXPECT_EQ(std::wstring(c), L"Fahrbahn\\PRand");
  delete[] c;
  ASSERT_EQ(t.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2)),
            Acad::eOk);
  EXPECT_TRUE(t.location().isEqualTo({-4, 2, 0}));
  EXPECT_NEAR(t.rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(t.textHeight(), 1.0, 1e-12);
  EXPECT_NEAR(t.width(), 20.0, 1e-12);
}

}  // namespace
