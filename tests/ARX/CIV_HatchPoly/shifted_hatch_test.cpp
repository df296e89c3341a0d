// Slope hatching built near the origin and at national-grid coordinates draws
// the same lines.

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "acad/dbhatch.h"
#include "hatch_fixture.h"
#include "mirrored_curves.h"
#include "shifted_runs.h"

using namespace hatch_test;

namespace {

class ShiftedHatch : public HatchDrawingTest {};

// Shifts the corners and leaves the bulges as they are, because a bulge depends on the angle of an
// arc and not on its place.
std::vector<Vx> Moved(const std::vector<Vx>& vertices, const AcGeVector3d& shift)
{
    std::vector<Vx> out;
    for (const Vx& v : vertices)
        out.push_back({v.x + shift.x, v.y + shift.y, v.bulge});
    return out;
}

TEST_F(ShiftedHatch, EveryLayoutDrawsTheSameLinesAtSurveyCoordinates)
{
    // The defaults describe an open pair of edges with bisectors and without perpendicular lines,
    // so a row in the table names just what differs.
    struct Case {
        std::string name;
        std::vector<Vx> upper, lower;
        int perpendicular = 0;
        int bisectors = 1;
        bool closed = false;
    };
    const std::vector<Case> cases = {
        {"parallel", {{0, 10}, {10, 10}}, {{0, 0}, {10, 0}}},
        {"parallel, perpendicular", {{0, 10}, {10, 10}}, {{0, 0}, {10, 0}}, 1},
        {"shorter lower edge", {{0, 10}, {10, 10}}, {{0, 0}, {5, 0}}},
        {"corner turning away", {{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}}, 1},
        {"corner turning away, no bisectors", {{0, 10}, {10, 10}, {10, 20}}, {{0, 0}, {20, 0}, {20, 20}}, 1, 0},
        {"corner turning toward", {{0, 0}, {20, 0}, {20, 20}}, {{0, 10}, {30, 40}}, 1},
        {"crossing corner lines", {{0, 4}, {10, 0}, {11, 0}, {21, 4}}, {{0, 10}, {21, 10}}, 1},
        {"oblique bent edges", {{3.3, 17.1}, {14.2, 19.4}, {27.5, 15.8}}, {{1.1, 4.2}, {15.7, 6.9}, {29.4, 1.3}}},
        {"arc edges", {{0, 10, 0.2}, {20, 10}}, {{0, 0, 0.1}, {20, 0}}, 1},
        {"ring of two closed edges", {{0, 0}, {30, 0}, {30, 30}, {0, 30}},
         {{8, 8}, {22, 8}, {22, 22}, {8, 22}}, 1, 1, true},
    };
    // The lambda builds one layout at one shift and returns what came out; the helper calls it and
    // compares the results of the shifts.
    vantor::test::ExpectTableSameWhenShifted<Case>(
        cases, [](const Case& c) { return c.name; },
        [&](const Case& c, const AcGeVector3d& shift) {
            hatch.m_perpendicularLines = c.perpendicular;
            hatch.m_considerAngleBisectors = c.bisectors;
            Edges(Moved(c.upper, shift), Moved(c.lower, shift), c.closed);
            vantor::test::ShiftedResult out;
            // Records of earlier builds stay in the list, so the number this build added is the
            // difference to the size before it.
            const size_t stored = records.size();
            out.code = hatch.createHatchPoly();
            // Both ends of a line go in one after the other, so a line drawn in the opposite
            // direction would count as different.
            for (const LineEnds& l : Lines()) {
                out.add(AcGePoint3d(l.x0, l.y0, 0));
                out.add(AcGePoint3d(l.x1, l.y1, 0));
            }
            // Counts the created entities of whatever kind, which also catches a difference that
            // is not in the lines.
            out.counts.push_back(static_cast<int>(Created().size()));
            out.counts.push_back(static_cast<int>(records.size() - stored));
            return out;
        });
}

// Other programs file a mirrored arc or polyline in the plane seen from below
// (normal -Z). As an edge it is read where it stands in the plan: the lines and
// the fill are those of its world twin, near the origin and at an 8-digit
// easting, for arcs of 90 and of 270 degrees.
TEST_F(ShiftedHatch, MirroredArcEdgesDrawWhatTheirWorldTwinsDraw)
{
    using vantor::test::CurveForm;
    hatch.m_perpendicularLines = 1;
    // The solid is switched on so that the fill's area can be compared as well as the lines.
    hatch.m_patternSolid = 1;
    const double deg = std::numbers::pi / 180.0;
    for (const double sweep : {90.0 * deg, 270.0 * deg}) {
        for (const AcGePoint3d centre : {AcGePoint3d(40.0, 30.0, 0.0), AcGePoint3d(32503200.0, 5600000.0, 0.0)}) {
            // Concentric arcs, symmetric about the centre's north, running clockwise.
            const vantor::test::ClockwiseArc upper{centre, 20.0, 90.0 * deg + sweep / 2.0, sweep};
            // The start angle puts the middle of the arc at north. A sweep of 90 degrees starts at
            // 135 and runs clockwise to 45; one of 270 starts at 225 and runs to -45.
            const vantor::test::ClockwiseArc lower{centre, 12.0, 90.0 * deg + sweep / 2.0, sweep};
            // Files the two arcs in the wanted forms, reads them back into the drawing and builds
            // the hatching between them. If two curves do not come back, the result stays empty
            // and the caller's comparison with the twin fails.
            auto build = [&](CurveForm up, CurveForm down) {
                const std::vector<AcDbObjectId> ids =
                    vantor::test::readFiledArcs(*db_, {{upper, up}, {lower, down}}, "mirrored_hatch_edges.dxf");
                vantor::test::ShiftedResult out;
                if (ids.size() != 2)
                    return out;
                hatch.m_holderHandlesEdgesUp = HandleText(ids[0]);
                hatch.m_holderHandlesEdgesDown = HandleText(ids[1]);
                out.code = hatch.createHatchPoly();
                for (const LineEnds& l : Lines()) {
                    out.add(AcGePoint3d(l.x0, l.y0, 0));
                    out.add(AcGePoint3d(l.x1, l.y1, 0));
                }
                for (AcDbObjectId id : Created()) {
                    AcDbHatch* fill = nullptr;
                    // Created also lists the lines. They cannot be opened as AcDbHatch, so they
                    // are skipped here and the fills alone add an area.
                    if (acdbOpenObject(fill, id, AcDb::kForRead) != Acad::eOk)
                        continue;
                    double area = 0.0;
                    fill->getArea(area);
                    // The areas travel in the result's radii list, which gives the comparison of
                    // two results a place for them.
                    out.radii.push_back(area);
                    fill->close();
                }
                out.counts.push_back(static_cast<int>(Created().size()));
                return out;
            };
            const vantor::test::ShiftedResult twin = build(CurveForm::kWorldTwin, CurveForm::kWorldTwin);
            // Guards against an empty success: if the twin drew nothing, a mirrored form that drew
            // nothing would match it. More than 8 points mean at least 5 lines of two ends each.
            ASSERT_GT(twin.points.size(), 8u);
            ASSERT_EQ(twin.radii.size(), 1u) << "one fill";
            // The last pair mixes a mirrored upper edge with a plain lower one, so a mistake that
            // moved both mirrored edges alike would still show.
            const std::pair<CurveForm, CurveForm> forms[] = {
                {CurveForm::kMirroredArc, CurveForm::kMirroredArc},
                {CurveForm::kMirroredPolyline, CurveForm::kMirroredPolyline},
                {CurveForm::kMirroredArc, CurveForm::kWorldTwin},
            };
            for (const auto& [up, down] : forms) {
                SCOPED_TRACE(testing::Message() << "sweep " << sweep / deg << ", centre x " << centre.x << ", upper "
                                                << formName(up) << ", lower " << formName(down));
                vantor::test::ExpectSameResult(twin, build(up, down));
            }
        }
    }
}

}  // namespace
