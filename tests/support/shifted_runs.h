#pragma once
// Runs a construction near the origin and again where users' drawings lie
// (Gauss-Krueger and zone-prefixed UTM coordinates) and compares what it made
// after shifting it back. Fixtures near the origin hide every fault of
// absolute tolerances and of sums of large coordinates; this finds them.

#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vantor::test {

// What a construction gave: its success or failure code, the points it made
// (in a fixed order), the radii of its arcs and any counts or flags that must
// match exactly.
struct ShiftedResult {
    int code = 0;
    std::vector<AcGePoint3d> points;
    std::vector<double> radii;
    std::vector<int> counts;

    void add(const AcGePoint3d& p) { points.push_back(p); }
    // Vertices, arc midpoints and the closed flag of a polyline. A radius
    // worked out from a short chord between stored vertices is no better than
    // the last digits of those coordinates; the arc's midpoint shows a wrong
    // bulge as well, within the point tolerance.
    void add(const AcDbPolyline& p)
    {
        const unsigned n = p.numVerts();
        for (unsigned i = 0; i < n; ++i) {
            AcGePoint3d v;
            p.getPointAt(i, v);
            points.push_back(v);
            double bulge = 0.0;
            p.getBulgeAt(i, bulge);
            if (bulge != 0.0 && (i + 1 < n || p.isClosed())) {
                AcGePoint3d w;
                p.getPointAt((i + 1) % n, w);
                // A counter-clockwise arc lies right of its chord, half the bulge times the chord off it.
                points.emplace_back(0.5 * (v.x + w.x) + 0.5 * bulge * (w.y - v.y),
                                    0.5 * (v.y + w.y) - 0.5 * bulge * (w.x - v.x), v.z);
            }
        }
        counts.push_back(p.isClosed() ? 1 : 0);
    }
    // The ends and radius of a line, arc or circle; a polyline as above.
    void add(const AcDbEntity& e)
    {
        if (const auto* p = AcDbPolyline::cast(&e)) {
            add(*p);
        } else if (const auto* l = AcDbLine::cast(&e)) {
            add(l->startPoint());
            add(l->endPoint());
        } else if (const auto* a = AcDbArc::cast(&e)) {
            AcGePoint3d s, t;
            a->getStartPoint(s);
            a->getEndPoint(t);
            add(s);
            add(t);
            add(a->center());
            radii.push_back(a->radius());
        } else if (const auto* c = AcDbCircle::cast(&e)) {
            add(c->center());
            radii.push_back(c->radius());
        }
    }
};

// The shifts of national-grid drawings: a Gauss-Krueger easting and a UTM
// easting with its zone prefix, both with a northing of 5,600,000.
inline const AcGeVector3d kSurveyShifts[] = {{2500100.0, 5600200.0, 0.0}, {32500100.0, 5600200.0, 0.0}};

constexpr double kShiftedPointTolerance = 1e-6;   // metres
constexpr double kShiftedRadiusTolerance = 1e-9;  // relative

// `there`, moved back by shift, gives home's code and counts, its points
// within 1e-6 m and its radii within 1e-9 relative.
inline void ExpectSameResult(const ShiftedResult& home, const ShiftedResult& there,
                             const AcGeVector3d& shift = AcGeVector3d(0.0, 0.0, 0.0))
{
    EXPECT_EQ(there.code, home.code);
    EXPECT_EQ(there.counts, home.counts);
    ASSERT_EQ(there.points.size(), home.points.size()) << [&] {
        testing::Message m;
        m << "near the origin:";
        for (const AcGePoint3d& p : home.points)
            m << " (" << p.x << ", " << p.y << ")";
        m << "\nshifted back:";
        for (const AcGePoint3d& p : there.points)
            m << " (" << p.x - shift.x << ", " << p.y - shift.y << ")";
        return m;
    }();
    for (size_t i = 0; i < home.points.size(); ++i) {
        const AcGePoint3d back = there.points[i] - shift;
        EXPECT_LE(back.distanceTo(home.points[i]), kShiftedPointTolerance)
            << "point " << i << ": (" << back.x << ", " << back.y << ") against (" << home.points[i].x << ", "
            << home.points[i].y << ")";
    }
    ASSERT_EQ(there.radii.size(), home.radii.size());
    for (size_t i = 0; i < home.radii.size(); ++i)
        EXPECT_LE(std::fabs(there.radii[i] - home.radii[i]), kShiftedRadiusTolerance * std::fabs(home.radii[i]))
            << "radius " << i << ": " << there.radii[i] << " against " << home.radii[i];
}

// Runs `build` with no shift and with each survey shift; `build` places its
// whole fixture at the shift it is given and reports what it made. Every
// shifted run, moved back, must give the unshifted run's result.
inline void ExpectSameWhenShifted(const std::string& what,
                                  const std::function<ShiftedResult(const AcGeVector3d& shift)>& build)
{
    SCOPED_TRACE(what);
    const ShiftedResult home = build(AcGeVector3d(0.0, 0.0, 0.0));
    for (const AcGeVector3d& shift : kSurveyShifts) {
        SCOPED_TRACE(testing::Message() << "shifted by (" << shift.x << ", " << shift.y << ")");
        ExpectSameResult(home, build(shift), shift);
    }
}

// The same for every row of a fixture table; `name` labels a row.
template <class Case>
void ExpectTableSameWhenShifted(const std::vector<Case>& cases, const std::function<std::string(const Case&)>& name,
                                const std::function<ShiftedResult(const Case&, const AcGeVector3d&)>& build)
{
    for (const Case& c : cases)
        ExpectSameWhenShifted(name(c), [&](const AcGeVector3d& shift) { return build(c, shift); });
}

}  // namespace vantor::test
