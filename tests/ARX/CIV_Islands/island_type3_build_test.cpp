// Type-3 islands on a right-angled junction of straight lines: AL along the
// y axis towards the road edge B on the x axis, the island in the corner
// beside the left turners' lane; both reference modes, with and without a
// picked right edge BR and side-road lane edge AR, and failures as a table.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "acad/dbcircle.h"
#include "acad/hostsession.h"
#include "island_builds.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

class Island3Build : public IslandDrawingTest {
protected:
    void Junction(CPropertyPage3& page, int reference)
    {
        page.typeOfReference = reference;
        // The reference mode 0 takes the second vertex of AL as the drop
        // island's first outline point.
        page.curveAL = reference == 0 ? Polyline({{0, -250, 0}, {0, -30, 0}, {0, 60, 0}})
                                      : Polyline({{0, -250, 0}, {0, 60, 0}});
        page.curveB = Polyline({{250, 0, 0}, {-250, 0, 0}});
        page.handleAL = Add(Polyline({{0, -250, 0}, {0, 60, 0}}).release()).handle();
        page.handleB = Add(Polyline({{-250, 0, 0}, {250, 0, 0}}).release()).handle();
        page.referencePoint = AcGePoint3d(0, -40, 0);
    }
    static int Vertices(const IslandBuildOutput& out, size_t trailing)
    {
        return static_cast<int>(AcDbPolyline::cast(out.trailing.at(trailing).entity.get())->numVerts());
    }
    static AcGePoint3d Vertex(const IslandBuildOutput& out, size_t trailing, unsigned i)
    {
        AcGePoint2d p;
        AcDbPolyline::cast(out.trailing.at(trailing).entity.get())->getPointAt(i, p);
        return AcGePoint3d(p.x, p.y, 0);
    }
};

TEST_F(Island3Build, OutlineAndRightEdgeByMode)
{
    struct Case {
        const char* what;
        int reference;
        bool pickBR;
        int withRightEdge;
        bool pickAR;
        int rightEdgeVertices;
        size_t construction;
    };
    const Case cases[] = {
        {"AL and B, tapered from B", 1, false, 0, false, 3, 5},
        {"AL and B, BR picked, right edge kept", 1, true, 1, false, 2, 5},
        {"AL and B, BR kept from an earlier pick still tapers", 1, true, 0, false, 3, 5},
        {"drop island", 0, false, 0, false, 3, 6},
        {"AL and B, joined to AR", 1, true, 1, true, 3, 5},
        {"AL and B, tapered and joined to AR", 1, false, 0, true, 4, 5},
    };
    for (const Case& c : cases) {
        CPropertyPage3 page;
        Junction(page, c.reference);
        page.withRightEdgeRO = c.withRightEdge;
        if (c.pickBR)
            page.curveBR = Polyline({{-250, -5, 0}, {250, -5, 0}});
        if (c.pickAR)
            page.curveAR = Polyline({{-10, 50, 0}, {-10, -250, 0}});
        IslandBuildOutput out;
        ASSERT_EQ(ComputeIsland3(page, out), 0) << c.what;

        // Pa, Pb, t1, t2, u1, u2, Pa: clockwise corners of radius 0.5.
        ASSERT_EQ(out.outline.length(), 7) << c.what;
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(out.outline[i].z < 0, i == 1 || i == 3 || i == 5) << c.what << " entry " << i;
        EXPECT_NEAR(out.outline[0].y, -0.5, 1e-9) << c.what << ": along B at the offset Ab";
        EXPECT_NEAR(out.outline[1].y, -0.5, 1e-9) << c.what;
        ExpectClosedAndSmooth(out.outline, {0, 1, 2, 3, 4, 5}, c.what);
        EXPECT_EQ(out.construction.size(), c.construction) << c.what;

        ASSERT_EQ(out.trailing.size(), 2u) << c.what;
        EXPECT_EQ(Vertices(out, 1), c.rightEdgeVertices) << c.what;
        const AcGePoint3d start = Vertex(out, 1, 0);
        if (c.withRightEdge == 0) {
            // The taper starts L = 35 before X, where Cm meets B, and
            // touches the arc of radius 25.
            const AcGePoint3d C = out.charPoints[out.charPoints.length() - 1];
            const double xX = C.x + std::sqrt(30.5 * 30.5 - C.y * C.y);
            EXPECT_NEAR(start.x, xX - 35, 1e-6) << c.what;
            EXPECT_NEAR(start.y, 0, 1e-9) << c.what;
            const AcGePoint3d tp = Vertex(out, 1, 1);
            EXPECT_NEAR(tp.distanceTo(C), 25, 1e-6) << c.what;
            EXPECT_NEAR((tp - start).dotProduct(tp - C), 0, 1e-6) << c.what;
        } else {
            EXPECT_NEAR(start.y, -5, 1e-9) << c.what << ": starts on BR";
        }
        if (c.pickAR) {
            EXPECT_NEAR(Vertex(out, 1, c.rightEdgeVertices - 1).x, -10, 1e-6) << c.what << ": ends on AR";
        }
        // The edge line: width 0.1, from the arc's circle to the island.
        auto* edge = AcDbPolyline::cast(out.trailing[0].entity.get());
        double width = 0;
        ASSERT_EQ(edge->getConstantWidth(width), Acad::eOk);
        EXPECT_DOUBLE_EQ(width, 0.1);
    }
}

TEST_F(Island3Build, RebuildOrientsALByItsStoredDirection)
{
    for (int direction : {1, -1}) {
        CPropertyPage3 page;
        Junction(page, 1);
        page.referencePoint = AcGePoint3d(0, 0, -1);
        page.directionAL = direction;
        IslandBuildOutput out;
        const int result = ComputeIsland3(page, out);
        AcGePoint3d start;
        page.curveAL->getStartPoint(start);
        EXPECT_EQ(start.y < 0, direction == 1) << direction;
        if (direction == 1) {
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(Island3Build, FailuresDrawNothing)
{
    struct Case {
        const char* what;
        void (*change)(CPropertyPage3&);
        int result;
        // What the report names after its first line.
        const wchar_t* reason;
    };
    const Case cases[] = {
        {"no B", [](CPropertyPage3& p) { p.curveB.reset(); }, 1, L"Gew\u00e4hlte Kurve fehlt: B"},
        {"AL and B crossing twice",
         [](CPropertyPage3& p) {
             // Both crossings on B as it is drawn: no handle says otherwise.
             p.curveB = Polyline({{250, 0, 0}, {-250, 0, 0}, {-250, -10, 0}, {250, -10, 0}});
             p.handleB = AcDbHandle();
         },
         1,
         L"Diese Kurven kreuzen sich nicht: AL, B"},
        {"a stored reference mode 5", [](CPropertyPage3& p) { p.typeOfReference = 5; }, 1,
         L"Ung\u00fcltige Angabe auf der Seite: Bezug"},
        {"a width that is no number", [](CPropertyPage3& p) { p.roadWidthExit = L"abc"; }, 1,
         L"Ung\u00fcltige Angabe auf der Seite: Br"},
        {"a radius beyond doubles", [](CPropertyPage3& p) { p.radiusRA = L"1e400"; }, 1,
         L"Ung\u00fcltige Angabe auf der Seite: Rra"},
        {"BR not crossing AL", [](CPropertyPage3& p) { p.curveBR = Polyline({{-250, -5, 0}, {-100, -5, 0}}); }, 1,
         L"Diese Kurven kreuzen sich nicht: AL, BR"},
        {"AL too short for the arc's centre", [](CPropertyPage3& p) { p.curveAL = Polyline({{0, -10, 0}, {0, 60, 0}}); },
         3, L"Kein Bogen Rra der Rechtsabbieger passt an: BR, AL (Brl)"},
        {"the lane narrower than the entry: Cm misses B", [](CPropertyPage3& p) { p.roadWidthExit = L"4"; }, 11,
         L"Der Kreis Rra + Br um den Bogen der Rechtsabbieger trifft nicht: B"},
        {"a drop island at the road edge: the third side misses it",
         [](CPropertyPage3& p) {
             p.typeOfReference = 0;
             p.curveAL = Polyline({{0, -250, 0}, {0, -2, 0}, {0, 60, 0}});
         },
         5, L"Kein Platz f\u00fcr die Inselecke: K2 (Ab)"},
        {"a left lane too wide for the right turners' circle to reach its edge",
         [](CPropertyPage3& p) {
             p.typeOfReference = 0;
             p.curveAL = Polyline({{0, -250, 0}, {0, -30, 0}, {0, 60, 0}});
             p.roadWidthEntryLeftOut = L"100";
         },
         4, L"Der Kreis Rra + Br um den Bogen der Rechtsabbieger trifft nicht: AL (Brl)"},
        {"a road edge slanting away: the lane edge's corner line misses it",
         [](CPropertyPage3& p) {
             p.typeOfReference = 0;
             p.curveAL = Polyline({{0, -250, 0}, {0, -30, 0}, {0, 60, 0}});
             p.curveB = Polyline({{250, -240, 0}, {-250, 240, 0}});
         },
         6, L"Kein Platz f\u00fcr die Inselecke: K3 (Ab)"},
        // The lane-edge corner K1 lies 12.5286 m from B: an offset Ab that
        // brings the corners' line Ab + 0.5 to it leaves K2 = K3 = K1 and a
        // kerb piece along B of no length.
        {"an offset Ab that puts the corners' line through the lane-edge corner",
         [](CPropertyPage3& p) { p.offset = L"12.028594"; }, 8,
         L"Nicht aus dem Rand B auszuschneiden: Inselseite (Ab)"},
        // A slanting AL and an edge B curving up (an arc of 500 m chord): the
        // right turners' circle meets B straight below the island's far
        // corner, so the edge line from it to the island has no length.
        {"a curved edge met by the right turners' circle right below the island",
         [](CPropertyPage3& p) {
             const double s = std::sin(0.6), c = std::cos(0.6);
             p.curveAL = Polyline({{250 * s, -250 * c, 0}, {-60 * s, 60 * c, 0}});
             p.curveB = Polyline({{250, 0, 0.2}, {-250, 0, 0}});
             p.referencePoint = AcGePoint3d(240 * s, -240 * c, 0);
             p.roadWidthExit = L"7.4822337";
         },
         12, L"Nicht aus dem Rand B auszuschneiden: Randlinie"},
    };
    for (const Case& c : cases) {
        CPropertyPage3 page;
        Junction(page, 1);
        c.change(page);
        const int before = ModelSpaceCount();
        vantor::host::clearTranscript();
        EXPECT_EQ(BuildIsland3(page, 0, AcDbHandle()), c.result) << c.what;
        EXPECT_EQ(ModelSpaceCount(), before) << c.what;
        const std::wstring said = vantor::host::transcript();
        EXPECT_NE(said.find(std::wstring(L"Insel nicht konstruierbar:\n") + c.reason + L"\n"), std::wstring::npos)
            << c.what << ": " << std::string(said.begin(), said.end());
    }
}

TEST_F(Island3Build, WrittenWithItsNotifiers)
{
    RegisterIslandReactors();
    CPropertyPage3 page;
    Junction(page, 1);
    page.drawConstructElem = page.drawCharPoints = 1;
    ASSERT_EQ(BuildIsland3(page, 1, AcDbHandle()), 0);
    CStringArray handles;
    SplitString(page.handles, L";", handles);
    // Main element, 7 outline + 3 right-edge + 4 marks, Lb, Cm, K2, K3, K1,
    // the hatch, the edge line and the right edge.
    EXPECT_EQ(handles.GetSize(), 1 + 14 + 5 + 1 + 2);
    for (const AcDbHandle& curve : {page.handleAL, page.handleB}) {
        Opened e(ObjectOfHandle(curve));
        ASSERT_NE(e.get()->reactors(), nullptr);
        EXPECT_EQ(e.get()->reactors()->length(), 1);
    }
    UnregisterIslandReactors();
}

}  // namespace
