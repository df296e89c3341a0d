// Widenings and bus bays built on bases near the origin and at national-grid
// coordinates give the same outlines.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "shifted_runs.h"
#include "widening_test_support.h"

using namespace widening_test;

namespace {

using vantor::test::ShiftedResult;

// The flow of a comparison: Outline builds a new base displaced by the vector s, builds the
// widening on it and packs the return code and outline points into a ShiftedResult. The shared
// comparison then sets the runs against one another.
class ShiftedWidening : public WideningDrawingTest {
protected:
    // A base as users draw them: an oblique straight, a curve, a straight;
    // or an alignment of a straight and a curve.
    AcDbObjectId Base(bool alignment, const AcGeVector3d& s)
    {
        if (alignment) {
            // One test adds many roads to the same drawing, so the counter gives each its own
            // name.
            const std::wstring name = L"Road " + std::to_wstring(++roads_);
            return AddRoad({vantor::civil::lineSpec(150), vantor::civil::arcSpec(-400, 200)}, 0.0, s.x, s.y,
                           name.c_str());
        }
        // The third number of a vertex is the bulge of the segment it starts. The first segment
        // has direction (0.96, 0.28), a unit vector, so it is 120 long; 0.08 on the second vertex
        // makes the middle segment the curve.
        return AddPolyline({{s.x, s.y, 0}, {s.x + 120 * 0.96, s.y + 120 * 0.28, 0.08},
                            {s.x + 230, s.y + 70, 0}, {s.x + 380, s.y + 90, 0}});
    }
    ShiftedResult Outline(bool alignment, twidening w, const AcGeVector3d& s)
    {
        AcGePoint3dArray outline;
        ShiftedResult r;
        // The code goes into the result as well, so a shifted base that ends with another code
        // counts as a difference even where the points agree.
        r.code = BuildWideningOutline(Base(alignment, s), w, outline, 1);
        EXPECT_GT(r.code, 2) << "an outline of its points";
        for (int i = 0; i < outline.length(); ++i)
            r.add(outline[i]);  // the bulge in z
        return r;
    }
    int roads_ = 0;
};

TEST_F(ShiftedWidening, EveryShapeGivesTheSameOutlineAtSurveyCoordinates)
{
    struct Case {
        std::string name;
        // A factory rather than a record, so each run starts from a freshly made widening.
        std::function<twidening()> make;
    };
    auto widening = [](int type, int direction) {
        // Captured by value: the returned function is stored and called after the parameters are
        // gone.
        return [type, direction] {
            twidening w;
            w.type1 = w.type2 = type;
            w.r1 = w.r2 = w.r3 = w.r4 = 40;
            w.direction = direction;
            w.station0 = 180;
            return w;
        };
    };
    std::vector<Case> cases;
    for (int type : {0, 1, 2, 3})
        for (int direction : {0, 1})
            cases.push_back({"type " + std::to_string(type) + (direction ? " backward" : " forward"),
                             widening(type, direction)});
    for (int side : {1, -1})
        cases.push_back({"bus bay side " + std::to_string(side), [side] {
                             tbusstop bus;
                             bus.side = side;
                             bus.station = 160;
                             twidening w;
                             BusStopToWideningRecord(bus, w);
                             return w;
                         }});
    // Four types in two directions and two bus bays give 10 cases, run on both kinds of base: 20
    // comparisons.
    for (bool alignment : {false, true})
        for (const Case& c : cases)
            vantor::test::ExpectSameWhenShifted(c.name + (alignment ? " on an alignment" : " on a polyline"),
                                                [&](const AcGeVector3d& s) { return Outline(alignment, c.make(), s); });
}

}  // namespace
