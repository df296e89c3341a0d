#pragma once
// Grades, tangent lengths and shares of a profile's vertex list.

#include "civ_records.h"

#include <vector>

namespace civlib {

// Curve class a host PVI reported: -1 none, 0 circular, 1 parabolic.
// Fills grades along the list's direction and, at interior vertices, the
// curve class and tangent length; the end vertices never get a curve.
void finishReadVertices(const std::vector<tvert*>& vertices, const std::vector<int>& reportedClass);

// Grades, tangent lengths and shares of the interior vertices of a polygon
// that is about to become a profile.
void prepareVerticesForProfile(const std::vector<tvert*>& vertices);

}  // namespace civlib
