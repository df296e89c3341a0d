#pragma once
// How much room the host gives a text without font files: every character
// the same width, lines a fixed step apart. Extents, legends and pictures
// all measure texts so, so that a frame drawn around a text holds it as the
// picture draws it.

namespace vantor::text {

// Width of one character, as a part of the text height.
inline constexpr double kCharWidth = 0.6;
// From one line's baseline to the next, as a part of the text height.
inline constexpr double kLineSpacing = 5.0 / 3.0;
// How far a single-line text's descenders reach below its baseline, as a
// part of the text height: the bottom of a bottom-aligned text (ezdxf's
// measure of a font it does not know).
inline constexpr double kDescender = 0.333;

}  // namespace vantor::text
