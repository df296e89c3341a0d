// The outline writer: each kind created, kept in place or replaced, the
// alignment's entities for lines and arcs, refusals that write nothing; and
// the loader filling the pages from a stored island.

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "acad/dbline.h"
#include "civ_lib.h"
#include "civil/aecc_alignments.h"
#include "civil/civil_layer.h"
#include "civil/db_alignment.h"
#include "curve_conversion.h"
#include "drawing_helpers.h"
#include "island_drawing.h"
#include "island_outline.h"
#include "island_pick.h"
#include "islands_test_support.h"
#include "win/atlcom.h"

namespace {

using namespace islands_test;

// Builds the point array the writer takes, in which z carries the bulge of the segment starting at
// that point.
AcGePoint3dArray Outline(const std::vector<V>& vertices)
{
    AcGePoint3dArray points;
    for (const V& v : vertices)
        points.append(AcGePoint3d(v.x, v.y, v.bulge));
    return points;
}

// Fills just the fields that the writer tests depend on. drawAs selects the kind of outline: 0 a
// polyline, 1 an alignment, 2 a feature line.
tisland Record(int drawAs, const wchar_t* name = L"", const wchar_t* layer = L"Insel")
{
    tisland r;
    r.drawAs = drawAs;
    r.nameMainElement = name;
    r.layer = layer;
    return r;
}

// Reads written outlines back from the drawing as plain values, so that no test has to keep an
// alignment or polyline open while it checks them.
class IslandOutline : public IslandDrawingTest {
protected:
    // The alignment's entities as (type, start, end) in station order.
    struct Piece {
        int type;
        vantor::civil::Point2 start, end;
    };
    // The collection's index order need not be the order along the alignment. Entities are linked
    // by ids, with 0 for no neighbour: the walk starts at the one with before == 0 and follows
    // after until that is 0. An alignment that does not open or has no entities gives an empty
    // list, so callers assert the size before they index it.
    std::vector<Piece> Pieces(AcDbObjectId id)
    {
        std::vector<Piece> out;
        AeccDbAlignment* alignment = nullptr;
        EXPECT_EQ(acdbOpenObject(alignment, id, AcDb::kForRead), Acad::eOk);
        if (alignment == nullptr)
            return out;
        const auto& entities = alignment->entities();
        int index = -1;
        for (int i = 0; i < entities.count(); ++i)
            if (entities.at(i).before == 0)
                index = i;
        while (index >= 0) {
            const auto& e = entities.at(index);
            // An entity can have several parts, so its start comes from the first and its end from
            // the last.
            out.push_back({e.type, e.first().start(), e.last().endPose().point});
            index = e.after == 0 ? -1 : entities.indexOf(e.after);
        }
        alignment->close();
        return out;
    }
    static void ExpectAt(vantor::civil::Point2 p, double x, double y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
    }
    // Gives an empty list if the polyline does not open; check the size before using an index.
    std::vector<V> PolylineVertices(AcDbObjectId id)
    {
        AcDbPolyline* p = nullptr;
        EXPECT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
        if (p == nullptr)
            return {};
        auto v = VerticesOf(*p);
        p->close();
        return v;
    }
};

// On success the writer returns the address of the id it was given, and nullptr when it has
// written nothing. The two-point outline also shows that the polyline is not closed on its own.
TEST_F(IslandOutline, NewPolylineOnTheLayerNotClosed)
{
    AddLayerIfMissing(L"Insel", 3);
    AcDbObjectId result;
    ASSERT_EQ(WriteIslandOutline(result, Outline({{0, 0, 0}, {10, 0, 0}}), Record(0), nullptr), &result);
    AcDbPolyline* p = nullptr;
    ASSERT_EQ(acdbOpenObject(p, result, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(p->numVerts(), 2u);
    EXPECT_FALSE(p->isClosed());
    ACHAR* layer = p->layer();
    EXPECT_STREQ(layer, L"Insel");
    acutDelString(layer);
    p->close();
}

TEST_F(IslandOutline, PolylineKeptInPlaceOrReplacedByAnAlignment)
{
    AcDbObjectId first;
    WriteIslandOutline(first, Outline({{0, 0, 0}, {10, 0, 0}}), Record(0), nullptr);
    // Taken as text while the polyline exists. Both later calls name the old element by it, the
    // second one erasing that element.
    const CString handle = GetHandleString(first);

    AcDbObjectId again;
    ASSERT_NE(WriteIslandOutline(again, Outline({{0, 0, 0}, {5, 5, 0.5}, {10, 0, 0}}), Record(0, L"", L"Neu"), handle),
              nullptr);
    EXPECT_EQ(again, first) << "a polyline stays a polyline under its handle";
    const auto v = PolylineVertices(again);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_DOUBLE_EQ(v[1].x, 5);
    EXPECT_DOUBLE_EQ(v[1].bulge, 0.5);

    // An alignment cannot take over a polyline's object, so a new object is made and the old one
    // erased. The handle kept by the caller is stale from here on.
    AcDbObjectId aligned;
    ASSERT_NE(WriteIslandOutline(aligned, Outline({{0, 0, 0}, {10, 0, 0}}), Record(1, L"Insel 1"), handle), nullptr);
    EXPECT_NE(aligned, first);
    EXPECT_TRUE(first.isErased());
    EXPECT_STREQ(aligned.objectClass()->dxfName(), L"AECC_ALIGNMENT");
}

TEST_F(IslandOutline, AlignmentEntitiesFollowTheOutline)
{
    // Tangent arc between two lines; the second outline kinks before the arc
    // by 0.01 rad, so its arc must be fixed through both points; the third
    // is two collinear lines, never merged.
    const double b = std::tan(std::numbers::pi / 8);  // a quarter turn
    struct Case {
        const char* what;
        std::vector<V> outline;
        std::vector<int> types;
    };
    // In the second case the first line ends at (10, 10 tan 0.01), about (10, 0.1), instead of
    // (10, 0). An arc merely attached as tangent to that line would miss the given end point (20,
    // 10).
    const double kink = 0.01;
    // The types list is in station order, 1 for a line and 2 for an arc. A quarter turn from (10,
    // 0) to (20, 10) has radius 10 and ends heading straight up, as the next line to (20, 30)
    // does, so the first case is tangent at both joins.
    const Case cases[] = {
        {"line arc line", {{0, 0, 0}, {10, 0, b}, {20, 10, 0}, {20, 30, 0}}, {1, 2, 1}},
        {"kink before the arc",
         {{0, 0, 0}, {10, 10 * std::tan(kink), b}, {20, 10, 0}, {20, 30, 0}},
         {1, 2, 1}},
        {"collinear lines", {{0, 0, 0}, {10, 0, 0}, {25, 0, 0}}, {1, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        AcDbObjectId id;
        // Each case gets its own name, "Insel 1" to "Insel 3", because the writer refuses a name
        // that the site already has.
        const std::wstring name = L"Insel " + std::to_wstring(++n);
        ASSERT_NE(WriteIslandOutline(id, Outline(c.outline), Record(1, name.c_str()), nullptr), nullptr) << c.what;
        const auto pieces = Pieces(id);
        ASSERT_EQ(pieces.size(), c.types.size()) << c.what;
        // Piece i has to run from vertex i to vertex i + 1. An outline has one vertex more than
        // pieces, so i + 1 stays in range once the size has been asserted.
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].type, c.types[i]) << c.what << " piece " << i;
            ExpectAt(pieces[i].start, c.outline[i].x, c.outline[i].y, c.what);
            ExpectAt(pieces[i].end, c.outline[i + 1].x, c.outline[i + 1].y, c.what);
        }
    }
}

// The old alignment has two lines at y = 0, the new outline one at y = 5. A single piece from (0,
// 5) to (30, 5) under the same id proves that the new entity went in and both old ones are gone.
TEST_F(IslandOutline, AlignmentRewrittenInPlaceNewEntitiesBeforeOldOnesGo)
{
    AcDbObjectId id;
    WriteIslandOutline(id, Outline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}), Record(1, L"Insel A"), nullptr);
    AcDbObjectId again;
    ASSERT_NE(WriteIslandOutline(again, Outline({{0, 5, 0}, {30, 5, 0}}), Record(1, L"Insel B"), GetHandleString(id)),
              nullptr);
    EXPECT_EQ(again, id);
    const auto pieces = Pieces(id);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectAt(pieces[0].start, 0, 5, "start");
    ExpectAt(pieces[0].end, 30, 5, "end");
    // The rewrite renames the alignment too, so it must now be found as "Insel B". The civil
    // object is fetched before the lookup and released after it.
    CComPtr<IAeccAlignment> renamed;
    EXPECT_EQ(kelua_c3d_getAeccObject(nullptr, nullptr), 1);
    EXPECT_EQ(kelua_c3d_getAlignmentPtr(L"", L"Insel B", &renamed), 1);
    kelua_c3d_releaseAeccObject();
}

TEST_F(IslandOutline, NothingWrittenReportsNoElement)
{
    // This alignment bears the name "Road 1", which the first case tries to take. It is read again
    // at the end to show that the refusal left it alone.
    const AcDbObjectId road = AddRoad({vantor::civil::lineSpec(50)});
    AcDbPolyline* roadPolyline = nullptr;
    AcDbObjectId erased;
    WriteIslandOutline(erased, Outline({{0, 0, 0}, {1, 0, 0}}), Record(0), nullptr);
    {
        // Erased but still known by its handle, which makes it a different case from a handle that
        // was not in the drawing at all.
        AcDbEntity* e = nullptr;
        ASSERT_EQ(acdbOpenAcDbEntity(e, erased, AcDb::kForWrite), Acad::eOk);
        e->erase();
        e->close();
    }
    const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(), AcGePoint3d(1, 1, 0)));
    struct Case {
        const char* what;
        tisland record;
        CString old;
    };
    // The first case asks for a new island with a taken name. The other three name an old element
    // that cannot be rewritten: an unknown handle, an erased polyline and a line, which is none of
    // the kinds the writer produces.
    const Case cases[] = {
        {"name already used in the site", Record(1, L"Road 1"), L""},
        {"old handle that does not resolve", Record(0), L"FFFFF"},
        {"old element erased", Record(0), GetHandleString(erased)},
        {"old element of a foreign kind", Record(0), GetHandleString(line)},
    };
    (void)roadPolyline;
    for (const Case& c : cases) {
        const int before = ModelSpaceCount();
        // Starts as a valid id, so a null afterwards shows that the writer cleared it and did not
        // just leave it.
        AcDbObjectId result = line;
        EXPECT_EQ(WriteIslandOutline(result, Outline({{0, 0, 0}, {10, 0, 0}}), c.record,
                                     c.old.IsEmpty() ? nullptr : static_cast<const wchar_t*>(c.old)),
                  nullptr)
            << c.what;
        EXPECT_TRUE(result.isNull()) << c.what;
        // A refused write must not leave a half-made element behind either, so the count of
        // entities stays as it was.
        EXPECT_EQ(ModelSpaceCount(), before) << c.what;
    }
    const auto pieces = Pieces(road);
    ASSERT_EQ(pieces.size(), 1u) << "the alignment that bore the name is untouched";
    // The road is 50 long and runs at 0.4 rad, so its extent in x is 50 cos 0.4, about 46.05.
    EXPECT_NEAR(pieces[0].end.x - pieces[0].start.x, 50 * std::cos(0.4), 1e-6);
}

// Alignments and feature lines depend on the civil layer, polylines do not. The checks between
// stop and start are all EXPECTs, which do not leave the test, so the layer is started again even
// if one of them fails.
TEST_F(IslandOutline, WithoutTheCivilLayerOnlyPolylinesAreWritten)
{
    vantor::civil::stopCivilLayer();
    const int before = ModelSpaceCount();
    for (int drawAs : {1, 2}) {
        AcDbObjectId result;
        EXPECT_EQ(WriteIslandOutline(result, Outline({{0, 0, 0}, {10, 0, 0}}), Record(drawAs, L"Insel"), nullptr),
                  nullptr)
            << drawAs;
        EXPECT_TRUE(result.isNull());
    }
    EXPECT_EQ(ModelSpaceCount(), before);
    AcDbObjectId result;
    EXPECT_NE(WriteIslandOutline(result, Outline({{0, 0, 0}, {10, 0, 0}}), Record(0), nullptr), nullptr);
    vantor::civil::startCivilLayer();
}

// "0" is the text of a null handle, so it stands for no old element and an island is created. Any
// other text that does not resolve, such as "FFFFF" above, is refused.
TEST_F(IslandOutline, HandleTextZeroIsANewIsland)
{
    AcDbObjectId result;
    ASSERT_NE(WriteIslandOutline(result, Outline({{0, 0, 0}, {10, 0, 0}}), Record(0), L"0"), nullptr);
    EXPECT_FALSE(result.isNull());
}

// A feature line is rewritten under its own id, as a polyline or an alignment is when the kind
// stays the same.
TEST_F(IslandOutline, FeatureLineKeptInPlace)
{
    tisland record = Record(2, L"Kante");
    record.site = L"Nord";
    AcDbObjectId line;
    ASSERT_NE(WriteIslandOutline(line, Outline({{0, 0, 0}, {10, 0, 0}}), record, nullptr), nullptr);
    EXPECT_STREQ(line.objectClass()->dxfName(), L"AECC_FEATURE_LINE");
    AcDbObjectId again;
    ASSERT_NE(WriteIslandOutline(again, Outline({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}), record,
                                 GetHandleString(line)),
              nullptr);
    EXPECT_EQ(again, line);
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(e, line, AcDb::kForRead), Acad::eOk);
    AcDbPolyline* p = nullptr;
    // The polyline made here is a separate object outside the drawing. It remains usable after the
    // feature line is closed, and the test has to delete it. Its three vertices show that the
    // second outline replaced the first.
    ASSERT_TRUE(EntityToPolyline(e, p));
    e->close();
    EXPECT_EQ(p->numVerts(), 3u);
    delete p;
}

class IslandLoader : public IslandDrawingTest {};

// A stored island refers to its curves by handle, and each page that uses a curve gets it from the
// loader. A handle that no longer resolves leaves that curve empty, while the rest of the record
// is still loaded.
TEST_F(IslandLoader, PagesTakeTheRecordAndTheCurvesOfTheStoredHandles)
{
    const AcDbObjectId a = Add(Polyline({{0, -50, 0}, {0, 50, 0}}).release());
    const AcDbObjectId b = Add(Polyline({{-50, 0, 0}, {50, 0, 0}}).release());
    const AcDbObjectId d = Add(new AcDbLine(AcGePoint3d(-50, 10, 0), AcGePoint3d(50, 10, 0)));
    tisland r = Record(0);
    r.handleA = a.handle();
    r.handleB = b.handle();
    r.handleC = AcDbHandle(0xFFFFF);  // no longer in the drawing
    r.handleD = d.handle();
    // A direction of 0 and the chainage flow 7 set below both reach the pages as -1, whereas the 1
    // in directionAL of the next test is kept.
    r.directionA = 0;
    r.rc = L"14";
    r.roadWidth = L"8";
    r.chainageFlowAX = 7;
    r.layer = L"Inseln";
    CPropertySheetIslands sheet;
    LoadRecordIntoPages(r, sheet);

    ASSERT_TRUE(sheet.m_page1.curveA);
    EXPECT_FALSE(sheet.m_page1.curveC);
    EXPECT_FALSE(sheet.m_page2.curveC);
    ASSERT_TRUE(sheet.m_page1.curveD);
    EXPECT_EQ(sheet.m_page1.directionA, -1);
    EXPECT_EQ(sheet.m_page2.directionA, -1);
    EXPECT_EQ(sheet.m_page1.rc, L"14");
    EXPECT_EQ(sheet.m_page2.roadWidth, L"8");
    EXPECT_EQ(sheet.m_page3.layer, L"Inseln");
    EXPECT_EQ(sheet.m_page4.layer, L"Inseln");
    EXPECT_EQ(sheet.m_page4.chainageFlowAX, -1);
    // The distance at the end parameter is the curve's full length: 100 m stored plus 200 m at
    // each end makes 500. Had page 2 extended the curve already extended for page 1, it would be
    // 900.
    double length1 = 0, length2 = 0, end = 0;
    sheet.m_page1.curveA->getEndParam(end);
    sheet.m_page1.curveA->getDistAtParam(end, length1);
    sheet.m_page2.curveA->getEndParam(end);
    sheet.m_page2.curveA->getDistAtParam(end, length2);
    EXPECT_NEAR(length1, 500.0, 1e-6) << "100 m and 200 m at each end";
    EXPECT_NEAR(length2, length1, 1e-6) << "page 2 is not extended twice";
}

// With both T and AL stored, the reference island T wins: the result lies along T and not on the
// line at y = 100. T carries no island data here, so its first two segments are taken as they
// come.
TEST_F(IslandLoader, TypeThreeFromAReferenceIslandTakesItsFirstTwoSegments)
{
    const AcDbObjectId t = Add(Polyline({{0, 0, 0}, {10, 0, 0.2}, {20, 5, 0.3}, {30, 5, 0}, {40, 0, 0}}).release());
    const AcDbObjectId al = Add(new AcDbLine(AcGePoint3d(0, 100, 0), AcGePoint3d(10, 100, 0)));
    tisland r = Record(0);
    r.handleT = t.handle();
    r.handleAL = al.handle();
    r.directionAL = 1;
    CPropertySheetIslands sheet;
    LoadRecordIntoPages(r, sheet);
    ASSERT_TRUE(sheet.m_page3.curveAL);
    const auto v = VerticesOf(*sheet.m_page3.curveAL);
    // 200 m straight before, two segments of T, 200 m straight after.
    ASSERT_EQ(v.size(), 5u);
    // The first segment runs along x from (0, 0), so 200 m straight back from it is (-200, 0).
    EXPECT_NEAR(v[0].x, -200, 1e-9);
    EXPECT_NEAR(v[1].x, 0, 1e-9);
    EXPECT_DOUBLE_EQ(v[2].bulge, 0.2);
    EXPECT_DOUBLE_EQ(v[3].x, 20);
    // In T the vertex at (20, 5) has bulge 0.3 for its third segment. That segment is dropped and
    // a straight extension starts there instead, so the bulge must become 0.
    EXPECT_DOUBLE_EQ(v[3].bulge, 0.0);
    EXPECT_EQ(sheet.m_page3.directionAL, 1);
}

// AL of a type-3 island is the side that leaves a drop island's nose,
// wherever the outline starts: the nose is the arc of the island's nose
// radius nearest B (the tail is rounded alike), the side ends at the tail.
// Half circles for the nose and the tail under B (y = 0), type 1 (both of
// radius 0.75) and type 2 (its nose Rr 1.5), each outline starting at each
// vertex.
TEST_F(IslandLoader, ReferenceIslandsSideFoundByItsNoseWhereverTheOutlineStarts)
{
    const AcDbObjectId edge = Add(new AcDbLine(AcGePoint3d(-50, 0, 0), AcGePoint3d(50, 0, 0)));
    struct Kind {
        // The type is zero-based as stored, 0 for type 1. The nose radius is kept as text in rr
        // and repeated as a number for the geometry.
        int type;
        const wchar_t* rr;
        double r;  // the nose radius
    };
    for (const Kind& kind : {Kind{0, L"0.75", 0.75}, Kind{1, L"1.5", 1.5}}) {
        // A bulge of 1 is a half turn counter-clockwise, so the nose runs from (r, -1) to (-r, -1)
        // and the left side goes down from there. The tail is 1.5 wide in both cases: with r =
        // 0.75 it ends at x = 0.75 below the nose's start, with r = 1.5 at x = 0, and the right
        // side slants back.
        const double r = kind.r;
        // The nose about (0, -1), the left side in two pieces, the tail of
        // radius 0.75, the right side back up to the nose.
        const std::vector<V> ring = {{r, -1, 1}, {-r, -1, 0}, {-r, -8, 0}, {-r, -20, 1}, {-r + 1.5, -20, 0}};
        for (size_t start = 0; start < ring.size(); ++start) {
            SCOPED_TRACE(testing::Message() << "type " << kind.type + 1 << ", outline starting at vertex " << start);
            // Turns the ring so that it begins at another vertex: start 2 gives vertices 2, 3, 4,
            // 0, 1 and then 2 again. The left side is then split, its lower piece first and its
            // upper piece last, and the loader has to join them across the seam.
            std::vector<V> outline(ring.begin() + start, ring.end());
            outline.insert(outline.end(), ring.begin(), ring.begin() + start);
            outline.push_back(outline.front());
            // The repeated point ends the outline and starts no segment, so a bulge copied with
            // it, such as the nose's 1, is cleared.
            outline.back().bulge = 0.0;
            const AcDbObjectId t = Add(Polyline(outline).release());
            {
                // The inner block ends the xdata object, which works on T for writing, before T is
                // opened for reading below.
                KeluaXdata xdata(t, AcDb::kForWrite);
                xdata.SetValue(island_key::kType, kind.type);
                xdata.SetValue(island_key::kRr, kind.rr);
                xdata.SetValue(island_key::kHandleB, edge.handle());
            }
            AcDbEntity* entity = nullptr;
            ASSERT_EQ(acdbOpenAcDbEntity(entity, t, AcDb::kForRead), Acad::eOk);
            AcGePoint3d first;
            // first receives the point where the side leaves the nose, (-r, -1), without the 200 m
            // extension that the curve itself begins with. The curve is still read after the
            // entity is closed.
            const IslandCurve al = LaneEdgeOfReferenceIsland(entity, &first);
            entity->close();
            ASSERT_TRUE(al);
            EXPECT_NEAR(first.x, -r, 1e-12);
            EXPECT_NEAR(first.y, -1, 1e-12);
            // 200 m before, the two pieces of the left side, 200 m after.
            const auto v = VerticesOf(*al);
            ASSERT_EQ(v.size(), 5u);
            // The side runs straight down at x = -r: 200 above the nose end at -1 is 199, and 200
            // below the tail at -20 is -220. The middle vertex at -8 is kept although the two
            // pieces are collinear.
            const double ys[] = {199, -1, -8, -20, -220};
            for (size_t i = 0; i < v.size(); ++i) {
                EXPECT_NEAR(v[i].x, -r, 1e-9) << i;
                EXPECT_NEAR(v[i].y, ys[i], 1e-9) << i;
                EXPECT_EQ(v[i].bulge, 0.0) << i;
            }
        }
    }
}

}  // namespace
