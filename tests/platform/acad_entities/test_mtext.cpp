#include "acad/arx.h"
#include "acad/dbextents.h"
#include "acad/dbmtext.h"
#include "acad/text_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// What a multi-line text shows, line by line: its codes read, broken at its
// breaks and, with a width, between words where a line would run past it
// (a line exactly as wide fits) and within a word longer than a line.
// Height 1: 0.6 a character, so a width of 6 holds 10.
TEST(MText, LinesAreLaidOutAtTheWidthAndTheBreaks) {
  using Lines = std::vector<std::wstring>;
  struct Case {
    const wchar_t* contents;
    double width;
    Lines lines;
  };
  const Case cases[] = {
      {L"Schacht S1 DN 1000 Beton", 0, {L"Schacht S1 DN 1000 Beton"}},
      {L"Schacht S1 DN 1000 Beton", 6, {L"Schacht S1", L"DN 1000", L"Beton"}},
      {L"Schacht S1 DN 1000 Beton", 6.6, {L"Schacht S1", L"DN 1000", L"Beton"}},
      {L"Kanalhaltungsnummer 12", 6, {L"Kanalhaltu", L"ngsnummer", L"12"}},
      {L"Schacht\\~S1 DN", 6, {L"Schacht S1", L"DN"}},
      {L"Schacht\\~S1x DN", 6, {L"Schacht S1", L"x DN"}},
      {L"  eingerückt", 0, {L"  eingerückt"}},
      {L"Spalte eins\\NSpalte zwei", 0, {L"Spalte eins", L"Spalte zwei"}},
      {L"Zeile\\Pzwei\\P\\Pvier", 0, {L"Zeile", L"zwei", L"", L"vier"}},
      {L"a\r\nb\nc", 0, {L"a", L"b", L"c"}},
      {L"{\\fArial|b1|i0|c0|p34;\\H2.5x;\\C1;fett} \\Lunter\\l\\Ostrichen\\o", 0, {L"fett unterstrichen"}},
      {L"\\A1;60\\X120", 0, {L"60", L"120"}},
      {L"1\\S1/2; und \\S3^4; Zoll", 0, {L"11/2 und 3/4 Zoll"}},
      {L"\\\\Plan\\{1\\} %%c 300 %%d %%p5 %%%", 0, {L"\\Plan{1} \u00D8 300 \u00B0 \u00B15 %"}},
      {L"C:\\Projekte\\Bestand", 0, {L"C:", L"rojekte\\Bestand"}},
      {L"ohne Ende \\H2.5", 0, {L"ohne Ende \\H2.5"}},
      {L"", 6, {L""}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vantor::text::mtextLines(c.contents, 1, c.width), c.lines) << std::wstring(c.contents).size();
  EXPECT_EQ(vantor::text::mtextShown(L"a\\Pb\\P", 1, 0), L"a\nb\n");
  EXPECT_EQ(vantor::text::shownCharacters(L"%%UDN%%u 300 %%C %%128"), L"DN 300 \u00D8 %%128");
}

// A text with a width reaches as far as its longest line, down to its last.
TEST(MText, ExtentsFollowTheWidth) {
  AcDbMText t;
  t.setLocation({0, 0, 0});
  t.setTextHeight(1);
  t.setWidth(6);
  t.setAttachment(AcDbMText::kTopLeft);
  t.setContents(L"Schacht S1 DN 1000 Beton");
  AcDbExtents e;
  ASSERT_EQ(t.getGeomExtents(e), Acad::eOk);
  EXPECT_TRUE(e.maxPoint().isEqualTo({6, 0, 0})) << e.maxPoint().x;
  EXPECT_TRUE(e.minPoint().isEqualTo({0, -(1 + 2 * 5.0 / 3), 0})) << e.minPoint().y;
}

}  // namespace
