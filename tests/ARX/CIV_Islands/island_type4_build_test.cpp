// Type-4 islands between two straight axes crossing at right angles: the
// corners against hand-computed centres, the quadrant chosen by the picks,
// the third side straight or a concave arc, failures as a table, and one
// island through the writers into a drawing an outside reader opens.

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/dbsymtb.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "island_builds.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_msg.h"
#include "islands_test_support.h"

namespace {

using namespace islands_test;

// Builds type-4 islands between two axes crossing at the origin and compares corners, arc
// directions, flow signs, refusals and written entities with values worked out by hand. Each test
// lets Axes fill a page, changes what its case needs and hands the page to ComputeIsland4 for the
// geometry alone or to BuildIsland4 to write the island into the drawing. The page carries results
// as well as input: flow signs, orientation and the handles of the written entities come back in
// it, so the cases in a table each start from a fresh page.
class Island4Build : public IslandDrawingTest {
protected:
    // A along the y axis, B along the x axis, both picked in the drawing;
    // the picks choose the arms.
    void Axes(CPropertyPage4& page, AcGePoint3d pickA, AcGePoint3d pickB)
    {
        // Each axis exists twice: as a curve owned by the page and as an equal entity in the
        // drawing, known to the page by its handle. Replacing the page's curve leaves the entity
        // as it was. A reaches 250 below the crossing and 60 above it, so either arm can be
        // picked.
        page.curveA = Polyline({{0, -250, 0}, {0, 60, 0}});
        page.curveB = Polyline({{-250, 0, 0}, {250, 0, 0}});
        page.handleA = Add(Polyline({{0, -250, 0}, {0, 60, 0}}).release()).handle();
        page.handleB = Add(Polyline({{-250, 0, 0}, {250, 0, 0}}).release()).handle();
        page.pickPointA = pickA;
        page.pickPointB = pickB;
    }
};

void ExpectPoint(const AcGePoint3d& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(Island4Build, CornersAndSidesByQuadrant)
{
    // Corner 2 lies 6 m from corner 1 on the offset 1.1 of A, corner 3 on the
    // offset 1.1 of B: 0.2 across, sqrt(36 - 0.04) along.
    const double along = std::sqrt(36.0 - 0.04);
    struct Case {
        const char* what;
        AcGePoint3d pickA, pickB;
        const wchar_t* side;
        int ori, cfa, cfb;
        double sx, sy;  // the quadrant
    };
    // A flow sign is 1 where the picked arm lies before the crossing in the curve's drawn
    // direction, -1 where it lies after. A is drawn upwards, so a pick at y = -20 gives 1 and one
    // at y = 20 gives -1. The orientation is minus the product of the two signs: -(1 * -1) = 1 in
    // the first row.
    const Case cases[] = {
        {"the picture's case, straight third side", {0, -20, 0}, {20, 0, 0}, nullptr, 1, 1, -1, 1, -1},
        {"the picture's case, arc side", {0, -20, 0}, {20, 0, 0}, L"12", 1, 1, -1, 1, -1},
        {"the mirror with an arc side", {0, -20, 0}, {-20, 0, 0}, L"12", -1, 1, 1, -1, -1},
        {"A picked on the other arm", {0, 20, 0}, {20, 0, 0}, L"12", -1, -1, -1, 1, 1},
    };
    for (const Case& c : cases) {
        CPropertyPage4 page;
        Axes(page, c.pickA, c.pickB);
        page.radiusTriangularIslandSide = c.side ? CString(c.side) : GetIslandMsg(45115);
        // Zeroed so that the signs checked below must come from the computation and not from
        // values already on the page.
        page.chainageFlowAX = page.chainageFlowBX = page.triangularIslandOrientation = 0;
        IslandBuildOutput out;
        ASSERT_EQ(ComputeIsland4(page, 1, out), 0) << c.what;
        EXPECT_EQ(page.triangularIslandOrientation, c.ori) << c.what;
        EXPECT_EQ(page.chainageFlowAX, c.cfa) << c.what;
        EXPECT_EQ(page.chainageFlowBX, c.cfb) << c.what;
        // Six segments and the vertex that closes them. Each vertex holds in z the bulge of the
        // segment it starts: 0, 2 and 4 are the sides, 1, 3 and 5 the roundings at corners 2, 3
        // and 1. The index reads below rely on this length.
        ASSERT_EQ(out.outline.length(), 7) << c.what;
        ASSERT_EQ(out.charPoints.length(), 3);
        // In the first row corner 1 is (0.9, -0.9), corner 2 about (1.1, -6.897) and corner 3
        // about (6.897, -1.1), since 0.9 + 5.997 = 6.897.
        ExpectPoint(out.charPoints[0], 0.9 * c.sx, 0.9 * c.sy, c.what);
        ExpectPoint(out.charPoints[1], 1.1 * c.sx, (0.9 + along) * c.sy, c.what);
        ExpectPoint(out.charPoints[2], (0.9 + along) * c.sx, 1.1 * c.sy, c.what);
        for (int i : {1, 3, 5})
            EXPECT_EQ(out.outline[i].z > 0, c.ori == 1) << c.what << ": corner arc " << i;
        // A positive bulge runs counter-clockwise. With orientation 1 the corners are positive, so
        // a negative third side bends inwards; with -1 both signs swap.
        if (c.side)
            EXPECT_EQ(out.outline[2].z < 0, c.ori == 1) << c.what << ": the side curves into the island";
        else
            EXPECT_EQ(out.outline[2].z, 0.0);
        for (int i : {0, 4})
            EXPECT_EQ(out.outline[i].z, 0.0) << c.what;
        ExpectClosedAndSmooth(out.outline, {0, 1, 2, 3, 4, 5}, c.what);
        EXPECT_EQ(out.construction.size(), 3u);
    }
}

TEST_F(Island4Build, EditKeepsTheOrientation)
{
    CPropertyPage4 page;
    // The pick of A lies past the crossing and must flip its sign. The pick of B has z = -1, which
    // marks it as not picked again, so its stored sign stays.
    Axes(page, AcGePoint3d(0, 20, 0), AcGePoint3d(0, 0, -1));
    page.chainageFlowAX = 1;
    page.chainageFlowBX = -1;
    page.triangularIslandOrientation = 1;
    IslandBuildOutput out;
    // With 0 as second argument the stored orientation wins: the signs now are -1 and -1, which
    // would give -1 in a new computation, yet 1 has to remain.
    ComputeIsland4(page, 0, out);
    EXPECT_EQ(page.chainageFlowAX, -1) << "re-picked A: recomputed";
    EXPECT_EQ(page.chainageFlowBX, -1) << "kept";
    EXPECT_EQ(page.triangularIslandOrientation, 1) << "kept";
}

TEST_F(Island4Build, FailuresAsATable)
{
    struct Case {
        const char* what;
        void (*change)(CPropertyPage4&);
        int result;
        // What the report names after its first line.
        const wchar_t* reason;
    };
    // Rows change one cause at a time from a page that builds. N = 0.1 cannot span the 0.2 between
    // the offsets 0.9 and 1.1; B ending at x = 0.5 misses corner 1 at 0.9, and ending at x = 3 it
    // misses corner 3 at about 6.897.
    const Case cases[] = {
        {"no B", [](CPropertyPage4& p) { p.curveB.reset(); }, 1, L"Gew\u00e4hlte Kurve fehlt: B"},
        {"A and B crossing twice",
         [](CPropertyPage4& p) {
             // Both crossings on B as it is drawn: no handle says otherwise.
             p.curveB = Polyline({{-250, 0, 0}, {250, 0, 0}, {250, -10, 0}, {-250, -10, 0}});
             p.handleB = AcDbHandle();
         },
         1,
         L"Diese Kurven kreuzen sich nicht: A, B"},
        {"R too small", [](CPropertyPage4& p) { p.radiusTriangularIslandSide = L"1"; }, 7,
         L"Radius R passt nicht zu den Ecken."},
        {"R no number", [](CPropertyPage4& p) { p.radiusTriangularIslandSide = L"abc"; }, 7,
         L"Radius R passt nicht zu den Ecken."},
        {"r no positive number", [](CPropertyPage4& p) { p.radiusRounding = L"0"; }, 1,
         L"Ung\u00fcltige Angabe auf der Seite: r"},
        {"M beyond doubles", [](CPropertyPage4& p) { p.lengthM = L"1e400"; }, 1,
         L"Ung\u00fcltige Angabe auf der Seite: M"},
        {"N shorter than the step from n1 to n2", [](CPropertyPage4& p) { p.lengthN = L"0.1"; }, 2,
         L"Kein Platz f\u00fcr die Inselecke: K2 (N, n2, r)"},
        {"B too short for corner 1", [](CPropertyPage4& p) { p.curveB = Polyline({{-0.5, 0, 0}, {0.5, 0, 0}}); }, 1,
         L"Kein Platz f\u00fcr die Inselecke: K1 (n1, m1, r)"},
        {"B too short for corner 3", [](CPropertyPage4& p) { p.curveB = Polyline({{-3, 0, 0}, {3, 0, 0}}); }, 3,
         L"Kein Platz f\u00fcr die Inselecke: K3 (M, m2, r)"},
        // A corner on top of another has no side to the next one.
        {"corner 2 on corner 1",
         [](CPropertyPage4& p) {
             // Both changes are needed: with the offsets still 0.2 apart, so short an N would
             // already fail for want of room at corner 2.
             p.lengthN = L"1e-7";
             p.offsetN2 = p.offsetN1;
         },
         4, L"Keine Tangente zwischen den Inselecken: K1, K2"},
        {"corner 3 on corner 1",
         [](CPropertyPage4& p) {
             p.lengthM = L"1e-7";
             p.offsetM2 = p.offsetM1;
         },
         8, L"Keine Tangente zwischen den Inselecken: K3, K1"},
    };
    for (const Case& c : cases) {
        CPropertyPage4 page;
        Axes(page, AcGePoint3d(0, -20, 0), AcGePoint3d(20, 0, 0));
        c.change(page);
        // Counted after Axes, which adds two entities itself; a refused build must leave nothing
        // behind.
        const int before = ModelSpaceCount();
        // Without this a report from an earlier row could satisfy the search below.
        vantor::host::clearTranscript();
        EXPECT_EQ(BuildIsland4(page, 0, AcDbHandle()), c.result) << c.what;
        EXPECT_EQ(ModelSpaceCount(), before) << c.what;
        const std::wstring said = vantor::host::transcript();
        EXPECT_NE(said.find(std::wstring(L"Insel nicht konstruierbar:\n") + c.reason + L"\n"), std::wstring::npos)
            << c.what << ": " << std::string(said.begin(), said.end());
    }
}

TEST_F(Island4Build, WrittenIslandAndItsDrawing)
{
    RegisterIslandReactors();
    CPropertyPage4 page;
    Axes(page, AcGePoint3d(0, -20, 0), AcGePoint3d(20, 0, 0));
    page.radiusTriangularIslandSide = L"12.00";
    page.drawConstructElem = page.drawCharPoints = 1;
    ASSERT_EQ(BuildIsland4(page, 1, AcDbHandle()), 0);
    CStringArray handles;
    SplitString(page.handles, L";", handles);
    // The main element, 7 + 3 marks, K1 to K3, the hatch.
    ASSERT_EQ(handles.GetSize(), 1 + 10 + 3 + 1);
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db()->getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(layers->getAt(L"Insel", layer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 2);
    layer->close();
    layers->close();
    // These are the entities in the drawing, not the page's copies: the build must have attached
    // exactly one reactor to each.
    for (const AcDbHandle& curve : {page.handleA, page.handleB}) {
        Opened e(ObjectOfHandle(curve));
        ASSERT_NE(e.get()->reactors(), nullptr);
        EXPECT_EQ(e.get()->reactors()->length(), 1);
    }
    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("island_type4.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    UnregisterIslandReactors();
}

}  // namespace
