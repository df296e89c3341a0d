/*
 * Computes arcs, offsets, intersections and tangents in the plane, with no state kept between
 * calls. Bulge segments take two paths: ArcCentreFromBulge gives OffsetArcSegment a signed radius
 * that tells inward from outward, while ArcFromBulge fills the angles that ArcToPoints walks
 * along. VectorAngle puts directions into one turn for the arcs and circle crossings, and LineLine
 * carries the tangent circle. Input z plays no part in the calculations.
 */
#include "plane_constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bulge_arc.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

AcGePoint3d Flat(double x, double y) { return AcGePoint3d(x, y, 0.0); }

// The vector turned counter-clockwise about z.
AcGeVector3d Turned(const AcGeVector3d& v, double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return AcGeVector3d(v.x * c - v.y * s, v.x * s + v.y * c, 0.0);
}

AcGeVector3d Unit2d(double x, double y)
{
    const double length = std::hypot(x, y);
    return length > 0.0 ? AcGeVector3d(x / length, y / length, 0.0) : AcGeVector3d(0.0, 0.0, 0.0);
}

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Intersection of the lines p + t*u and q + s*v; false when they are parallel.
bool LineLine(const AcGePoint3d& p, const AcGeVector3d& u, const AcGePoint3d& q, const AcGeVector3d& v,
              AcGePoint3d& at)
{
    // The cross product is the two lengths times the sine of the angle between the lines, so the
    // limit is a sine of 1e-12 whatever the lengths. A zero vector counts as parallel.
    const double denominator = Cross(u.x, u.y, v.x, v.y);
    const double scale = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    if (scale == 0.0 || std::fabs(denominator) <= 1e-12 * scale)
        return false;
    const double t = Cross(q.x - p.x, q.y - p.y, v.x, v.y) / denominator;
    at = Flat(p.x + t * u.x, p.y + t * u.y);
    return true;
}

}  // namespace

double ArcCentreFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, AcGePoint3d& centre)
{
    AcGePoint2d c;
    const double r = bulge::ArcCentre(AcGePoint2d(p0.x, p0.y), AcGePoint2d(p1.x, p1.y), bulge, c);
    centre = Flat(c.x, c.y);
    return r;
}

void ArcFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, tarc& arc)
{
    arc = tarc();
    if (std::fabs(bulge) <= 1e-6)
        return;
    // k places the centre from the chord's midpoint, in chord lengths, positive to the left. From
    // (0, 0) to (2, 0) with bulge 0.5, k is 0.375, the centre (1, 0.75) and the radius 1.25.
    const double k = (1.0 / bulge - bulge) / 4.0;
    arc.x = (p0.x + p1.x) / 2.0 - (p1.y - p0.y) * k;
    arc.y = (p0.y + p1.y) / 2.0 + (p1.x - p0.x) * k;
    arc.radius = std::hypot(p0.x - arc.x, p0.y - arc.y);
    arc.start = VectorAngle(AcGeVector3d(p0.x - arc.x, p0.y - arc.y, 0.0));
    arc.end = VectorAngle(AcGeVector3d(p1.x - arc.x, p1.y - arc.y, 0.0));
    if (bulge < 0.0)
        std::swap(arc.start, arc.end);
    arc.direction = bulge > 0.0 ? 1.0 : -1.0;
}

bool OffsetSegment(const AcGePoint3d& p0, const AcGePoint3d& p1, double distance, AcGePoint3d& q0, AcGePoint3d& q1)
{
    // (dy, -dx) is the travel direction turned clockwise. Equal points have no direction and come
    // back unmoved.
    const AcGeVector3d n = Unit2d(p1.y - p0.y, p0.x - p1.x);
    q0 = Flat(p0.x + n.x * distance, p0.y + n.y * distance);
    q1 = Flat(p1.x + n.x * distance, p1.y + n.y * distance);
    return true;
}

bool OffsetArcSegment(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, double distance, AcGePoint3d& q0,
                      AcGePoint3d& q1)
{
    AcGePoint3d c;
    const double r = ArcCentreFromBulge(p0, p1, bulge, c);
    // Opposite signs mean a move towards the centre: an arc with positive bulge has its centre on
    // the left, and positive distances go right. A distance of exactly the radius passes and puts
    // both points on the centre.
    if (r * distance < 0.0 && std::fabs(distance) > std::fabs(r))
        return false;
    const double sign = r < 0.0 ? -1.0 : 1.0;
    const AcGeVector3d u0 = Unit2d(p0.x - c.x, p0.y - c.y) * sign;
    const AcGeVector3d u1 = Unit2d(p1.x - c.x, p1.y - c.y) * sign;
    q0 = Flat(p0.x + u0.x * distance, p0.y + u0.y * distance);
    q1 = Flat(p1.x + u1.x * distance, p1.y + u1.y * distance);
    return true;
}

int SegmentCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& a, const AcGePoint3d& b,
                  AcGePoint3d& point1, AcGePoint3d& point2)
{
    double ax = a.x - centre.x, ay = a.y - centre.y;
    double bx = b.x - centre.x, by = b.y - centre.y;
    // Ordering by x makes the roots independent of the segment's direction: the first has the
    // larger x, or is the upper one on a vertical line.
    if (bx < ax) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    double x1, y1, x2, y2;
    if (ax != bx) {
        const double m = (by - ay) / (bx - ax);
        const double q = ay - m * ax;
        // Discriminant of the line y = mx + q put into the circle about the origin. Radius 5 and a
        // segment from (0, 3) to (10, 3) give 64 and the roots 4 and -4; only the first lies in
        // the box, so the mask is 1.
        const double d = 4.0 * m * m * q * q - 4.0 * (q * q - radius * radius) * (m * m + 1.0);
        if (d < 0.0)
            return -1;
        x1 = (std::sqrt(d) - 2.0 * m * q) / (2.0 * m * m + 2.0);
        x2 = (-2.0 * m * q - std::sqrt(d)) / (2.0 * m * m + 2.0);
        y1 = m * x1 + q;
        y2 = m * x2 + q;
    } else {
        const double rest = radius * radius - ax * ax;
        if (rest < 0.0)
            return -1;
        x1 = x2 = ax;
        y1 = std::sqrt(rest);
        y2 = -y1;
    }
    auto inBox = [&](double x, double y) {
        return x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) && y <= std::max(ay, by);
    };
    int mask = 0;
    point1 = kNoPoint;
    point2 = kNoPoint;
    if (inBox(x1, y1)) {
        mask |= 1;
        point1 = Flat(x1 + centre.x, y1 + centre.y);
    }
    if (inBox(x2, y2)) {
        mask |= 2;
        point2 = Flat(x2 + centre.x, y2 + centre.y);
    }
    return mask;
}

int CircleCircle(const AcGePoint3d& centre1, const AcGePoint3d& centre2, double radius1, double radius2,
                 AcGePoint3d& point1, AcGePoint3d& point2)
{
    // Measured from the larger circle, a touching point lies towards the other centre whether the
    // circles touch from inside or outside.
    const bool firstLarger = radius1 >= radius2;
    const double big = firstLarger ? radius1 : radius2;
    const double small = firstLarger ? radius2 : radius1;
    const AcGePoint3d& c = firstLarger ? centre1 : centre2;
    const AcGePoint3d& other = firstLarger ? centre2 : centre1;
    const double dx = other.x - c.x;
    const double dy = other.y - c.y;
    const double d = std::hypot(dx, dy);
    const double phi = d == 0.0 ? 0.0 : VectorAngle(AcGeVector3d(dx, dy, 0.0));
    point1 = kNoPoint;
    point2 = kNoPoint;
    if ((d > big && d == big + small) || (big > d && d + small == big)) {
        point1 = Flat(c.x + big * std::cos(phi), c.y + big * std::sin(phi));
        return 1;
    }
    if (big - small < d && d < big + small) {
        // Law of cosines at the larger circle's centre. Centres (0, 0) and (6, 0) with radii 5
        // give a cosine of 0.6 and the points (3, 4) and (3, -4). point1 lies left of the
        // direction from the larger circle to the smaller, so swapping the radii can swap the
        // points.
        const double alpha = std::acos((d * d + big * big - small * small) / (2.0 * d * big));
        const AcGePoint3d a = Flat(c.x + big * std::cos(phi + alpha), c.y + big * std::sin(phi + alpha));
        const AcGePoint3d b = Flat(c.x + big * std::cos(phi - alpha), c.y + big * std::sin(phi - alpha));
        auto onSmall = [&](const AcGePoint3d& p) {
            const double sq = (p.x - other.x) * (p.x - other.x) + (p.y - other.y) * (p.y - other.y);
            return std::fabs(sq - small * small) < 1e-4;
        };
        if (onSmall(a) || onSmall(b)) {
            point1 = a;
            point2 = b;
            return 3;
        }
    }
    return -1;
}

double VectorAngle(const AcGeVector3d& vector)
{
    // The zero vector has no direction; 0 rather than the NaN of 0/0.
    if (vector.x == 0.0 && vector.y == 0.0)
        return 0.0;
    // atan covers only the right half plane; pi is added for negative x and 2pi for the fourth
    // quadrant to bring the angle into one turn.
    double a = std::atan(vector.y / vector.x);
    if (vector.x < 0.0)
        a += kPi;
    else if (vector.y < 0.0)
        a += kTwoPi;
    return a;
}

double AngleBetween(const AcGeVector3d& first, const AcGeVector3d& second, bool counterClockwise)
{
    const double a1 = VectorAngle(first);
    const double a2 = VectorAngle(second);
    // A full turn corrects sweeps across the x axis: 350 to 10 degrees is +20 counter-clockwise,
    // 10 to 350 is -20 clockwise. Equal directions give 0, not a full turn.
    if (counterClockwise)
        return a2 >= a1 ? a2 - a1 : a2 + kTwoPi - a1;
    return a1 >= a2 ? a2 - a1 : a2 - a1 - kTwoPi;
}

bool OuterTangentPoints(const AcGePoint3d& centre1, double radius1, const AcGePoint3d& centre2, double radius2,
                        AcGePoint3d& touch1, AcGePoint3d& touch2, int side)
{
    touch1 = AcGePoint3d(0.0, 0.0, 0.0);
    touch2 = AcGePoint3d(0.0, 0.0, 0.0);
    if (side != 1 && side != -1)
        return false;
    // The steps below need circle 1 to be the smaller. Swapping the circles reverses the direction
    // between them, so side changes sign; the outputs swap too, which keeps touch1 on the caller's
    // first circle.
    if (radius1 > radius2)
        return OuterTangentPoints(centre2, radius2, centre1, radius1, touch2, touch1, -side);
    const double d = std::hypot(centre2.x - centre1.x, centre2.y - centre1.y);
    const AcGeVector3d u = Unit2d(centre2.x - centre1.x, centre2.y - centre1.y);
    const double dr = radius2 - radius1;
    if (dr + 1e-6 >= d)
        return false;
    if (dr < 1e-6) {
        const AcGeVector3d n = Turned(u, -side * kPi / 2.0);
        touch1 = Flat(centre1.x + n.x * radius1, centre1.y + n.y * radius1);
        touch2 = Flat(centre2.x + n.x * radius2, centre2.y + n.y * radius2);
        return true;
    }
    // h is where the two outer tangents meet, behind the smaller circle, with l / radius1 = (l +
    // d) / radius2. Radii 3 and 6 at distance 5 give l = 5, a sine of 0.6 and touching points 4
    // and 8 from h.
    const double l = d * radius1 / dr;
    const AcGePoint3d h = Flat(centre1.x - l * u.x, centre1.y - l * u.y);
    const AcGeVector3d v = Turned(u, -side * std::asin(radius1 / l));
    const double s1 = std::sqrt(l * l - radius1 * radius1);
    const double s2 = std::sqrt((l + d) * (l + d) - radius2 * radius2);
    touch1 = Flat(h.x + v.x * s1, h.y + v.y * s1);
    touch2 = Flat(h.x + v.x * s2, h.y + v.y * s2);
    return true;
}

bool TangentPointFromPoint(const AcGePoint3d& p, const AcGePoint3d& centre, double radius, AcGePoint3d& touch,
                           int side)
{
    touch = AcGePoint3d(0.0, 0.0, 0.0);
    if (side != 1 && side != -1)
        return false;
    const double d = std::hypot(centre.x - p.x, centre.y - p.y);
    if (radius + 1e-6 >= d)
        return false;
    // p, the centre and the touching point form a right-angled triangle with hypotenuse d: radius
    // 3 at distance 5 gives a tangent length of 4.
    const AcGeVector3d u = Turned(Unit2d(centre.x - p.x, centre.y - p.y), -side * std::asin(radius / d));
    const double s = std::sqrt(d * d - radius * radius);
    touch = Flat(p.x + u.x * s, p.y + u.y * s);
    return true;
}

int TangentCircleAtPoint(const AcGePoint3d& p0, const AcGeVector3d& direction, const AcGePoint3d& p2,
                         const AcGePoint3d& p3, int side, AcGePoint3d& centre, double& radius, AcGePoint3d& touch)
{
    centre = kNoPoint;
    radius = 0.0;
    if (side != 1 && side != -1 && side != 2)
        return 0;
    const AcGeVector3d line(p3.x - p2.x, p3.y - p2.y, 0.0);
    AcGePoint3d x;
    if (!LineLine(p0, direction, p2, line, x))
        return 0;
    const AcGeVector3d along = Unit2d(line.x, line.y);
    const double reach = std::hypot(x.x - p0.x, x.y - p0.y);
    // Both tangent lengths from x are equal, so T is as far from x as p0, taken ahead of x in the
    // direction p2 to p3; exchanging p2 and p3 gives the other circle. For p0 (0, 0), direction
    // (1, 0) and the line (3, -5) to (3, 5), T is (3, 3), the centre (0, 3) and the position 2.
    const AcGePoint3d t = Flat(x.x + along.x * reach, x.y + along.y * reach);
    const double fromP2 = (t.x - p2.x) * along.x + (t.y - p2.y) * along.y;
    const int position = fromP2 < 0.0 ? 1 : (fromP2 <= std::hypot(line.x, line.y) ? 2 : 3);
    AcGePoint3d c;
    if (!LineLine(p0, AcGeVector3d(-direction.y, direction.x, 0.0), t, AcGeVector3d(-line.y, line.x, 0.0), c))
        c = p0;  // p0 lies on the second line: the circle shrinks to it
    centre = c;
    radius = std::hypot(c.x - p0.x, c.y - p0.y);
    touch = t;
    // Positive when the centre lies right of direction. A refusal here leaves the refused circle
    // in the outputs, so only the return value tells.
    const double s = (c.x - p0.x) * direction.y - (c.y - p0.y) * direction.x;
    if ((side == 1 && s < 0.0) || (side == -1 && s > 0.0))
        return 0;
    return position;
}

void ArcToPoints(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, double tolerance,
                 AcGePoint3dArray& points)
{
    tarc arc;
    ArcFromBulge(p0, p1, bulge, arc);
    if (arc.radius <= 0.0) {
        points.append(p0);
        points.append(p1);
        return;
    }
    double sweep = arc.end - arc.start;
    if (arc.end <= arc.start)
        sweep += kTwoPi;
    // Half the angle of a chord whose height of arc equals tolerance; the clamp keeps acos defined
    // when tolerance exceeds the diameter.
    const double half = std::acos(std::clamp((arc.radius - tolerance) / arc.radius, -1.0, 1.0));
    if (sweep <= 2.0 * half) {
        points.append(p0);
        points.append(p1);
        return;
    }
    // Rounding down and adding one keeps each step within the allowed angle: a half circle of
    // radius 1 with tolerance 0.5 allows 120 degrees, so it gets 2 chords of 90.
    const int chords = static_cast<int>(sweep / (2.0 * half)) + 1;
    const double step = sweep / chords;
    for (int i = 0; i <= chords; ++i) {
        const double v = i * step;
        // A clockwise arc has the angle of p0 in arc.end, so it is walked backwards to keep the
        // points in order from p0 to p1.
        const double a = arc.direction > 0.0 ? arc.start + v : arc.end - v;
        points.append(Flat(arc.x + arc.radius * std::cos(a), arc.y + arc.radius * std::sin(a)));
    }
}

double ShapeFactor(double gon)
{
    const double slack = kJunctionAngleSlack * 200.0 / std::numbers::pi;
    // Rises from 1.5 at 80 gon to 2.5 at 100 and falls back to 1.5 at 120, so 90 and 110 both give
    // 2. Angles within the slack are held at 1.5.
    if (gon >= 80.0 - slack && gon <= 100.0)
        return 1.5 + 0.05 * (std::max(gon, 80.0) - 80.0);
    if (gon > 100.0 && gon <= 120.0 + slack)
        return 2.5 - 0.05 * (std::min(gon, 120.0) - 100.0);
    return 0.0;
}

CString RadiusTextPlus2_5(CString text)
{
    CString result;
    result.Format(L"%g", _wtof(text) - 10.0 + 12.5);
    return result;
}
