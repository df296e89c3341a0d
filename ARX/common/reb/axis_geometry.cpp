#include "reb/axis_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace reb {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// A as written (3 decimals) and the lengths from rounded stations agree with
// A² = R·L only to this relative tolerance.
constexpr double kSpiralTolerance = 2e-3;
constexpr int kSpiralSteps = 256;

double Curvature(double radius)
{
    return radius == 0.0 ? 0.0 : 1.0 / radius;
}

// Negated for the file's sign; a straight stays 0, not -0.
double FileRadius(double radius)
{
    return radius == 0.0 ? 0.0 : -radius;
}

}  // namespace

double NormalizeDirection(double direction)
{
    direction = std::fmod(direction, kTwoPi);
    if (direction < 0.0)
        direction += kTwoPi;
    return direction >= kTwoPi ? 0.0 : direction;
}

double DirectionFromBearing(double gon)
{
    return NormalizeDirection(kPi / 2.0 - kPi * gon / 200.0);
}

double BearingFromDirection(double direction)
{
    double b = kPi / 2.0 - direction;
    if (b < 0.0)
        b += kTwoPi;
    if (b >= kTwoPi)
        b -= kTwoPi;
    return 200.0 * b / kPi;
}

void ClassifyElement(taxel& element, const taxel& next)
{
    if (element.type != kElementSpiralIn) {
        element.type = element.radius == 0.0 ? kElementLine : kElementArc;
        element.radius2 = 0.0;
        return;
    }
    if (element.radius == 0.0 ||
        (std::fabs(element.radius) > std::fabs(next.radius) && next.radius != 0.0)) {
        element.type = kElementSpiralIn;
        element.radius2 = element.radius;
        element.radius = next.radius;
    } else {
        element.type = kElementSpiralOut;
        element.radius2 = next.radius;
    }
}

bool ClassifyLastSpiral(taxel& element, double a)
{
    const double length = element.length;
    const double a2 = a * a;
    if (length <= 0.0) {
        // Nothing to tell; such an element is dropped as too short.
        element.type = kElementSpiralOut;
        element.radius2 = 0.0;
        return true;
    }
    if (element.radius == 0.0) {
        // From a straight: the curvature grows to L/A²; A is negative for a
        // left turn, whose radius is positive.
        element.type = kElementSpiralIn;
        element.radius2 = 0.0;
        element.radius = (a < 0.0 ? 1.0 : -1.0) * a2 / length;
        return true;
    }
    // Along the spiral the curvature changes by L/A², up or down; A's sign
    // gives the turn, not which. At A² = R·L it ends at the straight (an
    // axis does not end tightening to exactly R/2). Below that only
    // tightening fits; above it both a wider and a tighter end radius do.
    const double rl = std::fabs(element.radius) * length;
    if (std::fabs(a2 - rl) <= rl * kSpiralTolerance) {
        element.type = kElementSpiralOut;
        element.radius2 = 0.0;
        return true;
    }
    if (a2 > rl)
        return false;
    element.type = kElementSpiralIn;
    element.radius2 = element.radius;
    element.radius = element.radius * a2 / (a2 + rl);
    return true;
}

void ComputeElementEnd(taxel& e)
{
    switch (e.type) {
    case kElementArc: {
        e.endDirection = e.startDirection + e.length / e.radius;
        if (e.endDirection > kTwoPi)
            e.endDirection -= kTwoPi;
        if (e.endDirection < 0.0)
            e.endDirection += kTwoPi;
        const double cx = e.startX + e.radius * std::cos(e.startDirection + kPi / 2.0);
        const double cy = e.startY + e.radius * std::sin(e.startDirection + kPi / 2.0);
        e.endX = cx + e.radius * std::cos(e.endDirection - kPi / 2.0);
        e.endY = cy + e.radius * std::sin(e.endDirection - kPi / 2.0);
        return;
    }
    case kElementSpiralIn:
    case kElementSpiralOut: {
        const bool entering = e.type == kElementSpiralIn;
        const double k0 = Curvature(entering ? e.radius2 : e.radius);
        const double k1 = Curvature(entering ? e.radius : e.radius2);
        const double length = e.length;
        auto heading = [&](double s) {
            return e.startDirection + k0 * s + (k1 - k0) * s * s / (2.0 * length);
        };
        // Simpson's rule over the clothoid's unit tangent.
        double sx = 0.0;
        double sy = 0.0;
        const double h = length / kSpiralSteps;
        for (int i = 0; i <= kSpiralSteps; ++i) {
            const double w = (i == 0 || i == kSpiralSteps) ? 1.0 : (i % 2 ? 4.0 : 2.0);
            const double t = heading(i * h);
            sx += w * std::cos(t);
            sy += w * std::sin(t);
        }
        e.endX = e.startX + sx * h / 3.0;
        e.endY = e.startY + sy * h / 3.0;
        e.endDirection = NormalizeDirection(heading(length));
        return;
    }
    default:
        e.endDirection = e.startDirection;
        e.endX = e.startX + e.length * std::cos(e.startDirection);
        e.endY = e.startY + e.length * std::sin(e.startDirection);
        return;
    }
}

double RecordRadiusAtStart(const taxel& e)
{
    switch (e.type) {
    case kElementArc:
    case kElementSpiralOut:
        return FileRadius(e.radius);
    case kElementSpiralIn:
        return FileRadius(e.radius2);
    default:
        return 0.0;
    }
}

double RecordRadiusAtEnd(const taxel& e)
{
    switch (e.type) {
    case kElementArc:
    case kElementSpiralIn:
        return FileRadius(e.radius);
    case kElementSpiralOut:
        return FileRadius(e.radius2);
    default:
        return 0.0;
    }
}

std::optional<double> SpiralParameter(const taxel& e)
{
    if (e.type != kElementSpiralIn && e.type != kElementSpiralOut)
        return 0.0;
    const double r = std::fabs(e.radius);
    const double r2 = std::fabs(e.radius2);
    const double turn = e.radius != 0.0 ? e.radius : e.radius2;
    double a2;
    if (r2 == 0.0 || r == 0.0) {
        a2 = (r2 == 0.0 ? r : r2) * e.length;  // to or from a straight
    } else if (r == r2) {
        return std::nullopt;
    } else {
        // Clothoid between two finite radii: A² = L·R·R2 / (R2 − R), R < R2.
        const double small = std::min(r, r2);
        const double large = std::max(r, r2);
        a2 = e.length * small * large / (large - small);
    }
    const double a = std::sqrt(a2);
    return turn > 0.0 ? -a : a;
}

}  // namespace reb
