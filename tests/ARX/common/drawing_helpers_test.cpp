// Layers, model-space polylines and draw order of the working drawing.

#include <gtest/gtest.h>

#include "acad/acedsysvar.h"
#include "acad/arx.h"
#include "acad/dbpolyline.h"
#include "acad/dbsortents.h"
#include "acad/hostsession.h"
#include "drawing_helpers.h"

namespace {

class DrawingHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session is reset before the new drawing is made, so layers and variables of an
        // earlier test cannot leak in.
        vantor::host::resetSession();
        vantor::host::newDrawing();
    }
    void TearDown() override { vantor::host::resetSession(); }

    AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }
    // Gives -1 for a layer that does not exist, which no colour index equals. The record is closed
    // only if it was opened; the table is closed either way.
    int LayerColor(const wchar_t* name) const
    {
        AcDbLayerTable* table = nullptr;
        db()->getLayerTable(table, AcDb::kForRead);
        AcDbLayerTableRecord* layer = nullptr;
        int color = -1;
        if (table->getAt(name, layer, AcDb::kForRead) == Acad::eOk) {
            color = layer->color().colorIndex();
            layer->close();
        }
        table->close();
        return color;
    }
    int SortEnts() const
    {
        resbuf value{};
        acedGetVar(L"SORTENTS", &value);
        return value.resval.rint;
    }
    void SetSortEnts(int v) const
    {
        resbuf value{};
        value.restype = RTSHORT;
        // The variable is passed as RTSHORT, so the value has to fit a short.
        value.resval.rint = static_cast<short>(v);
        ASSERT_EQ(acedSetVar(L"SORTENTS", &value), RTNORM);
    }
};

TEST_F(DrawingHelpers, LayerNamesByPrefixInTableOrder)
{
    for (const wchar_t* name : {L"LANE_A", L"XLANE", L"LANE"})
        EnsureLayer(name, 7);
    CStringArray names;
    // XLANE contains the prefix but does not start with it. The match is case-sensitive, and an
    // empty prefix matches all four layers: the three made here and layer 0.
    EXPECT_EQ(GetLayerNames(L"LANE", &names), 2);
    ASSERT_EQ(names.GetSize(), 2);
    EXPECT_STREQ(names[0], L"LANE_A");
    EXPECT_STREQ(names[1], L"LANE");
    EXPECT_EQ(GetLayerNames(L"lane", nullptr), 0);
    EXPECT_EQ(GetLayerNames(CString(), nullptr), 4);
}

TEST_F(DrawingHelpers, EnsureLayerKeepsAnExistingLayersColour)
{
    // The result is 1 when a layer was made and 0 when it existed already or the name is null.
    EXPECT_EQ(EnsureLayer(L"L1", 7), 1);
    EXPECT_EQ(EnsureLayer(L"L1", 3), 0);
    EXPECT_EQ(LayerColor(L"L1"), 7);
    EXPECT_EQ(EnsureLayer(nullptr, 3), 0);
    EXPECT_EQ(AddLayerIfMissing(L"L2", 5), 1);
}

TEST_F(DrawingHelpers, PolylineOnANewLayerWithBulgesWhereGiven)
{
    AcGePoint3dArray points;
    // The height of 5 does not reach the vertices, which are read back as 2D points.
    points.append(AcGePoint3d(0, 0, 5));
    points.append(AcGePoint3d(10, 0, 0));
    points.append(AcGePoint3d(10, 10, 0));
    struct Case {
        const char* what;
        std::vector<double> bulges;
        bool withBulges;
        std::vector<double> expected;
    } cases[] = {
        {"no bulges", {}, false, {0, 0, 0}},
        {"an arc first", {0.5, 0, 0}, true, {0.5, 0, 0}},
        {"fewer bulges than points", {0.25}, true, {0.25, 0, 0}},
    };
    for (const Case& c : cases) {
        AcGeDoubleArray bulges;
        for (double b : c.bulges)
            bulges.append(b);
        // A null pointer, not an empty array, stands for no bulges. Layer NEW is made in the first
        // round and reused in the later ones.
        const AcDbObjectId id = AddModelSpacePolyline(&points, L"NEW", 255, c.withBulges ? &bulges : nullptr);
        AcDbPolyline* polyline = nullptr;
        ASSERT_EQ(acdbOpenObject(polyline, id, AcDb::kForRead), Acad::eOk) << c.what;
        ASSERT_EQ(polyline->numVerts(), 3u) << c.what;
        for (unsigned i = 0; i < 3; ++i) {
            // Starts at a value no case expects, so a read that fails cannot look like a straight
            // segment.
            double bulge = -1.0;
            polyline->getBulgeAt(i, bulge);
            EXPECT_DOUBLE_EQ(bulge, c.expected[i]) << c.what;
        }
        AcGePoint2d first;
        polyline->getPointAt(0, first);
        EXPECT_TRUE(first.isEqualTo(AcGePoint2d(0, 0)));
        EXPECT_FALSE(polyline->isClosed());
        ACHAR* layer = polyline->layer();
        EXPECT_STREQ(layer, L"NEW");
        // layer() returns a string allocated for the caller, who must free it.
        acutDelString(layer);
        // 256 is ByLayer: the colour argument is not put on the polyline itself.
        EXPECT_EQ(polyline->colorIndex(), 256) << c.what;
        polyline->close();
    }
    EXPECT_EQ(LayerColor(L"NEW"), 4);
    // Null points give a null id instead of an empty polyline.
    EXPECT_TRUE(AddModelSpacePolyline(nullptr, L"NEW", 1, nullptr).isNull());
}

TEST_F(DrawingHelpers, SendToBackSwitchesSortentsOnAndMovesTheEntity)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 0, 0));
    const AcDbObjectId first = AddModelSpacePolyline(&points, L"0", 1, nullptr);
    // Being appended later, this one starts above the first, so finding it at order[0] below
    // proves that it moved.
    const AcDbObjectId second = AddModelSpacePolyline(&points, L"0", 2, nullptr);
    // The low seven bits are switched on and the rest kept: 131 = 128 + 3 becomes 128 + 127 = 255.
    const int cases[][2] = {{0, 127}, {131, 255}, {127, 127}, {255, 255}};
    for (const auto& c : cases) {
        SetSortEnts(c[0]);
        // The entity is already at the back from the second round on; the bits must be set even
        // then.
        SendEntityToBack(second);
        EXPECT_EQ(SortEnts(), c[1]) << c[0];
    }
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, first, AcDb::kForRead), Acad::eOk);
    AcDbSortentsTable* table = GetSortentsTable(entity);
    // The table is an object of its own and stays open after the entity is closed, so it needs its
    // own close.
    entity->close();
    ASSERT_NE(table, nullptr);
    AcDbObjectIdArray order;
    table->getFullDrawOrder(order);
    table->close();
    ASSERT_EQ(order.length(), 2);
    EXPECT_EQ(order[0], second);
}

TEST_F(DrawingHelpers, SortentsTableIsMadeWithTheExtensionDictionary)
{
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(1, 0, 0));
    const AcDbObjectId id = AddModelSpacePolyline(&points, L"0", 1, nullptr);
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // Establishes the starting point: with no extension dictionary there can be no table yet, so
    // GetSortentsTable has to create both.
    EXPECT_TRUE(space->extensionDictionary().isNull());
    space->close();
    AcDbEntity* entity = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
    AcDbSortentsTable* table = GetSortentsTable(entity);
    entity->close();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->blockId(), db()->modelSpaceId());
    table->close();
    // This polyline was never added to a database and has no owning block whose table could be
    // found. For the same reason it is freed with delete and not closed.
    AcDbEntity* unowned = new AcDbPolyline;
    EXPECT_EQ(GetSortentsTable(unowned), nullptr);
    delete unowned;
}

}  // namespace
