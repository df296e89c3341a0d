#pragma once
// Alignments built from axis elements: entity by entity ("floating
// entities") or from the axis's tangent polygon ("PI").

#include <vector>

#include "civil/aecc_interfaces.h"
#include "reb/records.h"

namespace civreb {

enum class BuildStatus {
    kBuilt,       // every element or curve is in the alignment
    kPartial,     // the alignment stands, but an element or curve is missing
    kNotCreated,  // no alignment could be added
};

// Each element attached to the one before where they meet tangentially,
// placed by its points at a kink; a leading spiral gets a 0.003 lead-in
// before the start station, so the spiral starts at it. The
// first element that cannot be drawn ends the construction and is named on
// the command line.
// Where an entity ends as the host placed it: the next one starts there.
void EntityEnd(IAeccAlignmentEntity* entity, double& x, double& y);

BuildStatus CreateAlignmentFromAxis(const wchar_t* site, const wchar_t* name, const wchar_t* style,
                                    const wchar_t* labelSet, double startStation,
                                    const reb::ElementArray& elements, const wchar_t* layer);
// The same into an alignment that stands already: its entities are replaced
// and its start station set.
BuildStatus DrawAxisEntities(IAeccAlignment* alignment, const wchar_t* name, double startStation,
                             const reb::ElementArray& elements);

// Fixed lines along the polygon, a free curve or spiral-curve-spiral group at
// each curved vertex, shrunk until the host takes it. Each parameter that had
// to shrink and each vertex left without its curve are named on the command
// line, or into notes when given. attempts receives the number of curve
// attempts, missingCurves the vertices left without their curve.
BuildStatus CreateAlignmentFromPolygon(const wchar_t* site, const wchar_t* name,
                                       const wchar_t* style, const wchar_t* labelSet,
                                       double startStation, reb::VertexArray& polygon,
                                       const wchar_t* layer, int* attempts = nullptr,
                                       std::vector<int>* missingCurves = nullptr,
                                       std::vector<CString>* notes = nullptr);

}  // namespace civreb
