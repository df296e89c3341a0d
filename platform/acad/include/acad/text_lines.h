#pragma once
// What texts show, as the host lays them out without font files
// (acad/text_metrics.h): the characters of a single-line text and the lines
// of a multi-line one. Extents and pictures both read texts so, so that a
// frame drawn around a text holds it as the picture draws it.
#include <string>
#include <string_view>
#include <vector>

namespace vantor::text {

// The characters a single-line text (TEXT, ATTRIB, ATTDEF) shows: its special
// characters read (%%d degree, %%p plus-minus, %%c diameter, %%% percent),
// its underline and overline switches (%%u, %%o) left out.
std::wstring shownCharacters(std::wstring_view text);

// The lines a multi-line text shows: its contents without their formatting
// codes (fonts, heights, colours, underlines, groups; a stacked fraction
// as "a/b"), broken at paragraphs (\P), column breaks (\N), the line breaks
// of dimension texts (\X) and line feeds, and where a line would run past
// the width: between words, and within a word longer than the width. A
// width of 0 breaks no line.
std::vector<std::wstring> mtextLines(std::wstring_view contents, double height, double width);
// Those lines as one string, each ended by a line feed but the last.
std::wstring mtextShown(std::wstring_view contents, double height, double width);

}  // namespace vantor::text
