#pragma once

#include "acad/gecurve.h"

#include <vector>

namespace vantor::geom {

enum class Extend { None, This, Argument, Both };

struct Intersection {
    AcGePoint3d point;
    double paramA = 0.0;
    double paramB = 0.0;
};

// Points where a meets b, ordered along a (then along b), each once. Extended curves continue past
// their ends. Curves that do not share a height in space do not meet.
std::vector<Intersection> intersect(const Curve& a, const Curve& b, Extend mode = Extend::None);

// The same seen along the z axis of the plane coordinates (heights left out): the points where
// they appear to meet, each at a's height there, so that they lie on a.
std::vector<Intersection> intersectSeenAlongZ(const Curve& a, const Curve& b, Extend mode = Extend::None);

// Points where a curve crosses or touches itself away from its vertices' shared ends.
std::vector<Intersection> selfIntersections(const Curve& c);

}  // namespace vantor::geom
