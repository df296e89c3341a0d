// Type-2 islands on small junctions of straight lines: the nose 2 m from the
// road edge, the shifted axis of the square case, the ground area, the
// search above 108 degrees, and the failures as a table.

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbcircle.h"
#include "acad/hostsession.h"
#include "island_builds.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "islands_test_support.h"
#include "plane_constructions.h"

namespace {

using namespace islands_test;
constexpr double kPi = std::numbers::pi;

class Island2Build : public IslandDrawingTest {
protected:
    // The junction of the type-1 tests with turning radii of 15 m.
    void Junction(CPropertyPage2& page, double degrees)
    {
        AddJunction(page, degrees);
        page.rc = page.rd = L"15";
    }
    static int Count(const CString& handles)
    {
        CStringArray parts;
        SplitString(handles, L";", parts);
        return static_cast<int>(parts.GetSize());
    }
};

const AcDbCircle* CircleAt(const IslandBuildOutput& out, size_t i)
{
    return AcDbCircle::cast(out.construction.at(i).entity.get());
}

TEST_F(Island2Build, SquareJunctions)
{
    struct Case {
        double degrees;
        double shift;
    };
    for (const Case& c : {Case{90, 2.5}, Case{72, 1.5}}) {
        CPropertyPage2 page;
        Junction(page, c.degrees);
        ASSERT_TRUE(OrientIsland2Axes(page));
        IslandBuildOutput out;
        ASSERT_EQ(ComputeIsland2(page, out), 0) << c.degrees;
        ASSERT_EQ(out.outline.length(), 7) << c.degrees;
        ASSERT_EQ(out.construction.size(), 10u);

        // Af: A shifted to the right by the shape distance.
        auto* shifted = AcDbPolyline::cast(out.construction[0].entity.get());
        ASSERT_NE(shifted, nullptr);
        AcGePoint3d s0;
        shifted->getStartPoint(s0);
        const double a = c.degrees * kPi / 180;
        const double side = s0.x * std::sin(a) - s0.y * std::cos(a);
        EXPECT_NEAR(side, c.shift, 1e-9) << c.degrees;

        // Kc passes through the nose N, 2 m from T on B along the radial line.
        const AcDbCircle* kd = CircleAt(out, 1);
        const AcDbCircle* kc = CircleAt(out, 4);
        auto* radial = AcDbPolyline::cast(out.construction[3].entity.get());
        AcGePoint3d md, T;
        radial->getStartPoint(md);
        radial->getEndPoint(T);
        EXPECT_NEAR(T.y, 0.0, 1e-6) << "T on B";
        EXPECT_NEAR(md.distanceTo(T), 15 + 2, 1e-9);
        const AcGePoint3d N = md + (T - md).normal() * 15.0;
        EXPECT_NEAR(kc->center().distanceTo(N), kc->radius(), 1e-6) << c.degrees;
        EXPECT_NEAR(kd->center().y, 5 - 15, 1e-6);

        if (c.degrees == 90) {
            EXPECT_NEAR(out.charPoints[4].distanceTo(AcGePoint3d(0, -40, 0)), 0, 1e-6) << "U on A 40 m from B";
        }
        ExpectClosedAndSmooth(out.outline, {0, 1, 4, 5}, "square");
        ASSERT_TRUE(out.ground);
        EXPECT_TRUE(out.ground->isClosed());
        EXPECT_EQ(out.ground->numVerts(), 5u);
    }
}

TEST_F(Island2Build, AcuteJunction)
{
    CPropertyPage2 page;
    Junction(page, 60);
    ASSERT_TRUE(OrientIsland2Axes(page));
    IslandBuildOutput out;
    ASSERT_EQ(ComputeIsland2(page, out), 0);
    ASSERT_EQ(out.outline.length(), 7);
    // The tail lines touch Kt and Kd; the side towards Kc may end on the head circle.
    ExpectClosedAndSmooth(out.outline, {2, 3, 4, 5}, "acute");
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(out.outline[i].z, 0.0) << i;
    ASSERT_EQ(out.construction.size(), 9u);
    EXPECT_TRUE(out.construction[0].islandLayer);
    EXPECT_TRUE(out.construction[0].sendToBack);
    auto* radial = AcDbPolyline::cast(out.construction[3].entity.get());
    AcGePoint3d md, T;
    radial->getStartPoint(md);
    radial->getEndPoint(T);
    const AcGePoint3d N = md + (T - md).normal() * 15.0;
    EXPECT_NEAR(N.distanceTo(T), 2.0, 1e-9);
    EXPECT_NEAR(CircleAt(out, 4)->center().distanceTo(N), 15.0, 1e-6) << "Kc through N";
    ASSERT_TRUE(out.ground);
    EXPECT_TRUE(out.ground->isClosed());
    EXPECT_GE(out.ground->numVerts(), 6u);
}

// Small head radii at acute angles: a tail line tangent to the head circle
// takes the outline round the head circle, never round the turning circle.
TEST_F(Island2Build, AcuteOutlinesHaveTheAskedArcs)
{
    for (const char* rr : {"1", "1.2", "1.5"}) {
        for (double degrees : {45.0, 55.0, 60.0, 70.0}) {
            const std::string what = std::string("Rr ") + rr + " at " + std::to_string(degrees);
            CPropertyPage2 page;
            AddJunction(page, degrees);
            page.rc = page.rd = L"12.5";
            page.ra = L"50";
            page.rr = CString(rr);
            ASSERT_TRUE(OrientIsland2Axes(page));
            IslandBuildOutput out;
            ASSERT_EQ(ComputeIsland2(page, out), 0) << what;
            ExpectAskedOutline(out.outline, {12.5, 0.75, std::stod(rr)}, what);
        }
    }
}

// Obtuse junctions: the R 30 arc joins Kc and the axis arc tangentially,
// all arcs of the asked radii.
TEST_F(Island2Build, ObtuseOutlinesHaveTheAskedArcs)
{
    for (double degrees : {110.0, 120.0, 135.0}) {
        const std::string what = "obtuse at " + std::to_string(degrees);
        CPropertyPage2 page;
        AddJunction(page, degrees);
        page.rc = page.rd = L"12.5";
        page.ra = L"55";
        page.rr = L"1";
        ASSERT_TRUE(OrientIsland2Axes(page));
        IslandBuildOutput out;
        ASSERT_EQ(ComputeIsland2(page, out), 0) << what;
        ExpectAskedOutline(out.outline, {12.5, 30.0, 55.0, 0.75, 1.0}, what);
    }
}

TEST_F(Island2Build, ObtuseJunctionSearchesTheNose)
{
    CPropertyPage2 page;
    Junction(page, 120);
    ASSERT_TRUE(OrientIsland2Axes(page));
    IslandBuildOutput out;
    int passes = 0;
    ASSERT_EQ(ComputeIsland2(page, out, &passes), 0);
    EXPECT_GT(passes, 1);
    EXPECT_LT(passes, 1000);
    AcGePoint3d start;
    page.curveB->getStartPoint(start);
    EXPECT_GT(start.x, 0.0) << "B reversed above 108 degrees";
    ExpectAskedOutline(out.outline, {15.0, 30.0, 50.0, 0.75}, "obtuse");
    ASSERT_EQ(out.construction.size(), 10u);
    // Kd meets Kc 2 m from B: the radial line's end on B, 2 m beyond Kc.
    auto* radial = AcDbPolyline::cast(out.construction[4].entity.get());
    AcGePoint3d md, E;
    radial->getStartPoint(md);
    radial->getEndPoint(E);
    const AcDbCircle* kc = CircleAt(out, 5);
    EXPECT_NEAR(E.y, 0.0, 1e-6);
    AcGePoint3d h1, h2;
    const int mask = SegmentCircle(kc->center(), kc->radius(), md, E, h1, h2);
    ASSERT_TRUE(mask == 1 || mask == 2);
    EXPECT_NEAR((mask == 1 ? h1 : h2).distanceTo(E), 2.0, 2e-3);
    EXPECT_TRUE(out.ground && out.ground->isClosed());
}

TEST_F(Island2Build, FailuresDrawNothing)
{
    struct Case {
        const char* what;
        double degrees;
        void (*change)(CPropertyPage2&);
        int result;
        const wchar_t* says;  // what the refusal names, when it names more than its step
    };
    const Case cases[] = {
        {"C does not reach A", 90, [](CPropertyPage2& p) { p.curveC = Polyline({{50, 6, 0}, {250, 6, 0}}); }, 2,
         nullptr},
        {"head radius too large", 90, [](CPropertyPage2& p) { p.rr = L"11.9"; }, 45045,
         L"Die Kreise Kd und Kc liegen zu weit auseinander. Kd Rd 15, Kc Rc 15, Ks Rr 11.9: "},
        {"head radius not a number", 90, [](CPropertyPage2& p) { p.rr = L"abc"; }, 1, nullptr},
        {"axis rounding Ra of 30 above 108 degrees", 120, [](CPropertyPage2& p) { p.ra = L"30"; }, 45046,
         L"Kein Bogen R 30 zwischen Kc und der Achse."},
        {"A and B never crossed once", 60, [](CPropertyPage2& p) { p.crossingAngle = 0.0; }, 1, nullptr},
        {"C a point on A: no offset", 90, [](CPropertyPage2& p) { p.curveC = Polyline({{0, 6, 0}, {0, 6, 0}}); }, -1,
         nullptr},
        // Below 72 degrees the tail circle 25 m back lies inside a large
        // turning circle: no tail line touches it.
        {"tail point inside Kc", 90,
         [](CPropertyPage2& p) {
             p.rc = L"26";
             p.rd = L"26";
         },
         45047, L"Keine Tangente an Kc. Der Endpunkt U liegt im Kreis Kc (Rc 26): "},
        {"tail circle inside Kc", 60, [](CPropertyPage2& p) { p.rc = L"30"; }, 45047,
         L"Keine Tangente an Kc. Der Endkreis Kt liegt im Kreis Kc. Kt R 0.75, Kc Rc 30: "},
        {"tail circle inside Kd", 60,
         [](CPropertyPage2& p) {
             p.rc = L"12.5";
             p.rd = L"30";
         },
         45048,
         L"Keine Tangente an Kd. Der Endkreis Kt liegt im Kreis Kd. Kt R 0.75, Kd Rd 30: "},
    };
    for (const Case& c : cases) {
        CPropertyPage2 page;
        Junction(page, c.degrees);
        OrientIsland2Axes(page);
        c.change(page);
        const int before = ModelSpaceCount();
        vantor::host::clearTranscript();
        EXPECT_EQ(BuildIsland2(page, 0, AcDbHandle()), c.result) << c.what;
        EXPECT_EQ(ModelSpaceCount(), before) << c.what;
        // Type 2's own steps, never type 1's 20 m line or a raw placeholder.
        const std::wstring said = vantor::host::transcript();
        EXPECT_EQ(said.find(L"20 m"), std::wstring::npos) << c.what;
        EXPECT_EQ(said.find(L"%s"), std::wstring::npos) << c.what;
        if (c.says != nullptr) {
            EXPECT_NE(said.find(c.says), std::wstring::npos) << c.what;
        }
    }
}

TEST_F(Island2Build, SwitchesOffLeaveTheMainElementAndTheGround)
{
    CPropertyPage2 page;
    Junction(page, 90);
    page.drawCharPoints = page.drawConstructElem = page.drawHatch1 = page.drawHatch2 = 0;
    ASSERT_TRUE(OrientIsland2Axes(page));
    ASSERT_EQ(BuildIsland2(page, 1, AcDbHandle()), 0);
    EXPECT_EQ(Count(page.handles), 2);
    // Everything on: main, 7 + 6 marks, 10 construction entities, the
    // island hatch, the ground and its hatch.
    CPropertyPage2 full;
    Junction(full, 90);
    full.hatch2Type = L"SOLID";
    ASSERT_TRUE(OrientIsland2Axes(full));
    ASSERT_EQ(BuildIsland2(full, 1, AcDbHandle()), 0);
    EXPECT_EQ(Count(full.handles), 1 + 13 + 10 + 1 + 1 + 1);
}

}  // namespace
