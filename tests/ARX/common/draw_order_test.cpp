/*
 * Exercises draw-order moves and layer listing against a real drawing database. The fixture
 * appends lines to model space and hands out their ids; the helpers under test take those ids, and
 * the tests read the outcome back through the SORTENTS variable or the full draw order. Objects
 * are closed before a helper needs them, since an object left open for write blocks further opens.
 */
#include "drawing_helpers.h"
#include "layer_names.h"
#include "model_space.h"
#include "working_drawing.h"

#include "acad/acedsysvar.h"
#include "acad/dbline.h"
#include "acad/dbsortents.h"
#include "acad/dbsymtb.h"
#include "acad/resbuf.h"

#include <gtest/gtest.h>

namespace {

class DrawOrderHelpers : public vantor::test::WorkingDrawingTest {
protected:
    AcDbObjectId AddLine(double y)
    {
        auto* line = new AcDbLine(AcGePoint3d(0, y, 0), AcGePoint3d(10, y, 0));
        AcDbObjectId id;
        EXPECT_EQ(AppendToModelSpace(db_.get(), line, id), Acad::eOk);
        line->close();
        return id;
    }
    void SetSortents(short value)
    {
        resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = value;
        ASSERT_EQ(acedSetVar(L"SORTENTS", &rb), RTNORM);
    }
    short Sortents()
    {
        resbuf rb{};
        EXPECT_EQ(acedGetVar(L"SORTENTS", &rb), RTNORM);
        return rb.resval.rint;
    }
    // Any entity of the space will do, as it only leads to the table of its block. The ids come
    // bottom first, and the array stays empty when there is no table.
    AcDbObjectIdArray Order(AcDbObjectId any)
    {
        AcDbEntity* entity = nullptr;
        EXPECT_EQ(acdbOpenAcDbEntity(entity, any, AcDb::kForRead), Acad::eOk);
        AcDbSortentsTable* table = GetSortentsTable(entity);
        entity->close();
        AcDbObjectIdArray ids;
        if (table != nullptr) {
            table->getFullDrawOrder(ids);
            table->close();
        }
        return ids;
    }
};

TEST_F(DrawOrderHelpers, MovingSwitchesOnTheLowSevenSortentsBits)
{
    const AcDbObjectId line = AddLine(0);
    // The expected value is before | 127, so higher bits survive: 131 is 128 + 3 and becomes 255,
    // while 96 becomes 127.
    const std::pair<short, short> cases[] = {{0, 127}, {96, 127}, {127, 127}, {255, 255}, {131, 255}};
    for (auto [before, after] : cases) {
        SetSortents(before);
        BringEntityToFront(line);
        EXPECT_EQ(Sortents(), after) << "front from " << before;
        // Set again so that the second helper has to switch the bits on by itself.
        SetSortents(before);
        SendEntityToBack(line, false);
        EXPECT_EQ(Sortents(), after) << "back from " << before;
    }
}

TEST_F(DrawOrderHelpers, FrontAndBackMoveOneEntity)
{
    const AcDbObjectId a = AddLine(0), b = AddLine(1), c = AddLine(2);
    // From a, b, c this gives b, c, a; sending c to the back then gives c, b, a.
    BringEntityToFront(a);
    AcDbObjectIdArray order = Order(a);
    ASSERT_EQ(order.length(), 3);
    EXPECT_EQ(order[2], a);
    SendEntityToBack(c, false);
    order = Order(a);
    EXPECT_EQ(order[0], c);
    EXPECT_EQ(order[1], b);
    EXPECT_EQ(order[2], a);
}

TEST_F(DrawOrderHelpers, MissingEntityChangesNothing)
{
    BringEntityToFront(AcDbObjectId());
    SendEntityToBack(AcDbObjectId(), false);
    SUCCEED();
}

TEST_F(DrawOrderHelpers, LayerNamesInTableOrderWithoutErasedOnes)
{
    EnsureLayer(L"Island", 8);
    EnsureLayer(L"Gone", 1);
    EnsureLayer(L"Kerb", 252);
    AcDbLayerTable* table = nullptr;
    ASSERT_EQ(db_->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* gone = nullptr;
    ASSERT_EQ(table->getAt(L"Gone", gone, AcDb::kForWrite), Acad::eOk);
    table->close();
    // Erasing only marks the record, which stays in the table, so the listing has to skip it.
    gone->erase();
    gone->close();
    CStringArray names;
    names.Add(L"kept");
    // The result counts the names found, not the array's size: "kept" stays in front and is not
    // counted.
    EXPECT_EQ(CollectLayerNames(&names), 3);
    ASSERT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[0], L"kept");
    EXPECT_EQ(names[1], L"0");
    EXPECT_EQ(names[2], L"Island");
    EXPECT_EQ(names[3], L"Kerb");
    EXPECT_EQ(CollectLayerNames(nullptr), 3);
}

}  // namespace
