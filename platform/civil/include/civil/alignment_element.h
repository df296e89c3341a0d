#pragma once

namespace vantor::civil {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

// A position on an element with its tangent direction (radians counter-clockwise
// from +x) and curvature (positive when turning left).
struct ElementPose {
    Point2 point;
    double direction = 0.0;
    double curvature = 0.0;
};

enum class ElementKind { Line, Arc, Spiral };

// One horizontal element. Curvature varies linearly from startCurvature to
// endCurvature along the length: constant zero for lines, constant for arcs,
// linear for clothoids (entering: from 0, leaving: to 0, compound: between two
// finite radii).
class AlignmentElement {
public:
    static AlignmentElement line(Point2 start, double direction, double length);
    static AlignmentElement line(Point2 start, Point2 end);
    // radius > 0 turns left, < 0 turns right.
    static AlignmentElement arc(Point2 start, double direction, double radius, double length);
    // Radii signed like arcs; 0 stands for an infinite radius.
    static AlignmentElement spiral(Point2 start, double direction, double startRadius,
                                   double endRadius, double length);
    // A member of zero length of an entity group (a spiral-arc-spiral group
    // whose arc or one spiral vanished): a point with direction and curvatures.
    static AlignmentElement empty(ElementKind kind, Point2 at, double direction, double startCurvature,
                                  double endCurvature);
    // Exactly the element an earlier one reported through kind(), start(),
    // startDirection(), length() and the two curvatures (filing).
    static AlignmentElement fromCurvatures(ElementKind kind, Point2 start, double direction,
                                           double length, double startCurvature,
                                           double endCurvature);

    ElementKind kind() const { return kind_; }
    double length() const { return length_; }
    Point2 start() const { return start_; }
    double startDirection() const { return direction_; }
    double startCurvature() const { return k0_; }
    double endCurvature() const { return k1_; }
    // Signed radius at either end, 0 when infinite.
    double startRadius() const;
    double endRadius() const;

    // Pose at distance s from the start (0 <= s <= length; not clamped).
    ElementPose poseAt(double s) const;
    ElementPose endPose() const { return poseAt(length_); }

    // Distance along the element of the foot of the perpendicular from p,
    // clamped to [0, length].
    double project(Point2 p) const;

private:
    AlignmentElement(ElementKind kind, Point2 start, double direction, double length,
                     double k0, double k1, bool allowEmpty = false);

    ElementKind kind_;
    Point2 start_;
    double direction_;
    double length_;
    double k0_;
    double k1_;
    // Spirals: the clothoid that carries them, in Fresnel form (see poseAt).
    double a_ = 0.0;      // sqrt(pi / |dk/ds|)
    double u0_ = 0.0;     // clothoid arc length at the element start
    double phi_ = 0.0;    // direction at the clothoid's origin
    double f0c_ = 0.0;    // Fresnel values at the element start
    double f0s_ = 0.0;
};

// Radians counter-clockwise from +x -> bearing clockwise from north in [0, 2 pi).
double bearingFromDirection(double direction);
double directionFromBearing(double bearing);

} // namespace vantor::civil
