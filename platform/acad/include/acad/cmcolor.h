/*
 * Packs an entity colour into one 32-bit word whose top byte says how the colour is given and
 * whose low 24 bits are left for its value. AcCmEntityColor owns that word, and its predicates all
 * go through colorMethod(), so changing the word changes every answer at once. AcCmColor wraps one
 * AcCmEntityColor and forwards to it, keeping no colour state of its own.
 */
#pragma once
// Colours: AutoCAD Color Index (1-255, 0 ByBlock, 256 ByLayer) or true colour.
#include "acad/adesk.h"
#include "acad/errorstatus.h"

namespace AcCmEntityColorNs {}

class AcCmEntityColor {
 public:
  enum ColorMethod : Adesk::UInt8 {
    kByLayer = 0xC0,
    kByBlock = 0xC1,
    kByColor = 0xC2,
    kByACI = 0xC3,
    kByPen = 0xC4,
    kForeground = 0xC5,
    kNone = 0xC8
  };
  AcCmEntityColor() = default;
  // The member initializer has already made the colour ByLayer when setRGB runs, and the status
  // setRGB returns is dropped here.
  AcCmEntityColor(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) { setRGB(r, g, b); }

  // The shift leaves only the top byte: 0xC2FF0000 >> 24 is 0xC2, kByColor.
  ColorMethod colorMethod() const { return ColorMethod(m_value >> 24); }
  Acad::ErrorStatus setColorMethod(ColorMethod method);
  // 256 ByLayer, 0 ByBlock, 1..255 ACI; for true colours the nearest is not computed (7).
  Adesk::Int16 colorIndex() const;
  Acad::ErrorStatus setColorIndex(Adesk::Int16 index);
  Acad::ErrorStatus setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b);
  Adesk::UInt8 red() const;
  Adesk::UInt8 green() const;
  Adesk::UInt8 blue() const;
  bool isByLayer() const { return colorMethod() == kByLayer; }
  bool isByBlock() const { return colorMethod() == kByBlock; }
  bool isByACI() const { return colorMethod() == kByACI; }
  bool isByColor() const { return colorMethod() == kByColor; }
  // Packed method and value, as filed.
  Adesk::UInt32 color() const { return m_value; }
  // Stores the word unchecked, so the caller must supply a ColorMethod in the top byte; with 0
  // there, all four isBy tests answer false.
  void setColor(Adesk::UInt32 value) { m_value = value; }

  // RGB of an ACI colour as 0x00RRGGBB.
  static Adesk::UInt32 lookUpRGB(Adesk::UInt8 colorIndex);

  // Compares method and value together: 0xC3000001 and 0xC2FF0000 differ even if both are drawn in
  // the same red.
  bool operator==(const AcCmEntityColor& o) const { return m_value == o.m_value; }
  bool operator!=(const AcCmEntityColor& o) const { return m_value != o.m_value; }

 private:
  Adesk::UInt32 m_value = Adesk::UInt32(kByLayer) << 24;
};

class AcCmColor {
 public:
  AcCmColor() = default;
  AcCmColor(const AcCmEntityColor& c) : m_color(c) {}
  AcCmEntityColor::ColorMethod colorMethod() const { return m_color.colorMethod(); }
  Acad::ErrorStatus setColorMethod(AcCmEntityColor::ColorMethod m) { return m_color.setColorMethod(m); }
  Adesk::UInt16 colorIndex() const { return Adesk::UInt16(m_color.colorIndex()); }
  // The index is narrowed to a signed 16-bit value before it is passed on; 0 to 256 come through
  // unchanged.
  Acad::ErrorStatus setColorIndex(Adesk::UInt16 index) { return m_color.setColorIndex(Adesk::Int16(index)); }
  Acad::ErrorStatus setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) { return m_color.setRGB(r, g, b); }
  Adesk::UInt8 red() const { return m_color.red(); }
  Adesk::UInt8 green() const { return m_color.green(); }
  Adesk::UInt8 blue() const { return m_color.blue(); }
  bool isByLayer() const { return m_color.isByLayer(); }
  bool isByBlock() const { return m_color.isByBlock(); }
  bool isByACI() const { return m_color.isByACI(); }
  bool isByColor() const { return m_color.isByColor(); }
  const AcCmEntityColor& entityColor() const { return m_color; }
  Adesk::UInt32 color() const { return m_color.color(); }
  void setColor(Adesk::UInt32 packed) { m_color.setColor(packed); }
  bool operator==(const AcCmColor& o) const { return m_color == o.m_color; }
  bool operator!=(const AcCmColor& o) const { return m_color != o.m_color; }

 private:
  AcCmEntityColor m_color;
};
