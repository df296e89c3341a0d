#pragma once
// The short line or arc an alignment is drawn with ahead of a spiral that
// starts it, since the host attaches a spiral only to an entity before it.
// The lead-in continues a guide: a long fixed line in the spiral's start
// bearing, taken away once the lead-in stands. A direction taken from two
// points carries their rounding divided by their distance: 3 mm apart at an
// easting of 32,500,000 that turns the whole axis by some 0.04 mgon, 1 km
// apart by nothing measurable.

#include <cmath>
#include <numbers>

namespace leadin {

inline constexpr double kLength = 0.003;
inline constexpr double kGuide = 1000.0;

struct Pose {
    double x = 0.0, y = 0.0;
    double direction = 0.0;  // radians counter-clockwise from +x
};

// Where the lead-in starts for a spiral starting at (x, y) in direction:
// a line when radius is 0, else an arc of that radius (positive turning
// counter-clockwise) that ends there tangent to the spiral.
inline Pose Start(double x, double y, double direction, double radius)
{
    if (radius == 0.0)
        return {x - kLength * std::cos(direction), y - kLength * std::sin(direction), direction};
    const double s = radius > 0.0 ? 1.0 : -1.0, r = std::fabs(radius), half = std::numbers::pi / 2;
    const double cx = x + r * std::cos(direction + s * half), cy = y + r * std::sin(direction + s * half);
    const double a = direction - s * half - s * kLength / r;
    return {cx + r * std::cos(a), cy + r * std::sin(a), direction - s * kLength / r};
}

// The start of the guide that ends at the lead-in's start.
inline Pose GuideStart(const Pose& leadIn)
{
    return {leadIn.x - kGuide * std::cos(leadIn.direction), leadIn.y - kGuide * std::sin(leadIn.direction),
            leadIn.direction};
}

}  // namespace leadin
