/*
 * Computes position, direction and curvature along a line, arc or spiral, and the place on it
 * nearest to a point. The factories all end in the constructor, which checks the length and
 * prepares the constants that poseAt needs for a spiral. project builds on poseAt for curved
 * elements. Directions are radians counter-clockwise from the x axis; curvature is 1 / radius,
 * positive to the left, and a radius of 0 stands for straight.
 */
#include "civil/alignment_element.h"

#include "civil/fresnel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace vantor::civil {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double curvatureOf(double radius)
{
    return radius == 0.0 ? 0.0 : 1.0 / radius;
}

} // namespace

// Bearings run clockwise from the y axis within one turn from 0. fmod keeps the sign of its
// dividend, hence the correction: direction pi gives -pi/2, which becomes 3 pi/2.
double bearingFromDirection(double direction)
{
    double b = std::fmod(std::numbers::pi / 2 - direction, kTwoPi);
    if (b < 0)
        b += kTwoPi;
    return b;
}

double directionFromBearing(double bearing)
{
    return bearingFromDirection(bearing); // the mapping is its own inverse
}

AlignmentElement::AlignmentElement(ElementKind kind, Point2 start, double direction,
                                   double length, double k0, double k1, bool allowEmpty)
    : kind_(kind), start_(start), direction_(direction), length_(length), k0_(k0), k1_(k1)
{
    // An empty element must leave here, before the division by length below; its clothoid
    // constants stay unset and poseAt never reads them.
    if (allowEmpty && length == 0.0)
        return;
    // Written as a negation so that NaN is refused too.
    if (!(length > 0.0) || !std::isfinite(length))
        throw std::invalid_argument("element length must be positive");
    if (kind_ != ElementKind::Spiral)
        return;
    // Curvature k(s) = k0 + c s; completing the square, the element is the part
    // of the clothoid k(u) = c u between u0 = k0 / c and u0 + length.
    const double c = (k1 - k0) / length;
    if (c == 0.0)
        throw std::invalid_argument("spiral radii must differ");
    // This scale turns |c| u^2 / 2 into (pi / 2)(u / a)^2, the angle in the standard Fresnel
    // integrals. The sign of c is lost here and put back in poseAt. phi_ is the direction at u =
    // 0, and f0c_ and f0s_ are the values at the start that poseAt subtracts.
    a_ = std::sqrt(std::numbers::pi / std::fabs(c));
    u0_ = k0 / c;
    phi_ = direction - c * u0_ * u0_ / 2;
    const FresnelValue f0 = fresnel(u0_ / a_);
    f0c_ = f0.c;
    f0s_ = f0.s;
}

AlignmentElement AlignmentElement::line(Point2 start, double direction, double length)
{
    return {ElementKind::Line, start, direction, length, 0.0, 0.0};
}

// Two equal points give length 0, which the constructor refuses by throwing.
AlignmentElement AlignmentElement::line(Point2 start, Point2 end)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    return line(start, std::atan2(dy, dx), std::hypot(dx, dy));
}

AlignmentElement AlignmentElement::arc(Point2 start, double direction, double radius,
                                       double length)
{
    if (radius == 0.0)
        throw std::invalid_argument("arc radius must not be zero");
    const double k = 1.0 / radius;
    return {ElementKind::Arc, start, direction, length, k, k};
}

AlignmentElement AlignmentElement::spiral(Point2 start, double direction, double startRadius,
                                          double endRadius, double length)
{
    return {ElementKind::Spiral, start, direction, length, curvatureOf(startRadius),
            curvatureOf(endRadius)};
}

AlignmentElement AlignmentElement::empty(ElementKind kind, Point2 at, double direction,
                                         double startCurvature, double endCurvature)
{
    return {kind, at, direction, 0.0, startCurvature, endCurvature, true};
}

// Takes curvatures directly, without the rounding of a detour through radii. Length 0 is allowed
// for every kind and skips the checks; a line ignores the curvatures given, an arc needs two
// exactly equal ones, and the constructor refuses a spiral whose two are equal.
AlignmentElement AlignmentElement::fromCurvatures(ElementKind kind, Point2 start, double direction,
                                                  double length, double startCurvature,
                                                  double endCurvature)
{
    if (length == 0.0)
        return empty(kind, start, direction, startCurvature, endCurvature);
    switch (kind) {
    case ElementKind::Line:
        return {kind, start, direction, length, 0.0, 0.0};
    case ElementKind::Arc:
        if (startCurvature == 0.0 || startCurvature != endCurvature)
            throw std::invalid_argument("arc curvature must be constant and not zero");
        break;
    case ElementKind::Spiral:
        break;
    }
    return {kind, start, direction, length, startCurvature, endCurvature};
}

double AlignmentElement::startRadius() const
{
    return k0_ == 0.0 ? 0.0 : 1.0 / k0_;
}

double AlignmentElement::endRadius() const
{
    return k1_ == 0.0 ? 0.0 : 1.0 / k1_;
}

// s is not limited to the element: values outside 0 to length_ continue the same curve. An empty
// element answers with its start and its end curvature for any s.
ElementPose AlignmentElement::poseAt(double s) const
{
    if (length_ == 0.0)
        return {start_, direction_, k1_};
    switch (kind_) {
    case ElementKind::Line:
        return {{start_.x + s * std::cos(direction_), start_.y + s * std::sin(direction_)},
                direction_, 0.0};
    case ElementKind::Arc: {
        // Chord form stays accurate for very large radii.
        const double half = k0_ * s / 2;
        // Radius 100 and s 50 give half 0.25 and a chord of 200 sin 0.25, about 49.48, laid off at
        // 0.25 from the start direction.
        const double chord = half == 0.0 ? s : 2 * std::sin(half) / k0_;
        const double chordDirection = direction_ + half;
        return {{start_.x + chord * std::cos(chordDirection),
                 start_.y + chord * std::sin(chordDirection)},
                direction_ + k0_ * s, k0_};
    }
    case ElementKind::Spiral:
        break;
    }
    const double c = (k1_ - k0_) / length_;
    const double sign = c > 0 ? 1.0 : -1.0;
    const double u = u0_ + s;
    const FresnelValue f = fresnel(u / a_);
    // int exp(i (phi + c u^2 / 2)) du = a exp(i phi) (C + i sign S)
    const double dc = a_ * (f.c - f0c_);
    // For negative c the curve is the mirror image, so only the S part changes sign; the result is
    // then turned by phi_.
    const double ds = sign * a_ * (f.s - f0s_);
    const double cp = std::cos(phi_);
    const double sp = std::sin(phi_);
    return {{start_.x + dc * cp - ds * sp, start_.y + dc * sp + ds * cp},
            direction_ + k0_ * s + c * s * s / 2, k0_ + c * s};
}

// Returns the distance along the element, kept within 0 and length_, so a point beyond an end
// projects to that end.
double AlignmentElement::project(Point2 p) const
{
    if (length_ == 0.0)
        return 0.0;
    // A line needs no search: the foot of the perpendicular, kept on it.
    if (kind_ == ElementKind::Line)
        return std::clamp((p.x - start_.x) * std::cos(direction_) + (p.y - start_.y) * std::sin(direction_),
                          0.0, length_);
    // The residual is the part of the offset to p along the tangent, zero where the offset is
    // perpendicular. Its derivative vanishes when p is the centre of curvature; the loop below
    // then stops and keeps its current s.
    auto residual = [&](double s, double& derivative) {
        const ElementPose pose = poseAt(s);
        const double dx = p.x - pose.point.x;
        const double dy = p.y - pose.point.y;
        const double ct = std::cos(pose.direction);
        const double st = std::sin(pose.direction);
        derivative = -1.0 + pose.curvature * (-dx * st + dy * ct);
        return dx * ct + dy * st;
    };
    // Coarse start from samples, then Newton on the tangential residual.
    const int samples = std::max(4, static_cast<int>(length_ / 5.0));
    double best = 0.0;
    double bestDistance = INFINITY;
    for (int i = 0; i <= samples; ++i) {
        const double s = length_ * i / samples;
        const ElementPose pose = poseAt(s);
        const double d = std::hypot(p.x - pose.point.x, p.y - pose.point.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    double s = best;
    for (int i = 0; i < 50; ++i) {
        double derivative = 0.0;
        const double f = residual(s, derivative);
        if (derivative == 0.0)
            break;
        const double next = std::clamp(s - f / derivative, 0.0, length_);
        const double step = std::fabs(next - s);
        s = next;
        // The clamp can hold s at an end, which makes the step 0 and also finishes the loop.
        if (step < 1e-13 * std::max(1.0, length_))
            break;
    }
    return s;
}

} // namespace vantor::civil
