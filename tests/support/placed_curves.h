#pragma once
// Every kind of curve a user may draw, placed as other programs file it: in
// the world, mirrored (normal -Z), in a plane a hair off the level (as
// rotations and round-off leave it) or in a slanted plane. Points of the
// plane are given in its own coordinates by the arbitrary-axis rule of the
// file format, worked out here apart from the platform. A curve in a level
// placement lies where its world twin lies; in a slanted one, its vertices
// stand above the twin's in that plane, so its plan is the twin's.

#include "mirrored_curves.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace vantor::test {

struct Vec3 {
    double x, y, z;
};

inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 unit(const Vec3& a)
{
    const double l = std::sqrt(dot(a, a));
    return {a.x / l, a.y / l, a.z / l};
}

struct Placement {
    const char* name;
    Vec3 normal;
    bool level() const { return std::hypot(normal.x, normal.y) <= 1e-8 * std::fabs(normal.z); }
};

inline constexpr Placement kPlacements[] = {
    {"world", {0, 0, 1}},           {"mirrored", {0, 0, -1}},     {"normal (1e-10,0,1)", {1e-10, 0, 1}},
    {"normal (0,1e-9,-1)", {0, 1e-9, -1}}, {"oblique (0.6,0,0.8)", {0.6, 0, 0.8}},
};

// The plane's own axes (x, y, normal) by the arbitrary-axis rule.
struct PlaneAxes {
    Vec3 ax, ay, n;
    explicit PlaneAxes(const Vec3& normal) : n(unit(normal))
    {
        const bool nearZ = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
        ax = unit(cross(nearZ ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, n));
        ay = cross(n, ax);
    }
    Vec3 own(const Vec3& world) const { return {dot(world, ax), dot(world, ay), dot(world, n)}; }
};

// A point of the plan and the bulge of the segment from it, counter-clockwise seen from above.
struct PlanPoint {
    double x, y, bulge;
};

enum class Kind {
    kLine,
    kArc,
    kArcReversed,
    kCircle,
    kLwPolyline,
    kLwPolylineClosed,
    kLwPolylineOneVertex,
    kLwPolylineCoincident,
    kLwPolylineCircle,
    kPolyline2d,
    kPolylineFitCurve,
    kPolylineSplineFit,
    kFitTwin,
    kPolyline3d,
    kPolyline3dSplineFit,
    kSpline,
    kEllipse,
};

inline const char* kindName(Kind k)
{
    static const char* const names[] = {"LINE",           "ARC",           "LWPOLYLINE as ARC reversed", "CIRCLE",
                                        "LWPOLYLINE",     "closed LWPOLYLINE", "LWPOLYLINE 1 vertex",
                                        "LWPOLYLINE coincident", "LWPOLYLINE circle", "POLYLINE 2D", "POLYLINE fit-curve",
                                        "POLYLINE spline-fit", "LWPOLYLINE through fit points", "POLYLINE 3D", "POLYLINE 3D spline-fit",
                                        "SPLINE",         "ELLIPSE"};
    return names[static_cast<int>(k)];
}

inline constexpr Kind kKinds[] = {Kind::kLine,          Kind::kArc,           Kind::kArcReversed,
                                  Kind::kCircle,        Kind::kLwPolyline,
                                  Kind::kLwPolylineClosed, Kind::kLwPolylineOneVertex,
                                  Kind::kLwPolylineCoincident, Kind::kLwPolylineCircle,
                                  Kind::kPolyline2d,
                                  Kind::kPolylineFitCurve, Kind::kPolylineSplineFit, Kind::kFitTwin,
                                  Kind::kPolyline3d,    Kind::kPolyline3dSplineFit,
                                  Kind::kSpline,        Kind::kEllipse};

// Whether the kind holds arcs: such a curve in a slanted plane is no plan curve.
inline bool holdsArcs(Kind k)
{
    return k == Kind::kArc || k == Kind::kArcReversed || k == Kind::kCircle || k == Kind::kLwPolyline || k == Kind::kLwPolylineClosed ||
           k == Kind::kLwPolylineCircle ||
           k == Kind::kPolyline2d || k == Kind::kPolylineFitCurve || k == Kind::kEllipse || k == Kind::kSpline;
}

// The fit points of the spline-fit polylines and the SPLINE (their plan), and
// the frame around them that the file holds too.
inline std::vector<PlanPoint> fitPoints()
{
    return {{0, 0, 0}, {40, 25, 0}, {90, 30, 0}, {140, 10, 0}, {180, 40, 0}};
}
inline std::vector<PlanPoint> framePoints()
{
    return {{0, 0, 0}, {20, 40, 0}, {70, 45, 0}, {120, 0, 0}, {165, 5, 0}, {180, 40, 0}};
}

// The plan of the polyline kinds: straight, a bulge of each sense, at height 12.5.
inline std::vector<PlanPoint> polylinePoints()
{
    return {{0, 0, 0}, {100, 0, 0.3}, {160, 60, -0.2}, {160, 140, 0}};
}

namespace placed_detail {

using mirrored_detail::group;

inline void common(std::ostringstream& out, const char* type, const std::string& handle)
{
    group(out, 0, type);
    group(out, 5, handle);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
}

inline void normal(std::ostringstream& out, const Vec3& n)
{
    group(out, 210, n.x);
    group(out, 220, n.y);
    group(out, 230, n.z);
}

inline void point(std::ostringstream& out, int code, const Vec3& p)
{
    group(out, code, p.x);
    group(out, code + 10, p.y);
    group(out, code + 20, p.z);
}

}  // namespace placed_detail

// One curve of a kind at (ox, oy), height h, in the placement, as DXF text
// with its handle. The twin's world points: (x, y) of the plan, z = h on a
// level plane, else lifted into the slanted plane through (ox, oy, h).
class PlacedCurve {
public:
    PlacedCurve(Kind kind, const Placement& placement, double ox, double oy, double h)
        : kind_(kind), axes_(placement.normal), level_(placement.level()), ox_(ox), oy_(oy), h_(h),
          sense_(placement.normal.z < 0 ? -1.0 : 1.0)
    {
    }

    // The world point above the plan point (x, y) relative to the place.
    Vec3 world(double x, double y) const
    {
        if (level_)
            return {ox_ + x, oy_ + y, h_};
        // In the plane through (ox, oy, h): n . (p - o) = 0.
        const Vec3& n = axes_.n;
        return {ox_ + x, oy_ + y, h_ - (n.x * x + n.y * y) / n.z};
    }

    std::string dxf(const std::string& handle) const
    {
        using namespace placed_detail;
        std::ostringstream out;
        switch (kind_) {
        case Kind::kLine:
            common(out, "LINE", handle);
            group(out, 100, "AcDbLine");
            point(out, 10, world(0, 0));
            point(out, 11, world(100, 30));
            break;
        case Kind::kArc:
        case Kind::kCircle: arc(out, handle); break;
        case Kind::kArcReversed: {
            // The ARC's plan run the other way: what a mirrored ARC, turning
            // about its normal -Z, is in the world.
            const double pi = 3.141592653589793;
            lwPolyline(out, handle,
                       {{60 + 50 * std::cos(230 * pi / 180), 50 * std::sin(230 * pi / 180), -std::tan(200 * pi / 720)},
                        {60 + 50 * std::cos(30 * pi / 180), 50 * std::sin(30 * pi / 180), 0}},
                       false);
            break;
        }
        case Kind::kLwPolyline: lwPolyline(out, handle, polylinePoints(), false); break;
        case Kind::kLwPolylineClosed: lwPolyline(out, handle, polylinePoints(), true); break;
        case Kind::kLwPolylineOneVertex: lwPolyline(out, handle, {{10, 10, 0}}, false); break;
        case Kind::kLwPolylineCoincident:
            lwPolyline(out, handle, {{0, 0, 0}, {50, 20, 0}, {50, 20, 0}, {120, 20, 0}}, false);
            break;
        case Kind::kLwPolylineCircle: lwPolyline(out, handle, {{10, 0, 1.0}, {110, 0, 1.0}}, true); break;
        case Kind::kPolyline2d: polyline2d(out, handle, 0, {}); break;
        case Kind::kPolylineFitCurve: polyline2d(out, handle, 2, {}); break;
        case Kind::kPolylineSplineFit: polyline2d(out, handle, 4, framePoints()); break;
        case Kind::kFitTwin: lwPolyline(out, handle, fitPoints(), true); break;
        case Kind::kPolyline3d: polyline3d(out, handle, false); break;
        case Kind::kPolyline3dSplineFit: polyline3d(out, handle, true); break;
        case Kind::kSpline: spline(out, handle); break;
        case Kind::kEllipse: ellipse(out, handle); break;
        }
        return out.str();
    }

private:
    Vec3 own(double x, double y) const { return axes_.own(world(x, y)); }

    // A plane curve's elevation: its first point's height along the normal.
    double elevation(const std::vector<PlanPoint>& points) const { return own(points[0].x, points[0].y).z; }

    void lwPolyline(std::ostringstream& out, const std::string& h, const std::vector<PlanPoint>& points,
                    bool closed) const
    {
        using namespace placed_detail;
        common(out, "LWPOLYLINE", h);
        group(out, 100, "AcDbPolyline");
        group(out, 90, std::to_string(points.size()));
        group(out, 70, closed ? "1" : "0");
        group(out, 38, elevation(points));
        for (const PlanPoint& p : points) {
            const Vec3 o = own(p.x, p.y);
            group(out, 10, o.x);
            group(out, 20, o.y);
            if (p.bulge != 0.0)
                group(out, 42, sense_ * p.bulge);
        }
        normal(out, axes_.n);
    }

    void vertex(std::ostringstream& out, const std::string& h, const Vec3& at, double bulge, int flags,
                bool threeD) const
    {
        using namespace placed_detail;
        common(out, "VERTEX", h);
        group(out, 100, "AcDbVertex");
        group(out, 100, threeD ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        point(out, 10, at);
        if (bulge != 0.0)
            group(out, 42, bulge);
        group(out, 70, std::to_string(flags));
    }

    // Closed; flags 0 simple, 2 fit-curve (its vertices the fitted ones, with bulges),
    // 4 spline-fit: frame vertices (16) then the fit vertices (8) the curve runs through.
    void polyline2d(std::ostringstream& out, const std::string& h, int flags, const std::vector<PlanPoint>& frame) const
    {
        using namespace placed_detail;
        const std::vector<PlanPoint> points = flags == 4 ? fitPoints() : polylinePoints();
        const double e = elevation(points);
        common(out, "POLYLINE", h);
        group(out, 100, "AcDb2dPolyline");
        group(out, 66, "1");
        point(out, 10, {0, 0, e});
        // Closed, so that a surface takes it as its boundary.
        group(out, 70, std::to_string(flags | 1));
        if (flags == 4)
            group(out, 75, "6");
        normal(out, axes_.n);
        int k = 0x10;
        auto next = [&] {
            char text[16];
            std::snprintf(text, sizeof text, "%02X", k++);
            return h + text;
        };
        for (const PlanPoint& p : frame) {
            const Vec3 o = own(p.x, p.y);
            vertex(out, next(), {o.x, o.y, e}, 0.0, 16, false);
        }
        for (const PlanPoint& p : points) {
            const Vec3 o = own(p.x, p.y);
            vertex(out, next(), {o.x, o.y, e}, sense_ * p.bulge, flags == 4 ? 8 : flags == 2 ? 1 : 0, false);
        }
        common(out, "SEQEND", h + "FF");
    }

    void polyline3d(std::ostringstream& out, const std::string& h, bool splineFit) const
    {
        using namespace placed_detail;
        const std::vector<PlanPoint> points = splineFit ? fitPoints() : polylinePoints();
        common(out, "POLYLINE", h);
        group(out, 100, "AcDb3dPolyline");
        group(out, 66, "1");
        point(out, 10, {0, 0, 0});
        group(out, 70, splineFit ? "12" : "8");
        if (splineFit)
            group(out, 75, "6");
        int k = 0x10;
        auto next = [&] {
            char text[16];
            std::snprintf(text, sizeof text, "%02X", k++);
            return h + text;
        };
        if (splineFit)
            for (const PlanPoint& p : framePoints())
                vertex(out, next(), world(p.x, p.y), 0.0, 32 | 16, true);
        for (const PlanPoint& p : points)
            vertex(out, next(), world(p.x, p.y), 0.0, splineFit ? 32 | 8 : 32, true);
        common(out, "SEQEND", h + "FF");
    }

    // ARC: centre (60, 0) of the plan, radius 50, from 30 to 230 degrees
    // counter-clockwise seen from above; CIRCLE: the whole circle. In a plane
    // seen from below the arc runs the other way about its normal.
    void arc(std::ostringstream& out, const std::string& h) const
    {
        using namespace placed_detail;
        const double pi = 3.141592653589793;
        const double r = 50, from = 30 * pi / 180, to = 230 * pi / 180;
        const Vec3 c = own(60, 0);
        const bool circle = kind_ == Kind::kCircle;
        common(out, circle ? "CIRCLE" : "ARC", h);
        group(out, 100, "AcDbCircle");
        point(out, 10, c);
        group(out, 40, r);
        normal(out, axes_.n);
        if (circle)
            return;
        // Angles of the plan's ends in the plane's own axes.
        auto angle = [&](double a) {
            const Vec3 p = own(60 + r * std::cos(a), r * std::sin(a));
            return std::atan2(p.y - c.y, p.x - c.x) * 180 / pi;
        };
        group(out, 100, "AcDbArc");
        group(out, 50, sense_ > 0 ? angle(from) : angle(to));
        group(out, 51, sense_ > 0 ? angle(to) : angle(from));
    }

    // A cubic SPLINE of the frame points, clamped (in the world, no plane of its own).
    void spline(std::ostringstream& out, const std::string& h) const
    {
        using namespace placed_detail;
        const std::vector<PlanPoint> frame = framePoints();
        common(out, "SPLINE", h);
        group(out, 100, "AcDbSpline");
        group(out, 70, "8");
        group(out, 71, "3");
        group(out, 72, "10");
        group(out, 73, "6");
        group(out, 74, "0");
        for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 2.0, 3.0, 3.0, 3.0, 3.0})
            group(out, 40, k);
        for (const PlanPoint& p : frame)
            point(out, 10, world(p.x, p.y));
    }

    // An ELLIPSE about (60, 0) of the plan, major axis 80 along x, ratio 0.5, whole.
    void ellipse(std::ostringstream& out, const std::string& h) const
    {
        using namespace placed_detail;
        common(out, "ELLIPSE", h);
        group(out, 100, "AcDbEllipse");
        point(out, 10, world(60, 0));
        const Vec3 end = world(140, 0), c = world(60, 0);
        point(out, 11, {end.x - c.x, end.y - c.y, end.z - c.z});
        normal(out, axes_.n);
        group(out, 40, 0.5);
        group(out, 41, 0.0);
        group(out, 42, 2 * 3.141592653589793);
    }

    Kind kind_;
    PlaneAxes axes_;
    bool level_;
    double ox_, oy_, h_;
    double sense_;
};

}  // namespace vantor::test
