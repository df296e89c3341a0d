#pragma once
// Curves of the plan as other programs file them after a mirror: an arc or a
// polyline in the plane seen from below (normal -Z, its points and angles
// given in that plane), beside its world twin, a polyline of the world that
// runs the same way through the same points. A drawing of such curves is
// written as a DXF file and read into a database as a user's drawing is, so
// that a fixture meets them as the reader gives them.

#include "dxf_filing.h"

#include "acad/arx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vantor::test {

// An arc of the plan that runs clockwise (as a mirrored arc runs): centre,
// radius, the angle it starts at and its sweep, in the world, radians.
struct ClockwiseArc {
    AcGePoint3d centre;
    double radius;
    double from;
    double sweep;
};

enum class CurveForm {
    kWorldTwin,         // a polyline of the world, normal +Z
    kMirroredArc,       // an ARC with normal -Z
    kMirroredPolyline,  // a polyline with normal -Z
};

inline const char* formName(CurveForm form)
{
    switch (form) {
    case CurveForm::kWorldTwin: return "world twin";
    case CurveForm::kMirroredArc: return "mirrored arc";
    case CurveForm::kMirroredPolyline: return "mirrored polyline";
    }
    return "";
}

namespace mirrored_detail {

inline void group(std::ostringstream& out, int code, const std::string& value)
{
    out << code << "\n" << value << "\n";
}

inline void group(std::ostringstream& out, int code, double value)
{
    std::ostringstream number;
    number.imbue(std::locale::classic());
    number.precision(17);
    number << value;
    group(out, code, number.str());
}

// A polyline from the arc's start to its end, its vertices and bulge in the
// plane of normal z (+1 or -1): seen from below, x turns round and the arc
// runs counter-clockwise.
inline void polyline(std::ostringstream& out, const ClockwiseArc& a, double z)
{
    group(out, 0, "LWPOLYLINE");
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbPolyline");
    group(out, 90, "2");
    group(out, 70, "0");
    const double ends[] = {a.from, a.from - a.sweep};
    for (int k = 0; k < 2; ++k) {
        group(out, 10, z * (a.centre.x + a.radius * std::cos(ends[k])));
        group(out, 20, a.centre.y + a.radius * std::sin(ends[k]));
        if (k == 0)
            group(out, 42, -z * std::tan(a.sweep / 4.0));
    }
    if (z < 0.0) {
        group(out, 210, 0.0);
        group(out, 220, 0.0);
        group(out, 230, -1.0);
    }
}

inline void mirroredArc(std::ostringstream& out, const ClockwiseArc& a)
{
    // In the plane seen from below the world's angle t is pi - t, and the arc
    // runs counter-clockwise from its start.
    const double start = std::numbers::pi - a.from;
    const double degrees = 180.0 / std::numbers::pi;
    group(out, 0, "ARC");
    group(out, 100, "AcDbEntity");
    group(out, 8, "0");
    group(out, 100, "AcDbCircle");
    group(out, 10, -a.centre.x);
    group(out, 20, a.centre.y);
    group(out, 30, 0.0);
    group(out, 40, a.radius);
    group(out, 210, 0.0);
    group(out, 220, 0.0);
    group(out, 230, -1.0);
    group(out, 100, "AcDbArc");
    group(out, 50, start * degrees);
    group(out, 51, (start + a.sweep) * degrees);
}

}  // namespace mirrored_detail

struct FiledArc {
    ClockwiseArc arc;
    CurveForm form;
};

// Reads into db a drawing (written as `file` under the test output) of the
// arcs, each in its form; the ids of its model-space entities in their order.
inline std::vector<AcDbObjectId> readFiledArcs(AcDbDatabase& db, const std::vector<FiledArc>& arcs,
                                               const std::string& file)
{
    std::ostringstream out;
    mirrored_detail::group(out, 0, "SECTION");
    mirrored_detail::group(out, 2, "ENTITIES");
    for (const FiledArc& a : arcs) {
        if (a.form == CurveForm::kMirroredArc)
            mirrored_detail::mirroredArc(out, a.arc);
        else
            mirrored_detail::polyline(out, a.arc, a.form == CurveForm::kWorldTwin ? 1.0 : -1.0);
    }
    mirrored_detail::group(out, 0, "ENDSEC");
    mirrored_detail::group(out, 0, "EOF");
    const std::string path = outputPath(file);
    {
        std::ofstream f(path, std::ios::binary);
        f << out.str();
    }
    std::vector<AcDbObjectId> ids;
    EXPECT_EQ(db.dxfIn(wide(path).c_str()), Acad::eOk) << path;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
        return ids;
    for (AcDbObjectId id : space->entityIds())
        ids.push_back(id);
    space->close();
    EXPECT_EQ(ids.size(), arcs.size());
    return ids;
}

inline constexpr CurveForm kCurveForms[] = {CurveForm::kWorldTwin, CurveForm::kMirroredArc,
                                            CurveForm::kMirroredPolyline};

}  // namespace vantor::test
