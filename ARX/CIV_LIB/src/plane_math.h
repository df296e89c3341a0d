#pragma once
// Small plane helpers shared by the readers and builders of the library.

#include <cmath>
#include <numbers>

namespace civlib {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct XY {
    double x = 0.0;
    double y = 0.0;
};

inline double distance(XY a, XY b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Direction of the segment a->b in [0, 2pi), 0 for a degenerate segment.
inline double segmentDirection(XY a, XY b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9)
        return 0.0;
    double d = std::atan(dy / dx);
    if (dx < 0)
        d += kPi;
    if (d < 0)
        d += kTwoPi;
    return d;
}

// The host reports bearings clockwise from north.
inline double directionFromHostBearing(double bearing)
{
    double d = kPi / 2 - bearing;
    if (d < 0)
        d += kTwoPi;
    else if (d > kTwoPi)
        d -= kTwoPi;
    return d;
}

// Intersection of the lines through a with direction da and through b with
// direction db (kelua_c3d_ill); false for parallel lines.
bool intersectLines(XY a, double da, XY b, double db, XY& at);

}  // namespace civlib
