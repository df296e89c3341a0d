// The four island types built near the origin and at national-grid
// coordinates give the same outlines, construction curves and marked points.

#include <cmath>
#include <cwchar>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbcircle.h"
#include "acad/hostsession.h"
#include "curve_conversion.h"
#include "island_outline_checks.h"
#include "win/crt.h"
#include "island_builds.h"
#include "islands_msg.h"
#include "islands_test_support.h"
#include "mirrored_curves.h"
#include "shifted_runs.h"

namespace {

using namespace islands_test;
using vantor::test::ShiftedResult;
constexpr double kPi = std::numbers::pi;

class ShiftedIslands : public IslandDrawingTest {
protected:
    static std::vector<V> Moved(std::vector<V> vertices, const AcGeVector3d& s)
    {
        for (V& v : vertices) {
            v.x += s.x;
            v.y += s.y;
        }
        return vertices;
    }
    // A curve as picked: the working copy and the drawn entity.
    void Pick(IslandCurve& curve, AcDbHandle& handle, const std::vector<V>& vertices, const AcGeVector3d& s)
    {
        curve = Polyline(Moved(vertices, s));
        handle = Add(Polyline(Moved(vertices, s)).release()).handle();
    }
    // The junction of the type-1 and type-2 tests: axis A at the angle to the
    // road edge B, lane edges C and D, A picked below B.
    template <class Page>
    void Junction(Page& page, double degrees, const AcGeVector3d& s)
    {
        const double a = degrees * kPi / 180.0, cx = std::cos(a), cy = std::sin(a);
        Pick(page.curveA, page.handleA, {{-250 * cx, -250 * cy, 0}, {60 * cx, 60 * cy, 0}}, s);
        Pick(page.curveB, page.handleB, {{-250, 0, 0}, {250, 0, 0}}, s);
        Pick(page.curveC, page.handleC, {{-250, 6, 0}, {250, 6, 0}}, s);
        Pick(page.curveD, page.handleD, {{250, 5, 0}, {-250, 5, 0}}, s);
        page.pickPointA = AcGePoint3d(-40 * cx, -40 * cy, 0) + s;
    }
    // The outline (bulges in z), the marked points and every construction curve.
    static ShiftedResult Result(int code, const IslandBuildOutput& out)
    {
        ShiftedResult r;
        r.code = code;
        for (int i = 0; i < out.outline.length(); ++i)
            r.add(out.outline[i]);
        for (int i = 0; i < out.charPoints.length(); ++i)
            r.add(out.charPoints[i]);
        for (const auto* pieces : {&out.construction, &out.trailing})
            for (const IslandPiece& piece : *pieces)
                if (piece.entity)
                    r.add(*piece.entity);
        r.counts = {out.outline.length(), out.charPoints.length(), static_cast<int>(out.construction.size()),
                    static_cast<int>(out.trailing.size())};
        return r;
    }
};

TEST_F(ShiftedIslands, EveryTypeGivesTheSameIslandAtSurveyCoordinates)
{
    for (double degrees : {60.0, 90.0, 120.0}) {
        vantor::test::ExpectSameWhenShifted("type 1 at " + std::to_string(degrees), [&](const AcGeVector3d& s) {
            CPropertyPage1 page;
            Junction(page, degrees, s);
            if (!OrientIsland1Axes(page))
                return ShiftedResult{-1, {}, {}, {}};
            IslandBuildOutput out;
            const int code = ComputeIsland1(page, out);
            return Result(code, out);
        });
    }
    for (double degrees : {72.0, 90.0, 120.0}) {
        vantor::test::ExpectSameWhenShifted("type 2 at " + std::to_string(degrees), [&](const AcGeVector3d& s) {
            CPropertyPage2 page;
            Junction(page, degrees, s);
            page.rc = page.rd = L"15";
            if (!OrientIsland2Axes(page))
                return ShiftedResult{-1, {}, {}, {}};
            IslandBuildOutput out;
            const int code = ComputeIsland2(page, out);
            ShiftedResult r = Result(code, out);
            if (out.ground)
                r.add(*out.ground);
            return r;
        });
    }
    for (int reference : {0, 1}) {
        vantor::test::ExpectSameWhenShifted("type 3, reference " + std::to_string(reference),
                                            [&](const AcGeVector3d& s) {
                                                CPropertyPage3 page;
                                                page.typeOfReference = reference;
                                                const std::vector<V> al =
                                                    reference == 0
                                                        ? std::vector<V>{{0, -250, 0}, {0, -30, 0}, {0, 60, 0}}
                                                        : std::vector<V>{{0, -250, 0}, {0, 60, 0}};
                                                Pick(page.curveAL, page.handleAL, al, s);
                                                Pick(page.curveB, page.handleB, {{250, 0, 0}, {-250, 0, 0}}, s);
                                                page.curveAR = Polyline(Moved({{-10, 50, 0}, {-10, -250, 0}}, s));
                                                page.referencePoint = AcGePoint3d(0, -40, 0) + s;
                                                IslandBuildOutput out;
                                                const int code = ComputeIsland3(page, out);
                                                return Result(code, out);
                                            });
    }
    struct Quadrant {
        AcGePoint3d pickA, pickB;
        const wchar_t* side;
    };
    const Quadrant quadrants[] = {{{0, -20, 0}, {20, 0, 0}, nullptr}, {{0, -20, 0}, {-20, 0, 0}, L"12"},
                                  {{0, 20, 0}, {20, 0, 0}, L"12"}};
    for (const Quadrant& q : quadrants) {
        vantor::test::ExpectSameWhenShifted("type 4", [&](const AcGeVector3d& s) {
            CPropertyPage4 page;
            Pick(page.curveA, page.handleA, {{0, -250, 0}, {0, 60, 0}}, s);
            Pick(page.curveB, page.handleB, {{-250, 0, 0}, {250, 0, 0}}, s);
            page.pickPointA = q.pickA + s;
            page.pickPointB = q.pickB + s;
            page.radiusTriangularIslandSide = q.side ? CString(q.side) : GetIslandMsg(45115);
            page.chainageFlowAX = page.chainageFlowBX = page.triangularIslandOrientation = 0;
            IslandBuildOutput out;
            const int code = ComputeIsland4(page, 1, out);
            ShiftedResult r = Result(code, out);
            r.counts.push_back(page.triangularIslandOrientation);
            return r;
        });
    }
}

// Other programs file a mirrored arc in the plane seen from below (normal -Z).
// Picked as an island's axis it is read where it stands in the plan: the
// island is that of its world twin, near the origin and at an 8-digit easting,
// for arcs of 90 and of 270 degrees.
TEST_F(ShiftedIslands, MirroredArcAxesGiveTheIslandsOfTheirWorldTwins)
{
    using vantor::test::CurveForm;
    const double deg = kPi / 180.0;
    for (const double sweep : {90.0 * deg, 270.0 * deg}) {
        for (const AcGeVector3d& s : {AcGeVector3d(0, 0, 0), AcGeVector3d(32503200.0, 5600000.0, 0)}) {
            // Axis A runs clockwise about a centre 400 east and crosses the road edge B
            // upward at the place.
            const vantor::test::ClockwiseArc axis{AcGePoint3d(400, 0, 0) + s, 400.0, kPi + sweep / 2.0, sweep};
            auto build = [&](CurveForm form) {
                const std::vector<AcDbObjectId> ids =
                    vantor::test::readFiledArcs(*db(), {{axis, form}}, "mirrored_island_axis.dxf");
                ShiftedResult r{-2, {}, {}, {}};
                AcDbEntity* entity = nullptr;
                if (ids.size() != 1 || acdbOpenObject(entity, ids[0], AcDb::kForRead) != Acad::eOk)
                    return r;
                CPropertyPage4 page;
                AcDbPolyline* curve = nullptr;
                const bool read = EntityToPolyline(entity, curve);
                page.handleA = entity->objectId().handle();
                entity->close();
                if (!read)
                    return r;
                page.curveA.reset(curve);
                Pick(page.curveB, page.handleB, {{-250, 0, 0}, {250, 0, 0}}, s);
                page.pickPointA = AcGePoint3d(0, -20, 0) + s;
                page.pickPointB = AcGePoint3d(20, 0, 0) + s;
                page.radiusTriangularIslandSide = GetIslandMsg(45115);
                page.chainageFlowAX = page.chainageFlowBX = page.triangularIslandOrientation = 0;
                IslandBuildOutput out;
                const int code = ComputeIsland4(page, 1, out);
                r = Result(code, out);
                r.counts.push_back(page.triangularIslandOrientation);
                return r;
            };
            const ShiftedResult twin = build(CurveForm::kWorldTwin);
            ASSERT_EQ(twin.code, 0) << "sweep " << sweep / deg;
            for (CurveForm form : {CurveForm::kMirroredArc, CurveForm::kMirroredPolyline}) {
                SCOPED_TRACE(testing::Message() << "sweep " << sweep / deg << ", at x " << s.x << ", "
                                                << formName(form));
                vantor::test::ExpectSameResult(twin, build(form));
            }
        }
    }
}

// Type-1 islands over the crossing angles, the axis rounding and the
// turning radii a user may choose, near the origin and at survey
// coordinates: each outline closed, tangent where its construction joins
// arcs, no arc of half a turn or more and no crossing; or refused with the
// step that has no room, and nothing drawn.
TEST_F(ShiftedIslands, TypeOneTableBuildsSoundOutlinesOrRefuses)
{
    std::vector<double> angles;
    for (double degrees = 20.0; degrees <= 160.0; degrees += 10.0)
        angles.push_back(degrees);
    for (double degrees : {72.0, 108.0, 110.0, 113.0, 116.0})
        angles.push_back(degrees);
    struct Turning {
        const wchar_t* rc;
        const wchar_t* rd;
    };
    const Turning turnings[] = {{L"10", L"10"}, {L"12", L"12"}, {L"15", L"15"}, {L"12", L"15"}, {L"15", L"12"}};
    // The steps a type-1 construction refuses for want of room.
    const std::set<int> refusals = {45043, 45044, 45045, 45046, 45047, 45048, 45049, 45050};
    int built = 0, refused = 0;
    for (double degrees : angles) {
        for (const wchar_t* ra : {L"25", L"30", L"50", L"60"}) {
            for (const Turning& t : turnings) {
                const auto text = [](const wchar_t* w) { return std::string(w, w + std::wcslen(w)); };
                const std::string what = "type 1 at " + std::to_string(degrees) + ", Ra " + text(ra) + ", Rc " +
                                         text(t.rc) + ", Rd " + text(t.rd);
                vantor::test::ExpectSameWhenShifted(what, [&](const AcGeVector3d& s) {
                    CPropertyPage1 page;
                    Junction(page, degrees, s);
                    page.ra = ra;
                    page.rc = t.rc;
                    page.rd = t.rd;
                    if (!OrientIsland1Axes(page))
                        return ShiftedResult{-1, {}, {}, {}};
                    IslandBuildOutput out;
                    const int code = ComputeIsland1(page, out);
                    if (code == 0) {
                        ++built;
                        ExpectAskedOutline(out.outline,
                                           {_wtof(t.rc), _wtof(t.rd), _wtof(ra), 0.75}, what, 1e-6, 0.75);
                    } else {
                        ++refused;
                        EXPECT_EQ(refusals.count(code), 1u) << what << ": code " << code;
                        CPropertyPage1 again;
                        Junction(again, degrees, s);
                        again.ra = ra;
                        again.rc = t.rc;
                        again.rd = t.rd;
                        OrientIsland1Axes(again);
                        const int before = ModelSpaceCount();
                        vantor::host::clearTranscript();
                        EXPECT_EQ(BuildIsland1(again, 0, AcDbHandle()), code) << what;
                        EXPECT_EQ(ModelSpaceCount(), before) << what << ": nothing drawn";
                        EXPECT_NE(vantor::host::transcript().find(std::wstring(GetIslandMsg(code))),
                                  std::wstring::npos)
                            << what << ": the reason named";
                    }
                    // A refused island is its reason alone: what the
                    // construction reached before it is no island.
                    return code == 0 ? Result(code, out) : ShiftedResult{code, {}, {}, {}};
                });
            }
        }
    }
    // Both kinds of row occur: the table is no list of refusals.
    EXPECT_GT(built, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
