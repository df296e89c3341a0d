/*
 * Tests the helpers that put island geometry into a drawing: handle texts, appended entities,
 * layers, erasing by handle, polylines from bulge points and draw order. Objects are opened and
 * closed by hand, and one left open would make a later open for write fail, so the order of these
 * calls counts. The helpers that hand back an object id clear it on failure, which is why the
 * tests pass in an id that is not null before a call that must fail. The last test joins layers,
 * polylines and draw order, saves the drawing and reads it into a second database.
 */
#include "island_drawing.h"

#include "drawing_helpers.h"
#include "dxf_filing.h"
#include "islands_test_support.h"

#include "acad/dbline.h"
#include "acad/dbsortents.h"
#include "acad/hostsession.h"
#include "acad/acdocman.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace islands_test;
using IslandDrawing = IslandDrawingTest;

// Reports its own destruction through the caller's flag, which must outlive the line. It shows
// that a refused entity was deleted and not leaked.
struct WatchedLine : AcDbLine {
    explicit WatchedLine(bool& deleted) : AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)), deleted_(deleted) {}
    ~WatchedLine() override { deleted_ = true; }
    bool& deleted_;
};

// Returns the layer still open in the asked mode, or null if the name is not in the table; the
// caller checks for null and closes it. The table itself can be closed first, since the record
// stays open on its own.
AcDbLayerTableRecord* OpenLayer(AcDbDatabase* db, const wchar_t* name, AcDb::OpenMode mode)
{
    AcDbLayerTable* table = nullptr;
    EXPECT_EQ(db->getLayerTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    table->getAt(name, layer, mode);
    table->close();
    return layer;
}

// A handle is written as upper-case hex without leading zeros, and the null handle as "0". The
// last check goes the other way, from an entity's text back to the same handle.
TEST_F(IslandDrawing, HandlesAsText)
{
    EXPECT_EQ(HandleToString(AcDbHandle(0x12A)), L"12A");
    EXPECT_EQ(HandleToString(AcDbHandle()), L"0");
    const AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    EXPECT_EQ(AcDbHandle(static_cast<const ACHAR*>(GetHandleString(line))), line.handle());
}

TEST_F(IslandDrawing, AddToModelSpaceClosesOrDeletesTheEntity)
{
    AcDbObjectId id;
    ASSERT_TRUE(AddToModelSpace(id, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))));
    AcDbEntity* entity = nullptr;
    // Opening for write succeeds just when nobody else has the entity open, so this proves that
    // the helper closed it.
    EXPECT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForWrite), Acad::eOk) << "left open";
    entity->close();

    // Model space held open for write elsewhere refuses the append.
    const int before = ModelSpaceCount();
    AcDbBlockTable* table = nullptr;
    ASSERT_EQ(db()->getBlockTable(table, AcDb::kForRead), Acad::eOk);
    AcDbBlockTableRecord* space = nullptr;
    // Held open for write until after the call, which keeps the helper from opening model space
    // itself.
    ASSERT_EQ(table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite), Acad::eOk);
    table->close();
    bool deleted = false;
    // Any id that is not null will do here; it lets the check below tell a cleared id from an
    // untouched one.
    id = space->objectId();
    EXPECT_FALSE(AddToModelSpace(id, new WatchedLine(deleted)));
    space->close();
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(deleted);
    EXPECT_EQ(ModelSpaceCount(), before);
    EXPECT_FALSE(AddToModelSpace(id, nullptr));
}

// An existing layer makes MakeLayer return false with a null id, not the id of that layer, so a
// caller must not use the id after false.
TEST_F(IslandDrawing, MakeLayerLeavesAnExistingLayerAlone)
{
    AcDbObjectId id;
    ASSERT_TRUE(MakeLayer(id, L"Island construction", 252));
    EXPECT_FALSE(id.isNull());
    // Opened for write because the user's changes are made through the same pointer further down.
    AcDbLayerTableRecord* made = OpenLayer(db(), L"Island construction", AcDb::kForWrite);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectId(), id);
    EXPECT_EQ(made->color().colorIndex(), 252);
    EXPECT_FALSE(made->isOff());
    EXPECT_FALSE(made->isFrozen());
    EXPECT_FALSE(made->isLocked());
    // Switched off, frozen and locked by the user, recoloured.
    made->setIsOff(true);
    made->setIsFrozen(true);
    made->setIsLocked(true);
    AcCmColor yellow;
    yellow.setColorIndex(2);
    made->setColor(yellow);
    made->close();

    // Asks for colour 8 while the layer now has 2. Finding 2 afterwards rules out both the new
    // colour and the 252 it was made with.
    EXPECT_FALSE(MakeLayer(id, L"Island construction", 8));
    EXPECT_TRUE(id.isNull());
    AcDbLayerTableRecord* kept = OpenLayer(db(), L"Island construction", AcDb::kForRead);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->color().colorIndex(), 2);
    EXPECT_TRUE(kept->isOff());
    EXPECT_TRUE(kept->isFrozen());
    EXPECT_TRUE(kept->isLocked());
    kept->close();
}

TEST_F(IslandDrawing, SplitStringKeepsTheTrailingEmptyText)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* separators;
        std::vector<std::wstring> tokens;
    };
    // Each character of the separator text splits on its own, blanks around a token are trimmed,
    // and empty tokens are kept. "12A;3F;" therefore gives three tokens, the last one empty, and
    // an empty text gives one empty token.
    const Case cases[] = {
        {L"12A;3F;", L";", {L"12A", L"3F", L""}},
        {L"", L";", {L""}},
        {L"  1A ;  2B  ", L";", {L"1A", L"2B"}},
        {L"1A;;2B", L";", {L"1A", L"", L"2B"}},
        {L"a,b;c", L";,", {L"a", L"b", L"c"}},
        {L"single", L";", {L"single"}},
    };
    for (const Case& c : cases) {
        CStringArray tokens;
        // Shows that tokens are appended to what the array holds, hence the + 1 in the size and in
        // the index below.
        tokens.Add(L"before");
        SplitString(c.text, c.separators, tokens);
        ASSERT_EQ(tokens.GetSize(), static_cast<int>(c.tokens.size()) + 1) << c.text;
        EXPECT_EQ(tokens[0], L"before");
        for (size_t i = 0; i < c.tokens.size(); ++i)
            EXPECT_EQ(std::wstring(tokens[static_cast<int>(i) + 1].GetString()), c.tokens[i]) << c.text;
    }
}

// The empty text in the middle makes the result false, yet a and c on either side are erased. A
// list split from "12A;3F;" ends in such an empty text, so false does not mean that nothing was
// erased.
TEST_F(IslandDrawing, EraseByHandlesGoesOnPastATextThatDoesNotResolve)
{
    const AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    const AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(0, 1, 0), AcGePoint3d(1, 1, 0)));
    const AcDbObjectId c = Add(new AcDbLine(AcGePoint3d(0, 2, 0), AcGePoint3d(1, 2, 0)));
    CStringArray handles;
    handles.Add(GetHandleString(a));
    handles.Add(L"");
    handles.Add(GetHandleString(c));
    EXPECT_FALSE(EraseByHandles(handles));
    EXPECT_TRUE(a.isErased());
    EXPECT_FALSE(b.isErased());
    EXPECT_TRUE(c.isErased());
    CStringArray again;
    again.Add(GetHandleString(a));  // erased already: does not open
    EXPECT_FALSE(EraseByHandles(again));
    CStringArray rest;
    rest.Add(GetHandleString(b));
    EXPECT_TRUE(EraseByHandles(rest));
    EXPECT_TRUE(b.isErased());
    // An empty list has nothing that can fail and counts as success.
    EXPECT_TRUE(EraseByHandles(CStringArray()));
}

// The z of each point is no height but the bulge of the segment that starts there: (10, 0, 0.5)
// becomes vertex 1 with bulge 0.5.
TEST_F(IslandDrawing, AppendPolylineFromBulgePoints)
{
    AddLayerIfMissing(L"Island", 8);
    AcGePoint3dArray points;
    points.append(AcGePoint3d(0, 0, 0));
    points.append(AcGePoint3d(10, 0, 0.5));
    points.append(AcGePoint3d(10, 10, 0));
    struct Case {
        int colour;
        bool closed;
        Adesk::UInt16 expected;
    };
    // Colour 3 is kept, 256 means by layer, and 255 is written as 256 too.
    for (const Case& c : {Case{256, true, 256}, Case{3, false, 3}, Case{255, false, 256}}) {
        AcDbObjectId id;
        ASSERT_EQ(AppendPolyline(id, points, L"Island", c.colour, c.closed), id);
        ASSERT_FALSE(id.isNull());
        AcDbPolyline* p = nullptr;
        ASSERT_EQ(acdbOpenObject(p, id, AcDb::kForRead), Acad::eOk);
        EXPECT_EQ(p->numVerts(), 3u);
        EXPECT_EQ(p->vertexData()[1].bulge, 0.5);
        EXPECT_EQ(p->isClosed(), c.closed);
        EXPECT_EQ(p->colorIndex(), c.expected);
        // layer() returns a string that the caller owns, so it has to be freed with acutDelString.
        ACHAR* layer = p->layer();
        EXPECT_STREQ(layer, L"Island");
        acutDelString(layer);
        p->close();
    }
    // Starts from a valid id, so the null afterwards shows that an empty point array clears it.
    AcDbObjectId none = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    EXPECT_TRUE(AppendPolyline(none, AcGePoint3dArray(), L"Island", 1, false).isNull());
    EXPECT_TRUE(none.isNull());
}

// An island outline, its construction layer and its draw order as an
// outside reader and our own reader see them after saving.
TEST_F(IslandDrawing, SavedDrawingForOutsideReader)
{
    AcDbObjectId outlineLayer, constructionLayer;
    ASSERT_TRUE(MakeLayer(outlineLayer, L"Island", 8));
    ASSERT_TRUE(MakeLayer(constructionLayer, L"Island construction", 252));
    // A bulge is the tangent of a quarter of the arc's angle, so tan(pi/8), about 0.414, is a
    // quarter turn: from (40, 0) to (50, 10) with radius 10.
    const double b = std::tan(std::numbers::pi / 8);
    AcGePoint3dArray outline;
    outline.append(AcGePoint3d(0, 0, 0));
    outline.append(AcGePoint3d(40, 0, b));
    outline.append(AcGePoint3d(50, 10, 0));
    outline.append(AcGePoint3d(0, 10, 0));
    AcDbObjectId island, ground, helper;
    AppendPolyline(ground, outline, L"Island construction", 256, true);
    AppendPolyline(island, outline, L"Island", 256, true);
    auto* line = new AcDbLine(AcGePoint3d(-5, 5, 0), AcGePoint3d(55, 5, 0));
    line->setLayer(L"Island construction");
    ASSERT_TRUE(AddToModelSpace(helper, line));
    // From bottom to top the entities start as ground, island, helper. The three calls give
    // island, ground, helper, then ground, helper, island, and at last helper, ground, island.
    SendEntityToBack(island, false);
    BringEntityToFront(island);   // the outline ends on top
    SendEntityToBack(helper, false);

    const char* target = vantor::test::outsideReaderTarget();
    const std::string path = target ? target : vantor::test::outputPath("islands.dxf");
    ASSERT_TRUE(vantor::host::saveDrawing(acDocManager->curDocument(), path));

    // Built without default contents and without a document, as reading a whole DXF file into a
    // database requires.
    AcDbDatabase reloaded(false, true);
    ASSERT_EQ(reloaded.dxfIn(vantor::test::wide(path).c_str()), Acad::eOk) << reloaded.lastDxfError();
    for (auto [name, colour] : {std::pair{L"Island", 8}, std::pair{L"Island construction", 252}}) {
        AcDbLayerTableRecord* layer = OpenLayer(&reloaded, name, AcDb::kForRead);
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(layer->color().colorIndex(), colour);
        layer->close();
    }
    AcDbEntity* entity = nullptr;
    // Object ids belong to one database, so the island is looked up again in the reloaded one.
    // Handles survive the file, which is why the order below is compared by handle.
    ASSERT_EQ(acdbOpenAcDbEntity(entity, vantor::test::sameObjectIn(reloaded, island), AcDb::kForRead), Acad::eOk);
    AcDbSortentsTable* table = GetSortentsTable(entity);
    entity->close();
    ASSERT_NE(table, nullptr);
    AcDbObjectIdArray order;
    table->getFullDrawOrder(order);
    table->close();
    ASSERT_EQ(order.length(), 3);
    // The full order runs from bottom to top, so the outline comes last.
    EXPECT_EQ(order[0].handle(), helper.handle());
    EXPECT_EQ(order[1].handle(), ground.handle());
    EXPECT_EQ(order[2].handle(), island.handle());
}

}  // namespace
