#include "acad/arx.h"
#include "acad/dbextents.h"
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
  acutDelString(c);
  ASSERT_EQ(t.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2)),
            Acad::eOk);
  EXPECT_TRUE(t.location().isEqualTo({-4, 2, 0}));
  EXPECT_NEAR(t.rotation(), kPi / 2, 1e-12);
  EXPECT_NEAR(t.textHeight(), 1.0, 1e-12);
  EXPECT_NEAR(t.width(), 20.0, 1e-12);
}

// Lines break at \\P and LF; each character 0.6 of the height wide, lines
// 5/3 of the height apart; the box hangs on the attachment point and turns
// with the text.
TEST(MText, ExtentsFollowLinesAttachmentAndRotation) {
  struct Case {
    const wchar_t* contents;
    AcDbMText::AttachmentPoint attachment;
    double rotation;
    AcGePoint3d min, max;
  };
  const Case cases[] = {
      {L"abcd", AcDbMText::kMiddleLeft, 0, {10, 19, 0}, {14.8, 21, 0}},
      {L"Baum\r\ngro\u00df", AcDbMText::kMiddleLeft, 0, {10, 20 - 8.0 / 3, 0}, {14.8, 20 + 8.0 / 3, 0}},
      {L"ab\\Pabc", AcDbMText::kTopRight, 0, {10 - 3.6, 20 - 2 - 10.0 / 3, 0}, {10, 20, 0}},
      {L"abcd", AcDbMText::kBottomLeft, kPi / 2, {8, 20, 0}, {10, 24.8, 0}},
  };
  for (const Case& c : cases) {
    AcDbMText t;
    t.setLocation({10, 20, 0});
    t.setTextHeight(2);
    t.setContents(c.contents);
    t.setAttachment(c.attachment);
    t.setRotation(c.rotation);
    AcDbExtents e;
    ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
    EXPECT_TRUE(e.minPoint().isEqualTo(c.min)) << e.minPoint().x << "," << e.minPoint().y;
    EXPECT_TRUE(e.maxPoint().isEqualTo(c.max)) << e.maxPoint().x << "," << e.maxPoint().y;
  }
}

}  // namespace
