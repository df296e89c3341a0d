// Building alignments in one call from a list of elements (tests, samples and
// the host's script command).
#pragma once

#include "civil/alignment_entities.h"
#include "civil/civil_drawing.h"

#include <string>
#include <vector>

namespace vantor::civil {

// One element of a tangent chain. Radii are signed (positive turns left,
// 0 = infinite); arcs use startRadius.
struct ElementSpec {
    ElementKind kind = ElementKind::Line;
    double length = 0.0;
    double startRadius = 0.0;
    double endRadius = 0.0;
};

inline ElementSpec lineSpec(double length) { return {ElementKind::Line, length, 0.0, 0.0}; }
inline ElementSpec arcSpec(double radius, double length) { return {ElementKind::Arc, length, radius, radius}; }
inline ElementSpec spiralSpec(double startRadius, double endRadius, double length)
{
    return {ElementKind::Spiral, length, startRadius, endRadius};
}

// One entity per element, chained tangentially from start in direction
// (radians counter-clockwise from +x). Throws std::invalid_argument for an
// element that cannot be built (length not positive, zero arc radius, spiral
// with equal radii), a start that is no finite point and elements that run
// beyond the drawing's coordinates (1e12 m from the origin).
AlignmentEntities entitiesFromElements(Point2 start, double direction, const std::vector<ElementSpec>& elements);

// Reads an element list: "L length", "A radius length", "S startRadius
// endRadius length", each starting with its letter, blanks or commas between
// (numbers read as every typed number): "L 100 S 0 250 60 A 250 40". Throws
// std::invalid_argument naming the bad part.
std::vector<ElementSpec> parseElementList(const std::wstring& text);

// Appends an alignment made of the elements to model space.
Acad::ErrorStatus addAlignmentFromElements(AcDbDatabase* db, const NewAlignment& spec, Point2 start,
                                           double direction, const std::vector<ElementSpec>& elements,
                                           AcDbObjectId& alignmentId);

} // namespace vantor::civil
