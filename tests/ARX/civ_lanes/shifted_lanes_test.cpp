// Lane boundaries along alignments placed near the origin and at
// national-grid coordinates: the same vertices, arc radii and bulges.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "lane_boundary.h"
#include "lane_drawing_fixture.h"
#include "lanes_test_support.h"
#include "shifted_runs.h"

namespace {

using lanes_test::LaneDrawingTest;
using namespace vantor::civil;
using vantor::test::ShiftedResult;

// Lays the same road at a shift chosen by the caller and collects what must not depend on the
// place: the code of the element query, the points of the boundary and its bulges. Each test case
// can so be built several times and the results compared.
class ShiftedLanes : public LaneDrawingTest {
protected:
    // The boundary of lane 0 of the given width on a road of these elements
    // starting at the shift, widened as given.
    ShiftedResult Boundary(const std::vector<ElementSpec>& elements, LaneSide side, double width,
                           const std::function<void(lanes_test::Widenings&)>& widen, const AcGeVector3d& s)
    {
        // The counter is raised before use, so the first road is Achse 1, the next Achse 2. One
        // test adds many roads to its drawing, and each needs a name of its own.
        const AcDbObjectId id = AddRoad(L"Achse " + std::to_wstring(++roads_), AcDbObjectId(), s.x, s.y, elements);
        CComPtr<IAeccAlignment> alignment = Alignment(id);
        CivilConnection connection(false, true);
        CPtrArray records;
        double start = 0.0;
        ShiftedResult r;
        r.code = kelua_c3d_gethelemp(alignment, &start, &records, nullptr);
        TaxelArray taxels;
        // Only the pointers are copied: records and taxels now name the same elements, so they may
        // be deleted through one of the two arrays and not through both.
        for (int i = 0; i < records.GetSize(); ++i)
            taxels.Add(static_cast<taxel*>(records[i]));
        const lanes_test::LaneSet lanes =
            side == LaneSide::Left ? lanes_test::Left({{width, 1}}) : lanes_test::Right({{width, 1}});
        lanes_test::Widenings widenings;
        // A case written with {} has an empty std::function. Calling it would throw, so the
        // widenings then stay empty.
        if (widen)
            widen(widenings);
        AcGePoint3dArray points;
        AcGeDoubleArray bulges;
        BuildLaneBoundary(side, 0, AlignmentAxisQuery(alignment), &taxels, start, 1.0, lanes.get(), widenings.get(),
                          &points, &bulges);
        // The elements are freed only here because BuildLaneBoundary reads them through the array.
        for (int i = 0; i < taxels.GetSize(); ++i)
            delete taxels[i];
        // x and y in the plane; z holds the offset arc's signed radius, equal anywhere.
        for (int i = 0; i < points.length(); ++i)
            r.add(points[i]);
        // A bulge is the tangent of a quarter of the arc's angle and does not move with the road,
        // so it is kept with the radii and not with the points.
        for (int i = 0; i < bulges.length(); ++i)
            r.radii.push_back(bulges[i]);
        return r;
    }
    int roads_ = 0;
};

TEST_F(ShiftedLanes, BoundariesAgreeAtSurveyCoordinates)
{
    struct Case {
        std::string name;
        std::vector<ElementSpec> elements;
        LaneSide side;
        std::function<void(lanes_test::Widenings&)> widen;
    };
    const std::vector<Case> cases = {
        {"left of line, curve, line", {lineSpec(100), arcSpec(100, 50), lineSpec(50)}, LaneSide::Left, {}},
        {"right of a right curve", {lineSpec(20), arcSpec(-100, 40), lineSpec(20)}, LaneSide::Right, {}},
        {"along a spiral", {lineSpec(10), spiralSpec(0, 200, 1.2), lineSpec(10)}, LaneSide::Left, {}},
        {"widened gradually", {lineSpec(100)}, LaneSide::Right,
         [](lanes_test::Widenings& w) {
             // The right side takes its widening from the third argument, the left side from the
             // second. Two stations with different values, 0 at 520 and 1 at 547.3, make the
             // gradual change.
             w.Add(520.0, {}, {0.0});
             w.Add(547.3, {}, {1.0});
         }},
        {"widened in a step on a curve", {lineSpec(40), arcSpec(250, 80)}, LaneSide::Left,
         [](lanes_test::Widenings& w) {
             // Two entries at the one station 560, first 0 and then 1, make the step; their order
             // gives its direction.
             w.Add(560.0, {0.0}, {});
             w.Add(560.0, {1.0}, {});
         }},
    };
    for (const Case& c : cases)
        vantor::test::ExpectSameWhenShifted(c.name, [&](const AcGeVector3d& s) {
            return Boundary(c.elements, c.side, 3.5, c.widen, s);
        });
}

}  // namespace
