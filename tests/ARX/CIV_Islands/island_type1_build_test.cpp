// Type-1 islands on small junctions of straight lines: the square case
// against hand-computed centres, the acute and obtuse cases by their
// tangencies and pieces, the failures as a table, and one island through
// the writers into a drawing that an outside reader opens.

#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "KeluaXdata.h"
#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "acad/dbcircle.h"
#include "acad/dbhatch.h"
#include "acad/hostsession.h"
#include "dxf_filing.h"
#include "island_builds.h"
#include "island_drop_parts.h"
#include "island_drawing.h"
#include "island_outline_checks.h"
#include "island_pick.h"
#include "island_reactors.h"
#include "island_record.h"
#include "islands_test_support.h"
#include "plane_constructions.h"
#include "win/ui/driver.h"

namespace {

using namespace islands_test;
constexpr double kPi = std::numbers::pi;

// A junction: axis A through the origin at the angle (degrees) to the road
// edge B along the x axis, picked below B; lane edges D at y = 5 and C at
// y = 6, drawn against the direction the build gives them.
void Junction(CPropertyPage1& page, double degrees)
{
    const double a = degrees * kPi / 180.0;
    const double cx = std::cos(a), cy = std::sin(a);
    page.curveA = Polyline({{-250 * cx, -250 * cy, 0}, {60 * cx, 60 * cy, 0}});
    page.curveB = Polyline({{-250, 0, 0}, {250, 0, 0}});
    page.curveD = Polyline({{250, 5, 0}, {-250, 5, 0}});
    page.curveC = Polyline({{-250, 6, 0}, {250, 6, 0}});
    page.pickPointA = AcGePoint3d(-40 * cx, -40 * cy, 0);
}

class Island1Build : public IslandDrawingTest {
protected:
    static std::vector<CString> Tokens(const CString& text)
    {
        CStringArray parts;
        SplitString(text, L";", parts);
        std::vector<CString> out;
        for (INT_PTR i = 0; i < parts.GetSize(); ++i)
            out.push_back(parts[i]);
        return out;
    }
    static CString LayerOf(const CString& handle)
    {
        Opened e(ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(handle))));
        ACHAR* name = e.get()->layer();
        const CString layer(name);
        acutDelString(name);
        return layer;
    }
    static int NotifiersOn(const AcDbHandle& handle)
    {
        Opened e(ObjectOfHandle(handle));
        const AcDbVoidPtrArray* reactors = e.get()->reactors();
        return reactors ? reactors->length() : 0;
    }
};

TEST_F(Island1Build, OrientationOfTheAxes)
{
    CPropertyPage1 page;
    Junction(page, 90);
    page.curveB = Polyline({{250, 0, 0}, {-250, 0, 0}});
    ASSERT_TRUE(OrientIsland1Axes(page));
    EXPECT_EQ(page.directionA, 1);
    EXPECT_NEAR(page.crossingAngle, kPi / 2, 1e-12);
    AcGePoint3d start;
    page.curveB->getStartPoint(start);
    EXPECT_LT(start.x, 0.0) << "B runs left to right seen along A";

    // Picked beyond the road: A turned, and a rebuild without pick turns it too.
    CPropertyPage1 beyond;
    Junction(beyond, 90);
    beyond.pickPointA = AcGePoint3d(0, 30, 0);
    ASSERT_TRUE(OrientIsland1Axes(beyond));
    EXPECT_EQ(beyond.directionA, -1);
    CPropertyPage1 rebuild;
    Junction(rebuild, 90);
    rebuild.pickPointA = AcGePoint3d(0, 0, -1);
    rebuild.directionA = -1;
    ASSERT_TRUE(OrientIsland1Axes(rebuild));
    AcGePoint3d a0, r0;
    beyond.curveA->getStartPoint(a0);
    rebuild.curveA->getStartPoint(r0);
    EXPECT_NEAR(a0.distanceTo(r0), 0.0, 1e-9);

    // Crossing twice: nothing changes.
    CPropertyPage1 twice;
    Junction(twice, 90);
    twice.curveB = Polyline({{-250, 0, 0}, {250, 0, 0}, {250, -10, 0}, {-250, -10, 0}});
    EXPECT_FALSE(OrientIsland1Axes(twice));
    EXPECT_EQ(twice.crossingAngle, 0.0);
}

TEST_F(Island1Build, SquareJunctionAgainstHandComputedCentres)
{
    CPropertyPage1 page;
    Junction(page, 90);
    ASSERT_TRUE(OrientIsland1Axes(page));
    IslandBuildOutput out;
    ASSERT_EQ(ComputeIsland1(page, out), 0);
    ASSERT_EQ(out.outline.length(), 7);

    // The axis turned clockwise by 6 gon about H = (0, -10), 10 m from B.
    const double t = 0.09424777960769379;
    const AcGeVector3d d(std::sin(t), std::cos(t), 0), right(std::cos(t), -std::sin(t), 0);
    const AcGePoint3d H(0, -10, 0);
    // Md: 10.5 left of the turned axis, 12 below D; Mc: 10.5 right, 12 below C.
    const double tD = (3 - 10.5 * std::sin(t)) / std::cos(t);
    const AcGePoint3d Md = H - 10.5 * right + tD * d;
    const double tC = (4 + 10.5 * std::sin(t)) / std::cos(t);
    const AcGePoint3d Mc = H + 10.5 * right + tC * d;
    const AcGePoint3d U(-10 * std::tan(t), -20, 0);
    EXPECT_NEAR(out.charPoints[0].distanceTo(U), 0, 1e-6) << "tail point 20 m from B on the turned axis";
    EXPECT_NEAR(out.charPoints[1].distanceTo(Mc), 0, 1e-6);
    EXPECT_NEAR(out.charPoints[2].distanceTo(Md), 0, 1e-6);
    const AcGePoint3d Ms = out.charPoints[3];
    EXPECT_NEAR(Ms.distanceTo(Md), 12 - 0.75, 1e-6);
    EXPECT_NEAR(Ms.distanceTo(Mc), 12 - 0.75, 1e-6);
    EXPECT_GT(Ms.y, -6.0) << "the nose towards the road";

    for (int i = 0; i < 7; ++i) {
        const AcGeVector3d v = out.outline[i] - H;
        const double side = v.x * right.x + v.y * right.y;
        EXPECT_LE(std::fabs(side), 1.5 + 1e-6) << "entry " << i << " within 1.5 m of the turned axis";
    }
    const double bulges[] = {1, 0, 1, 0, 1, 1, 0};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(out.outline[i].z > 0, bulges[i] > 0) << i;
        EXPECT_LT(out.outline[i].z, 1.0) << "no arc of half a circle or more, entry " << i;
    }
    ExpectClosedAndSmooth(out.outline, {0, 1, 2, 3, 4, 5}, "square");
    EXPECT_EQ(out.construction.size(), 6u);
    EXPECT_EQ(out.charPoints.length(), 5);
}

TEST_F(Island1Build, AcuteAndObtuseJunctions)
{
    struct Case {
        double degrees;
        const char* what;
    };
    for (const Case& c : {Case{60, "acute"}, Case{120, "obtuse"}, Case{70, "acute near 72"}}) {
        CPropertyPage1 page;
        Junction(page, c.degrees);
        ASSERT_TRUE(OrientIsland1Axes(page)) << c.what;
        IslandBuildOutput out;
        ASSERT_EQ(ComputeIsland1(page, out), 0) << c.what;
        ASSERT_EQ(out.outline.length(), 7) << c.what;
        for (int i = 0; i < 6; ++i) {
            EXPECT_GE(out.outline[i].z, 0.0) << c.what << " entry " << i;
            EXPECT_LT(out.outline[i].z, 1.0) << c.what << " entry " << i;
        }
        ExpectClosedAndSmooth(out.outline, {0, 1, 2, 3, 4, 5}, c.what);
        ASSERT_EQ(out.construction.size(), 7u);
        EXPECT_TRUE(out.construction[0].islandLayer) << "the rounding arc F-Q on the island layer";

        // The rounding arc ends on B; L is square to B, 20 m long, ending
        // 3 m before Q.
        auto* arc = AcDbPolyline::cast(out.construction[0].entity.get());
        auto* line = AcDbPolyline::cast(out.construction[1].entity.get());
        ASSERT_TRUE(arc && line);
        AcGePoint3d Q, R, far;
        arc->getEndPoint(Q);
        line->getEndPoint(R);
        line->getStartPoint(far);
        EXPECT_NEAR(Q.y, 0.0, 1e-6) << c.what;
        EXPECT_NEAR(R.y, 0.0, 1e-6) << c.what;
        EXPECT_NEAR(Q.distanceTo(R), 3.0, 1e-6) << c.what;
        EXPECT_NEAR(far.x, R.x, 1e-9) << c.what;
        EXPECT_NEAR(far.distanceTo(R), 20.0, 1e-9) << c.what;
        double bulge = 0;
        arc->getBulgeAt(0, bulge);
        EXPECT_EQ(bulge > 0, c.degrees < 90) << c.what << ": counter-clockwise below 72, clockwise above 108";

        // Obtuse: Kc touches the bent axis and C, Kd touches L and D.
        const auto* kd = AcDbCircle::cast(out.construction[2].entity.get());
        const auto* kc = AcDbCircle::cast(out.construction[3].entity.get());
        ASSERT_TRUE(kd && kc);
        EXPECT_NEAR(kd->center().y, 5 - 12, 1e-6) << c.what << ": Kd touches D";
        EXPECT_NEAR(kc->center().y, 6 - 12, 1e-6) << c.what << ": Kc touches C";
        const AcDbCircle* onLine = c.degrees < 90 ? kc : kd;
        EXPECT_NEAR(std::fabs(onLine->center().x - R.x), 12.0, 1e-6) << c.what << ": the circle on L";
    }
}

// Bent constructions over the angles they serve: the asked radii, tangent
// joins and no zero-length segment, also where the line from U would touch
// the turning circle beyond the nose.
TEST_F(Island1Build, BentOutlinesHaveTheAskedArcs)
{
    // Rc 15 on Ra 50 leaves the acute tail no room beside Kd: refused.
    struct Radii {
        const char* ra;
        const char* rc;
        int acute;  // what the acute angles give
    };
    for (const Radii& radii :
         {Radii{"40", "10", 0}, Radii{"40", "12.5", 0}, Radii{"50", "12.5", 0}, Radii{"50", "15", 45049}}) {
        for (double degrees : {45.0, 50.0, 55.0, 60.0, 65.0, 70.0, 110.0, 120.0, 135.0}) {
            const std::string what =
                std::string("type 1, Ra ") + radii.ra + ", Rc " + radii.rc + " at " + std::to_string(degrees);
            CPropertyPage1 page;
            Junction(page, degrees);
            page.rc = page.rd = CString(radii.rc);
            page.ra = CString(radii.ra);
            ASSERT_TRUE(OrientIsland1Axes(page)) << what;
            IslandBuildOutput out;
            const int expected = degrees < 72.0 ? radii.acute : 0;
            ASSERT_EQ(ComputeIsland1(page, out), expected) << what;
            if (expected == 0)
                ExpectAskedOutline(out.outline, {std::stod(radii.rc), std::stod(radii.ra), 0.75}, what);
        }
    }
}

TEST_F(Island1Build, FailuresDrawNothing)
{
    struct Case {
        const char* what;
        double degrees;
        void (*change)(CPropertyPage1&);
        int result;
        const wchar_t* says = nullptr;  // what the refusal names, when it names more than its step
    };
    const Case cases[] = {
        {"C does not reach A", 90, [](CPropertyPage1& p) { p.curveC = Polyline({{50, 6, 0}, {250, 6, 0}}); }, 2},
        {"D does not reach A", 90, [](CPropertyPage1& p) { p.curveD = Polyline({{50, 5, 0}, {250, 5, 0}}); }, 3},
        {"no curve D", 90, [](CPropertyPage1& p) { p.curveD.reset(); }, 1},
        {"turning circles too far apart", 90, [](CPropertyPage1& p) { p.curveC = Polyline({{-250, 30, 0}, {250, 30, 0}}); },
         45045, L"Die Kreise Kd und Kc liegen zu weit auseinander. Kd Rd 12, Kc Rc 12, Ks R 0.75: "},
        // The tail point 20 m from B lies inside a large turning circle: no
        // line from it touches the circle.
        {"tail point inside Kc", 90,
         [](CPropertyPage1& p) {
             p.rc = L"26";
             p.rd = L"26";
         },
         45047,
         L"Keine Tangente an Kc. Der Endpunkt U liegt im Kreis Kc (Rc 26): Abstand vom Mittelpunkt [m]: 24.609, "
         L"mindestens [m]: 26.000, zu wenig [m]: 1.391"},
        {"radius not a number", 90, [](CPropertyPage1& p) { p.rc = L"abc"; }, 1},
        {"radius 0", 90, [](CPropertyPage1& p) { p.rd = L"0"; }, 1},
        {"radius beyond doubles", 60, [](CPropertyPage1& p) { p.ra = L"1e400"; }, 1},
        {"A and B never crossed once", 90,
         [](CPropertyPage1& p) {
             p.crossingAngle = 0.0;
         },
         1},
        {"B cannot be offset", 90,
         [](CPropertyPage1& p) {
             // A single point: its 10 m offset is no curve.
             p.curveB = Polyline({{0, 0, 0}});
         },
         -1},
    };
    for (const Case& c : cases) {
        CPropertyPage1 page;
        Junction(page, c.degrees);
        OrientIsland1Axes(page);
        c.change(page);
        const int before = ModelSpaceCount();
        vantor::host::clearTranscript();
        EXPECT_EQ(BuildIsland1(page, 0, AcDbHandle()), c.result) << c.what;
        EXPECT_EQ(ModelSpaceCount(), before) << c.what << ": nothing drawn";
        const std::wstring line = vantor::host::transcript();
        EXPECT_NE(line.find(L"Insel nicht konstruierbar:"), std::wstring::npos) << c.what;
        EXPECT_EQ(line.find(L"Can't create offset.") != std::wstring::npos, c.result == -1) << c.what;
        if (c.says != nullptr) {
            EXPECT_NE(line.find(c.says), std::wstring::npos) << c.what;
        }
    }
}

// A turning circle beyond any road (a stored radius of 1e300) is named in
// powers of ten, not in hundreds of digits.
TEST_F(Island1Build, AMissByARadiusBeyondAnyRoadIsShownShort)
{
    const CString why = HeadCircleReason({0, 0, 0}, 12, {2e300, 0, 0}, 1e300, 0.75, L"R");
    const std::wstring text = why.GetString();
    EXPECT_NE(text.find(L"Kc Rc 1e+300, Ks R 0.75: Abstand der Mittelpunkte [m]: inf, h\u00f6chstens [m]: 1e+300, "), std::wstring::npos)
        << text;
    EXPECT_LT(text.size(), 300u) << text;
    // Within a road, to the millimetre as before.
    const std::wstring near = HeadCircleReason({0, 0, 0}, 12, {30, 0, 0}, 12, 0.75, L"R").GetString();
    EXPECT_NE(near.find(L"Abstand der Mittelpunkte [m]: 30.000, "), std::wstring::npos) << near;
}

TEST_F(Island1Build, WrittenIslandAndItsDrawing)
{
    RegisterIslandReactors();
    CPropertyPage1 page;
    AddJunction(page, 60);
    ASSERT_TRUE(OrientIsland1Axes(page));
    ASSERT_EQ(BuildIsland1(page, 1, AcDbHandle()), 0);

    // HANDLES: the main element, 7 + 7 marks, 7 construction entities, the hatch.
    const std::vector<CString> handles = Tokens(page.handles);
    ASSERT_EQ(handles.size(), 23u);
    const AcDbObjectId main = ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(handles[0])));
    {
        Opened outline(main);
        auto* p = AcDbPolyline::cast(outline.get());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->numVerts(), 7u);
        EXPECT_EQ(LayerOf(handles[0]), L"Insel");
    }
    for (size_t i = 1; i < handles.size(); ++i) {
        AcDbHandle owner;
        EXPECT_TRUE(IslandMainHandleOf(ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(handles[i]))), owner));
        EXPECT_EQ(owner, main.handle()) << i;
    }
    {
        Opened mark(ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(handles[1]))));
        auto* circle = AcDbCircle::cast(mark.get());
        ASSERT_NE(circle, nullptr);
        EXPECT_DOUBLE_EQ(circle->radius(), 0.05);
        EXPECT_EQ(circle->colorIndex(), 1);
    }
    EXPECT_EQ(LayerOf(handles[1]), L"Insel_PUNKTE");
    EXPECT_EQ(LayerOf(handles[15]), L"Insel") << "the rounding arc F-Q";
    EXPECT_EQ(LayerOf(handles[16]), L"Insel_PUNKTE");
    {
        Opened hatch(ObjectOfHandle(AcDbHandle(static_cast<const wchar_t*>(handles[22]))));
        ASSERT_NE(AcDbHatch::cast(hatch.get()), nullptr);
        EXPECT_EQ(LayerOf(handles[22]), L"Insel");
    }
    {
        KeluaXdata xdata(main, AcDb::kForRead);
        CString stored;
        ASSERT_TRUE(xdata.GetValue(island_key::kHandles, &stored, 0));
        EXPECT_EQ(stored, page.handles);
    }
    for (const AcDbHandle& curve : {page.handleA, page.handleB, page.handleC, page.handleD})
        EXPECT_EQ(NotifiersOn(curve), 1);

    // An edit whose old element is gone writes nothing and reports it.
    const int before = ModelSpaceCount();
    vantor::host::clearTranscript();
    CPropertyPage1 again;
    AddJunction(again, 60);
    OrientIsland1Axes(again);
    const int added = ModelSpaceCount() - before;
    EXPECT_EQ(BuildIsland1(again, 0, AcDbHandle(0x7777)), kIslandNotWritten);
    EXPECT_EQ(ModelSpaceCount(), before + added);
    EXPECT_NE(vantor::host::transcript().find(L"Insel nicht neu konstruiert und belassen: 7777"), std::wstring::npos);

    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("island_type1.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));
    UnregisterIslandReactors();
}

TEST_F(Island1Build, SwitchesOffAndMessagesAsPlainText)
{
    CPropertyPage1 page;
    AddJunction(page, 90);
    page.drawCharPoints = page.drawConstructElem = page.drawHatch1 = 0;
    ASSERT_TRUE(OrientIsland1Axes(page));
    ASSERT_EQ(BuildIsland1(page, 1, AcDbHandle()), 0);
    EXPECT_EQ(Tokens(page.handles).size(), 1u);

    // A failing new island: a box with the message as it stands (its "%s"
    // is no format).
    vantor::win::ui::DialogDriver::Instance().Reset();
    vantor::win::ui::DialogDriver::Instance().QueueMessage(IDOK);
    CPropertyPage1 apart;
    AddJunction(apart, 90);
    apart.curveC = Polyline({{-250, 30, 0}, {250, 30, 0}});
    ASSERT_TRUE(OrientIsland1Axes(apart));
    const int before = ModelSpaceCount();
    EXPECT_EQ(BuildIsland1(apart, 1, AcDbHandle()), 45045);
    EXPECT_EQ(ModelSpaceCount(), before);
    const auto& boxes = vantor::win::ui::DialogDriver::Instance().Messages();
    ASSERT_EQ(boxes.size(), 1u);
    // It names the circles that leave the head no room and by how much.
    EXPECT_EQ(boxes[0].text, L"Insel nicht konstruierbar:\nKein Platz fuer den Kopfkreis. Die Kreise Kd und Kc "
                             L"liegen zu weit auseinander. Kd Rd 12, Kc Rc 12, Ks R 0.75: Abstand der Mittelpunkte "
                             L"[m]: 34.282, h\u00f6chstens [m]: 22.500, zu viel [m]: 11.782\n");
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
    vantor::win::ui::DialogDriver::Instance().Reset();
}

// A rebuild refused for a curve that is gone, for curves that no longer
// cross, or for radii it cannot read, says which after the first line.
TEST_F(Island1Build, RefusedRebuildsGiveTheirReason)
{
    struct Case {
        const char* what;
        void (*change)(CPropertyPage2&);
        const wchar_t* reason;
        int type = 2;
    };
    const Case cases[] = {
        {"axis erased", [](CPropertyPage2& p) { p.curveA.reset(); }, L"Gew\u00e4hlte Kurve fehlt: A"},
        {"lane edge D erased", [](CPropertyPage2& p) { p.curveD.reset(); }, L"Gew\u00e4hlte Kurve fehlt: D"},
        {"C moved off A", [](CPropertyPage2& p) { p.curveC = Polyline({{50, 6, 0}, {250, 6, 0}}); },
         L"Diese Kurven kreuzen sich nicht: A, C"},
        {"type 1, Rc not a number and Rd zero",
         [](CPropertyPage2& p) {
             p.rc = L"abc";
             p.rd = L"0";
         },
         L"Ung\u00fcltige Angabe auf der Seite: Rc, Rd", 1},
        {"type 1, Rd negative", [](CPropertyPage2& p) { p.rd = L"-12"; },
         L"Ung\u00fcltige Angabe auf der Seite: Rd", 1},
        {"Rr not a number", [](CPropertyPage2& p) { p.rr = L"abc"; }, L"Ung\u00fcltige Angabe auf der Seite: Rr"},
        {"Ra zero and Rr empty",
         [](CPropertyPage2& p) {
             p.ra = L"0";
             p.rr = L"";
         },
         L"Ung\u00fcltige Angabe auf der Seite: Ra, Rr"},
    };
    for (const Case& c : cases) {
        CPropertyPage2 page;
        AddJunction(page, 90);
        ASSERT_TRUE(OrientIsland2Axes(page));
        c.change(page);
        vantor::host::clearTranscript();
        if (c.type == 1)
            EXPECT_NE(BuildIsland1(page, 0, AcDbHandle()), 0) << c.what;
        else
            EXPECT_NE(BuildIsland2(page, 0, AcDbHandle()), 0) << c.what;
        EXPECT_NE(vantor::host::transcript().find(std::wstring(L"Insel nicht konstruierbar:\n") + c.reason),
                  std::wstring::npos)
            << c.what << ": " << std::string(vantor::host::transcript().begin(), vantor::host::transcript().end());
    }
    CPropertyPage4 triangle;
    vantor::host::clearTranscript();
    EXPECT_EQ(BuildIsland4(triangle, 0, AcDbHandle()), 1);
    EXPECT_NE(vantor::host::transcript().find(L"Gew\u00e4hlte Kurve fehlt: A"), std::wstring::npos);
}

// A rebuild of an existing island that is refused names the island by its
// handle, once while each of its curves reports the same change; another
// island, or the same one after it was built again, is named again.
TEST_F(Island1Build, RefusedRebuildNamesTheIslandOnce)
{
    const auto refusedRebuild = [this](const AcDbHandle& island) {
        CPropertyPage2 page;
        AddJunction(page, 90);
        page.curveC = Polyline({{50, 6, 0}, {250, 6, 0}});
        ASSERT_TRUE(OrientIsland2Axes(page));
        EXPECT_EQ(BuildIsland1(page, 0, island), 2);
    };
    const auto count = [](const std::wstring& text, const std::wstring& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    const std::wstring first = L"Insel nicht neu konstruiert und belassen: 2A0\nDiese Kurven kreuzen sich nicht: A, C";
    vantor::host::clearTranscript();
    for (int curve = 0; curve < 4; ++curve)
        refusedRebuild(AcDbHandle(L"2A0"));
    EXPECT_EQ(count(vantor::host::transcript(), first), 1u) << std::string(vantor::host::transcript().begin(),
                                                                          vantor::host::transcript().end());
    EXPECT_EQ(vantor::host::transcript().find(L"Insel nicht konstruierbar"), std::wstring::npos);
    refusedRebuild(AcDbHandle(L"2B0"));
    EXPECT_EQ(count(vantor::host::transcript(), L"belassen: 2B0\n"), 1u);

    CPropertyPage2 page;
    AddJunction(page, 90);
    ASSERT_TRUE(OrientIsland2Axes(page));
    ASSERT_EQ(BuildIsland1(page, 0, AcDbHandle()), 0);
    refusedRebuild(AcDbHandle(L"2A0"));
    EXPECT_EQ(count(vantor::host::transcript(), first), 2u) << "named again once it was built in between";
}

TEST_F(Island1Build, EditFollowsACurvePickedAgain)
{
    RegisterIslandReactors();
    CPropertyPage1 page;
    AddJunction(page, 90);
    ASSERT_TRUE(OrientIsland1Axes(page));
    ASSERT_EQ(BuildIsland1(page, 1, AcDbHandle()), 0);
    const AcDbHandle main(static_cast<const wchar_t*>(page.handles.Left(page.handles.Find(L';'))));

    // The edit: the same curves, C picked again as a new entity.
    CPropertyPage1 edit;
    AddJunction(edit, 90);
    edit.handleA = page.handleA;
    edit.handleB = page.handleB;
    edit.handleD = page.handleD;
    edit.pickPointA = AcGePoint3d(0, 0, -1);
    ASSERT_TRUE(OrientIsland1Axes(edit));
    ASSERT_EQ(BuildIsland1(edit, 0, main), 0);
    EXPECT_EQ(edit.handles.Left(edit.handles.Find(L';')), page.handles.Left(page.handles.Find(L';')))
        << "rebuilt in place";
    EXPECT_EQ(NotifiersOn(edit.handleC), 1) << "the new C is followed";
    UnregisterIslandReactors();
}

TEST_F(Island1Build, ConstructionByCrossingAngle)
{
    // On the square junction, with the angle the orientation left replaced:
    // the bounds belong to the square construction (up to the rounding of an
    // angle at national-grid coordinates), beyond 108 degrees B turns.
    struct Case {
        double angle;
        bool square;
        bool turned;
    };
    const double step = 2 * kJunctionAngleSlack;
    for (const Case& c : {Case{0.4 * kPi, true, false}, Case{0.6 * kPi, true, false},
                          Case{0.4 * kPi - step / 4, true, false}, Case{0.6 * kPi + step / 4, true, false},
                          Case{0.6 * kPi + step, false, true}, Case{0.4 * kPi - step, false, false}}) {
        CPropertyPage1 page;
        Junction(page, 90);
        ASSERT_TRUE(OrientIsland1Axes(page));
        page.crossingAngle = c.angle;
        IslandBuildOutput out;
        const int result = ComputeIsland1(page, out);
        if (c.square) {
            EXPECT_EQ(result, 0) << c.angle;
            EXPECT_EQ(out.construction.size(), 6u) << c.angle;
        } else {
            EXPECT_NE(out.construction.size(), 6u) << c.angle;
        }
        AcGePoint3d start;
        page.curveB->getStartPoint(start);
        EXPECT_EQ(start.x > 0, c.turned) << c.angle;
    }
}

}  // namespace
