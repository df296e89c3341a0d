/*
 * Keeps an entity colour in one 32-bit value: the colour method in the top byte, and an RGB colour
 * or a palette index in the 24 bits below. The setters pack it, and the getters unpack it
 * according to the method. Palette indexes are turned into RGB by lookUpRGB, which computes most
 * of its shades.
 */
#include <cmath>

#include "acad/cmcolor.h"

Acad::ErrorStatus AcCmEntityColor::setColorMethod(ColorMethod method) {
  // The lower 24 bits stay, and are read from now on as the new method has it.
  m_value = (Adesk::UInt32(method) << 24) | (m_value & 0xFFFFFF);
  return Acad::eOk;
}

Adesk::Int16 AcCmEntityColor::colorIndex() const {
  switch (colorMethod()) {
    case kByLayer: return 256;
    case kByBlock: return 0;
    case kByACI: return Adesk::Int16(m_value & 0xFF);
    case kForeground: return 7;
    default: return 7;
  }
}

// An index outside 0 to 256 is refused and the old colour kept.
Acad::ErrorStatus AcCmEntityColor::setColorIndex(Adesk::Int16 index) {
  if (index == 256) m_value = Adesk::UInt32(kByLayer) << 24;
  else if (index == 0) m_value = Adesk::UInt32(kByBlock) << 24;
  else if (index > 0 && index < 256) m_value = (Adesk::UInt32(kByACI) << 24) | Adesk::UInt32(index);
  else return Acad::eInvalidInput;
  return Acad::eOk;
}

Acad::ErrorStatus AcCmEntityColor::setRGB(Adesk::UInt8 r, Adesk::UInt8 g, Adesk::UInt8 b) {
  m_value = (Adesk::UInt32(kByColor) << 24) | (Adesk::UInt32(r) << 16) | (Adesk::UInt32(g) << 8) | b;
  return Acad::eOk;
}

// Methods that carry no colour of their own, such as by layer, answer white.
static Adesk::UInt32 rgbOf(Adesk::UInt32 value, AcCmEntityColor::ColorMethod m) {
  if (m == AcCmEntityColor::kByColor) return value & 0xFFFFFF;
  if (m == AcCmEntityColor::kByACI) return AcCmEntityColor::lookUpRGB(Adesk::UInt8(value & 0xFF));
  return 0xFFFFFF;
}
Adesk::UInt8 AcCmEntityColor::red() const { return Adesk::UInt8(rgbOf(m_value, colorMethod()) >> 16); }
Adesk::UInt8 AcCmEntityColor::green() const { return Adesk::UInt8(rgbOf(m_value, colorMethod()) >> 8); }
Adesk::UInt8 AcCmEntityColor::blue() const { return Adesk::UInt8(rgbOf(m_value, colorMethod())); }

// The ACI palette: 1-9 named colours, 10-249 24 hues of 10 shades (five values, each
// in full and half saturation), 250-255 greys.
Adesk::UInt32 AcCmEntityColor::lookUpRGB(Adesk::UInt8 index) {
  static const Adesk::UInt32 kFirst[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                           0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  static const Adesk::UInt32 kGreys[6] = {0x333333, 0x5B5B5B, 0x848484, 0xADADAD, 0xD6D6D6, 0xFFFFFF};
  if (index < 10) return kFirst[index];
  if (index >= 250) return kGreys[index - 250];
  static const double kValues[5] = {255, 165, 127, 76, 38};
  // Index 33 gives hue step 2 and shade 3, so v = 165, s = 0.5 and h = 0.5. In sector 0 that makes
  // r = 165, g = 123.75 and b = 82.5.
  int hueStep = (index - 10) / 10, shade = (index - 10) % 10;
  double v = kValues[shade / 2];
  double s = (shade % 2) ? 0.5 : 1.0;
  double h = hueStep * 15.0 / 60.0;  // sextant position
  int sector = int(h) % 6;
  double f = h - std::floor(h);
  double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  double r, g, b;
  switch (sector) {
    case 0: r = v; g = t; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = t; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = t; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
  }
  // Fractions are cut off, not rounded: index 33 ends as 165, 123, 82.
  auto c = [](double x) { return Adesk::UInt32(x); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}
