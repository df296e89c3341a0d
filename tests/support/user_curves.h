#pragma once
// A path of the plan as a user may have drawn it: a lightweight polyline, an
// old-style 2D POLYLINE or (one arc) an ARC, in the world or mirrored (in the
// plane seen from below, normal -Z, its points, bulges, angles and height
// given in that plane, as other programs file a mirror). Filed as DXF text and
// read as a user's drawing is, so a fixture meets them as the reader gives
// them. Every form of a path lies where its world twin, the world's
// lightweight polyline of the same vertices, lies.

#include "mirrored_curves.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vantor::test {

struct PlanVertex {
    double x, y;
    double bulge;  // of the segment that starts here, counter-clockwise seen from above
};

struct PlanPath {
    std::vector<PlanVertex> vertices;
    bool closed = false;
    double height = 0.0;  // world z of the path's plane
};

enum class DrawnAs { kLwPolyline, kPolyline, kArc };

struct UserCurve {
    DrawnAs kind;
    bool mirrored;
};

inline std::string curveName(const UserCurve& c)
{
    const char* kind = c.kind == DrawnAs::kLwPolyline ? "LWPOLYLINE" : c.kind == DrawnAs::kPolyline ? "POLYLINE" : "ARC";
    return std::string(c.mirrored ? "mirrored " : "world ") + kind;
}

// The path run the other way.
inline PlanPath reversedPath(const PlanPath& p)
{
    PlanPath r = p;
    const size_t n = p.vertices.size();
    for (size_t k = 0; k < n; ++k) {
        const PlanVertex& v = p.vertices[n - 1 - k];
        const size_t before = (n - 1 - k + n - 1) % n;  // the segment that ends at v
        r.vertices[k] = {v.x, v.y, (k + 1 < n || p.closed) ? -p.vertices[before].bulge : 0.0};
    }
    if (!p.closed)
        r.vertices.back().bulge = 0.0;
    return r;
}

// An ARC always turns counter-clockwise about its normal: a world ARC runs
// counter-clockwise in the plan, a mirrored one clockwise. The path whose
// direction the ARC of this one-arc path keeps (the path itself or reversed).
inline PlanPath arcRunOf(const PlanPath& p, bool mirrored)
{
    const bool clockwise = p.vertices[0].bulge < 0.0;
    return clockwise == mirrored ? p : reversedPath(p);
}

namespace user_curves_detail {

using mirrored_detail::group;

inline void common(std::ostringstream& out, const char* type, const std::string& handle = {})
{
    group(out, 0, type);
    if (!handle.empty())
        group(out, 5, handle);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
}

inline void normal(std::ostringstream& out, bool mirrored)
{
    if (!mirrored)
        return;
    group(out, 210, 0.0);
    group(out, 220, 0.0);
    group(out, 230, -1.0);
}

// In the plane seen from below: x turns round, arcs turn the other way, and
// the plane's elevation is measured down.
inline double ocsX(double x, bool mirrored) { return mirrored ? -x : x; }
inline double ocsBulge(double b, bool mirrored) { return mirrored ? -b : b; }
inline double elevation(double height, bool mirrored) { return mirrored ? -height : height; }

inline void lwPolyline(std::ostringstream& out, const PlanPath& p, bool m, const std::string& h)
{
    common(out, "LWPOLYLINE", h);
    group(out, 100, "AcDbPolyline");
    group(out, 90, std::to_string(p.vertices.size()));
    group(out, 70, p.closed ? "1" : "0");
    group(out, 38, elevation(p.height, m));
    for (const PlanVertex& v : p.vertices) {
        group(out, 10, ocsX(v.x, m));
        group(out, 20, v.y);
        if (v.bulge != 0.0)
            group(out, 42, ocsBulge(v.bulge, m));
    }
    normal(out, m);
}

inline void polyline(std::ostringstream& out, const PlanPath& p, bool m, const std::string& h)
{
    common(out, "POLYLINE", h);
    group(out, 100, "AcDb2dPolyline");
    group(out, 66, "1");
    group(out, 10, 0.0);
    group(out, 20, 0.0);
    group(out, 30, elevation(p.height, m));
    group(out, 70, p.closed ? "1" : "0");
    normal(out, m);
    // Vertices and end marker take handles after the polyline's, so that a
    // reader never gives one a handle the drawing uses.
    int k = 0x10;
    for (const PlanVertex& v : p.vertices) {
        char vertexHandle[16];
        std::snprintf(vertexHandle, sizeof vertexHandle, "%02X", k++);
        common(out, "VERTEX", h.empty() ? std::string() : h + vertexHandle);
        group(out, 100, "AcDbVertex");
        group(out, 100, "AcDb2dVertex");
        group(out, 10, ocsX(v.x, m));
        group(out, 20, v.y);
        group(out, 30, elevation(p.height, m));
        if (v.bulge != 0.0)
            group(out, 42, ocsBulge(v.bulge, m));
        group(out, 70, "0");
    }
    common(out, "SEQEND", h.empty() ? std::string() : h + "FF");
}

// The one arc of the path, from its own plane.
inline void arc(std::ostringstream& out, const PlanPath& path, bool m, const std::string& h)
{
    const PlanPath p = arcRunOf(path, m);
    const PlanVertex a{ocsX(p.vertices[0].x, m), p.vertices[0].y, 0}, b{ocsX(p.vertices[1].x, m), p.vertices[1].y, 0};
    const double bulge = std::fabs(p.vertices[0].bulge);  // counter-clockwise in its own plane
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    const double radius = chord * (1.0 + bulge * bulge) / (4.0 * bulge);
    // The centre lies left of the chord by the sagitta's complement.
    const double toCentre = radius - chord * bulge / 2.0;
    const double cx = (a.x + b.x) / 2.0 - (b.y - a.y) / chord * toCentre;
    const double cy = (a.y + b.y) / 2.0 + (b.x - a.x) / chord * toCentre;
    const double degrees = 180.0 / std::numbers::pi;
    common(out, "ARC", h);
    group(out, 100, "AcDbCircle");
    group(out, 10, cx);
    group(out, 20, cy);
    group(out, 30, elevation(p.height, m));
    group(out, 40, radius);
    normal(out, m);
    group(out, 100, "AcDbArc");
    group(out, 50, std::atan2(a.y - cy, a.x - cx) * degrees);
    group(out, 51, std::atan2(b.y - cy, b.x - cx) * degrees);
}

}  // namespace user_curves_detail

// The DXF text of the path drawn as the curve, with its handle (hexadecimal).
inline std::string curveDxf(const PlanPath& path, const UserCurve& c, const std::string& handle)
{
    std::ostringstream out;
    if (c.kind == DrawnAs::kLwPolyline)
        user_curves_detail::lwPolyline(out, path, c.mirrored, handle);
    else if (c.kind == DrawnAs::kPolyline)
        user_curves_detail::polyline(out, path, c.mirrored, handle);
    else
        user_curves_detail::arc(out, path, c.mirrored, handle);
    return out.str();
}

// A drawing file of the entities' DXF texts in model space.
inline std::string drawingDxf(const std::vector<std::string>& entities)
{
    std::ostringstream out;
    mirrored_detail::group(out, 0, "SECTION");
    mirrored_detail::group(out, 2, "ENTITIES");
    for (const std::string& e : entities)
        out << e;
    mirrored_detail::group(out, 0, "ENDSEC");
    mirrored_detail::group(out, 0, "EOF");
    return out.str();
}

// The entities of a saved drawing, without the subentities of old-style polylines.
inline int savedEntityCount(const std::filesystem::path& saved)
{
    std::ifstream in(saved, std::ios::binary);
    std::string code, value;
    bool inEntities = false;
    int count = 0;
    while (std::getline(in, code) && std::getline(in, value)) {
        auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(" \r"));
            t.erase(t.find_last_not_of(" \r") + 1);
            return t;
        };
        code = trim(code);
        value = trim(value);
        if (code == "2" && value == "ENTITIES")
            inEntities = true;
        else if (code == "0" && value == "ENDSEC")
            inEntities = false;
        else if (inEntities && code == "0" && value != "VERTEX" && value != "SEQEND")
            ++count;
    }
    return count;
}

inline std::string lineDxf(double x0, double y0, double x1, double y1, const std::string& handle)
{
    std::ostringstream out;
    user_curves_detail::common(out, "LINE", handle);
    mirrored_detail::group(out, 100, "AcDbLine");
    mirrored_detail::group(out, 10, x0);
    mirrored_detail::group(out, 20, y0);
    mirrored_detail::group(out, 30, 0.0);
    mirrored_detail::group(out, 11, x1);
    mirrored_detail::group(out, 21, y1);
    mirrored_detail::group(out, 31, 0.0);
    return out.str();
}

// An entity of no curve's kind: a TEXT, a CIRCLE, or an INSERT of the block
// MARK (whose definition markBlockDxf gives).
inline std::string otherEntityDxf(const std::string& type, const std::string& h)
{
    using mirrored_detail::group;
    std::ostringstream out;
    group(out, 0, type.c_str());
    group(out, 5, h);
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    if (type == "INSERT") {
        group(out, 100, "AcDbBlockReference");
        group(out, 2, "MARK");
    } else {
        group(out, 100, type == "TEXT" ? "AcDbText" : "AcDbCircle");
    }
    group(out, 10, 60.0);
    group(out, 20, 40.0);
    group(out, 30, 0.0);
    group(out, 40, type == "TEXT" ? 2.5 : 5.0);
    if (type == "TEXT") {
        group(out, 1, "Kante");
        group(out, 100, "AcDbText");
    }
    return out.str();
}

// The BLOCKS section with the block MARK (one line), to stand before the
// entities of a drawing that holds an INSERT of it.
inline std::string markBlockDxf()
{
    using mirrored_detail::group;
    std::ostringstream out;
    group(out, 0, "SECTION");
    group(out, 2, "BLOCKS");
    group(out, 0, "BLOCK");
    group(out, 8, "0");
    group(out, 2, "MARK");
    group(out, 70, "0");
    for (const auto& [code, value] : std::vector<std::pair<int, double>>{{10, 0.0}, {20, 0.0}, {30, 0.0}})
        group(out, code, value);
    out << lineDxf(0, 0, 1, 0, "");
    group(out, 0, "ENDBLK");
    group(out, 8, "0");
    group(out, 0, "ENDSEC");
    return out.str();
}

// A clockwise arc of the plan (a loop as a ramp turns) as a one-arc path:
// centre, radius, the angle it starts at and its sweep, radians.
inline PlanPath clockwiseArcPath(double cx, double cy, double radius, double from, double sweep, double height = 0.0)
{
    const double to = from - sweep;
    return PlanPath{{{cx + radius * std::cos(from), cy + radius * std::sin(from), -std::tan(sweep / 4.0)},
                     {cx + radius * std::cos(to), cy + radius * std::sin(to), 0.0}},
                    false,
                    height};
}

inline constexpr UserCurve kUserCurves[] = {
    {DrawnAs::kLwPolyline, false}, {DrawnAs::kLwPolyline, true}, {DrawnAs::kPolyline, false},
    {DrawnAs::kPolyline, true},    {DrawnAs::kArc, false},       {DrawnAs::kArc, true},
};

}  // namespace vantor::test
