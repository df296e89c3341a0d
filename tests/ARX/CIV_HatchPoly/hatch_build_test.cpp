#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "acad/dbsymtb.h"
#include "dxf_filing.h"
#include "hatch_fixture.h"
#include "shifted_runs.h"

using namespace hatch_test;

namespace {

class HatchBuild : public HatchDrawingTest {};

// Ten long, ten apart, exactly opposite: stations 0 to 8 from the upper
// edge, long lines first.
const std::vector<LineEnds> kParallelLines = {
    {0, 10, 0, 0}, {2, 10, 2, 5}, {4, 10, 4, 0}, {6, 10, 6, 5}, {8, 10, 8, 0}};

TEST_F(HatchBuild, ProportionalLinesBetweenParallelEdgesRunFromTheUpperEdge)
{
    for (int cut : {0, 1}) {
        hatch.m_cut = cut;
        Edges({{0, 10}, {10, 10}}, {{0, 0}, {10, 0}});
        EXPECT_EQ(hatch.createHatchPoly(), 0);
        ExpectLines(Lines(), kParallelLines);
    }
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(HatchBuild, LowerEdgeDrawnTheOtherWayIsTurnedFirst)
{
    Edges({{0, 10}, {10, 10}}, {{10, 0}, {0, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    ExpectLines(Lines(), kParallelLines);
}

TEST_F(HatchBuild, PerpendicularLinesBetweenParallelEdges)
{
    hatch.m_perpendicularLines = 1;
    Edges({{0, 10}, {10, 10}}, {{0, 0}, {10, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    // The perpendicular layout reaches the end station itself.
    ExpectLines(Lines(), {{0, 10, 0, 0}, {2, 10, 2, 5}, {4, 10, 4, 0}, {6, 10, 6, 5}, {8, 10, 8, 0}, {10, 10, 10, 5}});
}

TEST_F(HatchBuild, ShorterLowerEdgeEndsTheRangeAtItsProjection)
{
    Edges({{0, 10}, {10, 10}}, {{0, 0}, {5, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    // Three stations on the upper edge, three spread evenly over the lower one.
    ExpectLines(Lines(), {{0, 10, 0, 0}, {2, 10, 2 - 1.0 / 6.0, 5}, {4, 10, 10.0 / 3.0, 0}});
}

TEST_F(HatchBuild, EdgesThatDoNotFaceEachOtherCreateNothingAndStoreNothing)
{
    hatch.m_patternSolid = 1;
    Edges({{0, 10}, {10, 10}}, {{20, 0}, {30, 0}});
    const int before = ModelSpaceCount();
    EXPECT_EQ(hatch.createHatchPoly(), 1);
    EXPECT_EQ(ModelSpaceCount(), before);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(lastUsed, 0);
    EXPECT_TRUE(attached.empty());
}

// Edges between which no slope lies are refused before anything is drawn or
// stored (the command then says so): the same line picked twice, either way
// round; an edge without length; a closed edge against an open one.
TEST_F(HatchBuild, DegenerateEdgesAreRefusedBeforeAnythingIsMade)
{
    struct Case {
        const char* name;
        std::vector<Vx> upper, lower;
        bool upperClosed = false;
    };
    const Case cases[] = {
        {"the same line", {{0, 10}, {20, 10}}, {{0, 10}, {20, 10}}},
        {"the same line reversed", {{0, 10}, {20, 10}, {30, 15}}, {{30, 15}, {20, 10}, {0, 10}}},
        {"a lower edge without length", {{0, 10}, {20, 10}}, {{5, 0}, {5, 0}}},
        {"an upper edge without length", {{7, 10}, {7, 10}}, {{0, 0}, {20, 0}}},
        {"a closed upper edge, an open lower one", {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{8, 8}, {22, 8}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hatch.m_patternSolid = 1;
        hatch.m_holderHandlesEdgesUp = AddPolyline(c.upper, c.upperClosed);
        hatch.m_holderHandlesEdgesDown = AddPolyline(c.lower);
        const int before = ModelSpaceCount();
        EXPECT_EQ(hatch.createHatchPoly(), 1);
        EXPECT_EQ(ModelSpaceCount(), before);
        EXPECT_TRUE(records.empty());
        EXPECT_TRUE(attached.empty());
    }
}

// More than 100,000 lines in one hatching is refused (code 2) before
// anything is made, between edges and between four points alike.
TEST_F(HatchBuild, DensitiesThatWouldDrawTooManyLinesAreRefused)
{
    struct Case {
        const wchar_t* density;
        bool fourPoints;
        int code;
    };
    const Case cases[] = {
        {L"0.01", false, 0}, {L"0.0001", false, 2}, {L"1e-7", false, 2}, {L"0.01", true, 0}, {L"1e-7", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.density) << (c.fourPoints ? " four points" : " edges"));
        hatch.m_hatchDensity = c.density;
        if (c.fourPoints) {
            hatch.m_boundaryType = L"4BOUNDING_POINTS";
            hatch.m_boundingPoints.removeAll();
            for (const AcGePoint3d& p : {AcGePoint3d(0, 10, 0), AcGePoint3d(20, 10, 0), AcGePoint3d(20, 0, 0),
                                         AcGePoint3d(0, 0, 0)})
                hatch.m_boundingPoints.append(p);
        } else {
            hatch.m_boundaryType = L"EDGES";
            Edges({{0, 10}, {20, 10}}, {{0, 0}, {20, 0}});
        }
        const int before = ModelSpaceCount();
        const size_t stored = records.size();
        const int reactors = g_reactorsEnabled;  // the four-point build switches them on
        EXPECT_EQ(hatch.createHatchPoly(), c.code);
        g_reactorsEnabled = reactors;
        if (c.code == 0)
            continue;
        EXPECT_EQ(ModelSpaceCount(), before);
        EXPECT_EQ(records.size(), stored);
    }
}

TEST_F(HatchBuild, UnusableNumbersRefuseTheBuildBeforeAnythingIsMade)
{
    Edges({{0, 10}, {10, 10}}, {{0, 0}, {10, 0}});
    hatch.m_patternSolid = 1;
    const int before = ModelSpaceCount();
    struct Numbers {
        const wchar_t* density;
        const wchar_t* longScale;
    };
    for (const Numbers& n : {Numbers{L"0", L"100"}, Numbers{L"-2", L"100"}, Numbers{L"abc", L"100"},
                             Numbers{L"2.0", L"abc"}, Numbers{L"nan", L"100"}}) {
        hatch.m_hatchDensity = n.density;
        hatch.m_scaleLongLines = n.longScale;
        for (const wchar_t* kind : {L"EDGES", L"4BOUNDING_POINTS"}) {
            hatch.m_boundaryType = kind;
            hatch.m_boundingPoints.removeAll();
            for (auto p : {AcGePoint3d(0, 10, 0), AcGePoint3d(20, 10, 0), AcGePoint3d(20, 0, 0), AcGePoint3d(0, 0, 0)})
                hatch.m_boundingPoints.append(p);
            EXPECT_EQ(hatch.createHatchPoly(), 1) << n.density << " " << n.longScale;
        }
    }
    EXPECT_EQ(ModelSpaceCount(), before);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(lastUsed, 0);
    EXPECT_TRUE(attached.empty());
}

TEST_F(HatchBuild, EveryHolderGetsTheReactorAfterACreateOrEditWhateverThePatterns)
{
    hatch.m_patternLines = 0;
    hatch.m_patternSolid = 1;
    Edges({{0, 10}, {10, 10}}, {{0, 0}, {10, 0}});
    const std::vector<std::wstring> holders = {hatch.m_holderHandlesEdgesUp.GetString(),
                                               hatch.m_holderHandlesEdgesDown.GetString()};
    struct Case {
        int mode;
        bool attaches;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        attached.clear();
        hatch.m_mode = c.mode;
        EXPECT_EQ(hatch.createHatchPoly(), 0);
        EXPECT_EQ(attached, c.attaches ? holders : std::vector<std::wstring>()) << "mode " << c.mode;
    }
    EXPECT_EQ(g_reactorsEnabled, 0);
}

TEST_F(HatchBuild, SolidAloneCoversThePairedRangeBehindTheLines)
{
    hatch.m_patternSolid = 1;
    hatch.m_perpendicularLines = 1;
    Edges({{0, 10}, {10, 10}}, {{0, 0}, {10, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    ASSERT_EQ(HatchLoops(), std::vector<int>{1});
    AcDbHatch* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, Created().back(), AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(solid->isSolidFill());
    EXPECT_EQ(solid->colorIndex(), 82);
    double area = 0;
    solid->getArea(area);
    EXPECT_NEAR(area, 100.0, 1e-6);
    solid->close();
}

TEST_F(HatchBuild, RingOfTwoClosedEdgesIsFilledBetweenTwoLoops)
{
    hatch.m_patternSolid = 1;
    Edges({{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, true);
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    const auto loops = HatchLoops();
    ASSERT_EQ(loops, std::vector<int>{2});
    // Lines all the way round: the station range is the whole outer edge.
    const auto lines = Lines();
    EXPECT_EQ(lines.size(), 60u);
}

TEST_F(HatchBuild, VariableDensityFollowsTheWidthDownToItsFloor)
{
    hatch.m_variableHatchDensity = 1;
    hatch.m_considerAngleBisectors = 0;
    // The strip narrows from 10 to 5 over 40 and then runs at 5.
    Edges({{0, 10}, {40, 5}, {80, 5}}, {{0, 0}, {80, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 10u);
    auto gap = [&](size_t i) { return std::hypot(lines[i].x0 - lines[i - 1].x0, lines[i].y0 - lines[i - 1].y0); };
    // The start is the projection of the lower edge's nearest point, where
    // the strip is slightly narrower than at the reference width.
    EXPECT_NEAR(gap(1), 2.0, 0.02);
    // Where the strip is half as wide, the spacing is about half the density
    // (the widths are measured along the slanted lines).
    EXPECT_NEAR(gap(lines.size() - 1), 1.0, 0.05);
}

TEST_F(HatchBuild, VariableDensityNeverFallsBelowAHundredthOfTheDensity)
{
    hatch.m_variableHatchDensity = 1;
    hatch.m_considerAngleBisectors = 0;
    // The edges meet: the width falls to nothing at the far end.
    Edges({{0, 10}, {20, 10}}, {{0, 0}, {20, 9.999}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    const auto lines = Lines();
    ASSERT_GT(lines.size(), 3u);
    double smallest = 1e9;
    for (size_t i = 1; i < lines.size(); ++i)
        smallest = std::min(smallest, lines[i].x0 - lines[i - 1].x0);
    EXPECT_GE(smallest, 0.02 - 1e-9);
}

// A working edge on which the host places no point east of `reach`: its
// distance and parameter queries refuse there, as a host does that cannot
// find a point on a curve.
class ReachLimitedPolyline : public AcDbPolyline {
public:
    explicit ReachLimitedPolyline(double reach) : m_reach(reach) {}
    Acad::ErrorStatus getDistAtPoint(const AcGePoint3d& point, double& dist) const override
    {
        return point.x > m_reach ? Acad::eInvalidInput : AcDbPolyline::getDistAtPoint(point, dist);
    }
    Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override
    {
        return point.x > m_reach ? Acad::eInvalidInput : AcDbPolyline::getParamAtPoint(point, param);
    }

private:
    double m_reach;
};

std::unique_ptr<AcDbPolyline> WorkingEdge(const std::vector<Vx>& vertices, const AcGeVector3d& shift, bool closed,
                                          std::optional<double> reach = std::nullopt)
{
    auto p = reach ? std::make_unique<ReachLimitedPolyline>(shift.x + *reach) : std::make_unique<AcDbPolyline>();
    for (const Vx& v : vertices)
        p->addVertexAt(p->numVerts(), AcGePoint2d(v.x + shift.x, v.y + shift.y), v.bulge);
    p->setClosed(closed);
    return p;
}

// Where the host cannot place a point on an edge, no station stands in for
// it: the pair fails, and the hatching drawn so far (here an earlier pair's
// lines) is erased, so the build draws and stores nothing.
TEST_F(HatchBuild, PairTheHostCannotPlaceAPointOnAbandonsTheWholeHatching)
{
    struct Case {
        std::string name;
        std::vector<Vx> upper, lower;
        bool upperRefuses;  // else the lower edge
        int perpendicular = 0, lines = 1, solid = 0;
        bool closed = false;
    };
    const std::vector<Vx> top = {{0, 10}, {10, 10}}, bottom = {{0, 0}, {10, 0}};
    const std::vector<Case> cases = {
        {"proportional, the lower edge's end", top, bottom, false},
        {"proportional with solid, the upper edge's end", top, bottom, true, 0, 1, 1},
        {"perpendicular, the lower edge's far half", top, bottom, false, 1},
        {"solid alone, the lower edge's end", top, bottom, false, 0, 0, 1},
        {"ring, the outer edge's east side", {{0, 0}, {30, 0}, {30, 30}, {0, 30}}, {{8, 8}, {22, 8}, {22, 22}, {8, 22}},
         true, 1, 1, 0, true},
    };
    vantor::test::ExpectTableSameWhenShifted<Case>(
        cases, [](const Case& c) { return c.name; },
        [&](const Case& c, const AcGeVector3d& shift) {
            hatch.m_perpendicularLines = c.perpendicular;
            hatch.m_patternLines = c.lines;
            hatch.m_patternSolid = c.solid;
            hatch.m_handles.Empty();
            const int before = ModelSpaceCount();
            auto upper = WorkingEdge({{0, 40}, {10, 40}}, shift, false);
            auto lower = WorkingEdge({{0, 30}, {10, 30}}, shift, false);
            EXPECT_TRUE(hatch.hatchEdgePair(upper.get(), lower.get()));
            EXPECT_GT(ModelSpaceCount(), before);

            const double reach = 6.0;
            upper = WorkingEdge(c.upper, shift, c.closed, c.upperRefuses ? std::optional(reach) : std::nullopt);
            lower = WorkingEdge(c.lower, shift, c.closed, c.upperRefuses ? std::nullopt : std::optional(reach));
            vantor::test::ShiftedResult out;
            out.code = hatch.hatchEdgePair(upper.get(), lower.get()) ? 0 : 1;
            EXPECT_EQ(out.code, 1);
            EXPECT_EQ(ModelSpaceCount(), before);
            EXPECT_TRUE(hatch.m_handles.IsEmpty());
            out.counts.push_back(ModelSpaceCount() - before);
            return out;
        });
}

// The four points run P0, P1 on the upper side, P2 opposite P1, P3 opposite P0.
class FourPointHatch : public HatchDrawingTest {
protected:
    void Points(std::initializer_list<AcGePoint3d> points)
    {
        hatch.m_boundaryType = L"4BOUNDING_POINTS";
        hatch.m_boundingPoints.removeAll();
        for (const auto& p : points)
            hatch.m_boundingPoints.append(p);
    }
};

TEST_F(FourPointHatch, RectangleIsHatchedFromItsUpperSideInBothVariants)
{
    std::vector<LineEnds> expected;
    for (int x = 2; x <= 18; x += 2)
        expected.push_back({double(x), 10, double(x), (x / 2) % 2 ? 5.0 : 0.0});
    for (int cut : {0, 1}) {
        hatch.m_cut = cut;
        hatch.m_patternSolid = 1;
        Points({{0, 10, 0}, {20, 10, 0}, {20, 0, 0}, {0, 0, 0}});
        attached.clear();
        EXPECT_EQ(hatch.createHatchPoly(), 0);
        const auto ids = Created();
        ASSERT_EQ(ids.size(), 11u);
        // The holder comes first, the solid last.
        EXPECT_EQ(HandleText(ids.front()), hatch.m_holderHandle4BoundingPoints);
        EXPECT_EQ(attached, std::vector<std::wstring>{hatch.m_holderHandle4BoundingPoints.GetString()});
        ExpectLines(Lines(), expected);
        EXPECT_EQ(HatchLoops(), std::vector<int>{1});
    }
}

TEST_F(FourPointHatch, TrapezoidLinesBeyondTheUpperSideStartOnTheSlantedSides)
{
    Points({{5, 10, 0}, {15, 10, 0}, {20, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 9u);
    ExpectLines({lines[0], lines[1], lines[8]}, {{2, 4, 2, 2}, {4, 8, 4, 0}, {18, 4, 18, 2}});
}

TEST_F(FourPointHatch, RebuildReadsTheFirstFourVerticesOfTheHolder)
{
    hatch.m_patternLines = 0;
    hatch.m_patternSolid = 1;
    hatch.m_boundaryType = L"4BOUNDING_POINTS";
    hatch.m_holderHandle4BoundingPoints = AddPolyline({{0, 10}, {20, 10}, {20, 0}, {0, 0}, {-50, 5}}, true);
    hatch.m_mode = 2;
    EXPECT_EQ(hatch.createHatchPoly(), 0);
    EXPECT_EQ(hatch.m_boundingPoints.length(), 4);
    EXPECT_EQ(hatch.m_boundingPoints[3], AcGePoint3d(0, 0, 0));
    EXPECT_TRUE(attached.empty());
    AcDbHatch* solid = nullptr;
    ASSERT_EQ(acdbOpenObject(solid, Created().back(), AcDb::kForRead), Acad::eOk);
    double area = 0;
    solid->getArea(area);
    EXPECT_NEAR(area, 200.0, 1e-6);
    solid->close();
    // The holder is listed first.
    EXPECT_EQ(HandleText(Created().front()), hatch.m_holderHandle4BoundingPoints);
}

// Three points, four identical or four on one line (also at national-grid
// coordinates) enclose nothing: nothing is drawn or stored.
TEST_F(FourPointHatch, PointsThatEncloseNothingDrawNothing)
{
    const std::vector<std::vector<AcGePoint3d>> cases = {
        {{0, 10, 0}, {20, 10, 0}, {20, 0, 0}},
        {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}, {5, 5, 0}},
        {{0, 0, 0}, {10, 5, 0}, {20, 10, 0}, {4, 2, 0}},
        {{3445000, 5539000, 0}, {3445010, 5539005, 0}, {3445020, 5539010, 0}, {3445004, 5539002, 0}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        hatch.m_boundaryType = L"4BOUNDING_POINTS";
        hatch.m_boundingPoints.removeAll();
        for (const AcGePoint3d& p : cases[i])
            hatch.m_boundingPoints.append(p);
        const int before = ModelSpaceCount();
        EXPECT_EQ(hatch.createHatchPoly(), 1);
        EXPECT_EQ(ModelSpaceCount(), before);
        EXPECT_TRUE(records.empty());
    }
}

}  // namespace
