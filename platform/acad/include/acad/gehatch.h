#pragma once

#include "acad/gecurve.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::geom {

// One line family of a hatch pattern, in pattern units: lines at angle through base, each next
// line shifted by offset (x along the line, y across it), drawn with dashes (empty: continuous;
// positive pen down, negative pen up, zero a dot).
struct PatternLine {
    double angle = 0.0;
    AcGePoint2d base;
    AcGeVector2d offset;
    std::vector<double> dashes;
};

struct Pattern {
    std::string name;
    std::string description;
    std::vector<PatternLine> lines;
};

// Patterns of the text of a pattern file: "*NAME, description" starts a pattern, each following
// "angle, x, y, dx, dy [, dash ...]" line adds a family; ";" starts a comment. Angles are in degrees
// in the file and radians in the result.
std::vector<Pattern> parsePatternFile(std::string_view text);

enum class HatchStyle { Normal, Outer, Ignore };

// How deep each loop lies inside the others (0: outermost).
std::vector<int> loopDepths(const std::vector<Curve>& loops);
// Whether a point lies inside a closed curve (on the boundary counts as outside or inside, either).
bool contains(const Curve& loop, const AcGePoint2d& pt);

// Area the style fills: Normal alternates with depth, Outer fills the outermost loops less the next
// level, Ignore fills the outermost loops whole.
double hatchArea(const std::vector<Curve>& loops, HatchStyle style);

struct HatchSegment {
    AcGePoint2d start, end;
};

// The pattern's lines, rotated by angle and scaled, clipped to the area the style fills.
// Nothing when more than maxSegments would result.
std::optional<std::vector<HatchSegment>> hatchSegments(const std::vector<Curve>& loops, HatchStyle style,
                                                       const std::vector<PatternLine>& lines, double angle,
                                                       double scale, size_t maxSegments = 1000000);

}  // namespace vantor::geom
