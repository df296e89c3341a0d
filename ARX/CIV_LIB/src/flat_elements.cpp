#include "flat_elements.h"

#include "civ_records.h"

#include <cmath>

namespace civlib {

namespace {

// A of the clothoid that carries the spiral; for a spiral between two radii
// the A of the whole clothoid from its tangent point.
double spiralParameter(const taxel& t)
{
    const double r = std::fabs(t.radius);
    if (t.radius2 != 0.0)
        return std::sqrt(r * t.length / (1 - r / std::fabs(t.radius2)));
    return std::sqrt(r * t.length);
}

}  // namespace

void writeFlatElements(const CPtrArray& elements, double startStation, double* output)
{
    const INT_PTR n = elements.GetSize();
    output[0] = static_cast<double>(n) + 0.1;
    output[1] = startStation;
    double station = startStation;
    for (INT_PTR i = 0; i < n; ++i) {
        const taxel& t = *static_cast<const taxel*>(elements.GetAt(i));
        double* v = output + 2 + 8 * i;
        v[0] = t.type + 0.1;
        v[1] = station;
        v[2] = t.length;
        v[3] = t.startX;
        v[4] = t.startY;
        v[5] = t.radius;
        v[6] = spiralParameter(t);
        v[7] = t.startDirection;
        station += t.length;
    }
}

}  // namespace civlib
