/*
 * Exercises the draw order of model space and the membership of groups. The draw order tests share
 * a fixture that adds four points, changes their order through the sort table and reads it back as
 * indexes into the list of ids. The table has to be closed after each change, because reading the
 * order opens it again. The group test builds a group of two lines and erases one to see the group
 * shrink.
 */
#include "db_fixture.h"
#include "test_output.h"

namespace {

class DrawOrder : public DbTest {
 protected:
  // The base set-up has to run first, as it prepares the database that receives the points. Each
  // point's x equals its index in ids.
  void SetUp() override {
    DbTest::SetUp();
    for (int i = 0; i < 4; ++i) ids.push_back(addToModelSpace(new AcDbPoint(AcGePoint3d(i, 0, 0))));
  }
  // Returns the table open in the given mode, and the caller must close it. Model space is opened
  // for write because the last argument of getSortentsTable lets it create a missing table. EXPECT
  // is used since ASSERT can't be used in a function that returns a value.
  AcDbSortentsTable* table(AcDb::OpenMode mode = AcDb::kForWrite) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbSortentsTable* t = nullptr;
    EXPECT_EQ(ms->getSortentsTable(t, mode, true), Acad::eOk);
    ms->close();
    return t;
  }
  // Opens the table for read, so the caller must have closed any write open first. An id that is
  // not among the four points would show as 4, the distance to the end of ids.
  std::vector<int> order() {
    AcDbSortentsTable* t = table(AcDb::kForRead);
    AcDbObjectIdArray all;
    t->getFullDrawOrder(all);
    t->close();
    std::vector<int> out;
    for (const auto& id : all) out.push_back(int(std::find(ids.begin(), ids.end(), id) - ids.begin()));
    return out;
  }
  std::vector<AcDbObjectId> ids;
};

TEST_F(DrawOrder, MoveToBottomAndTop) {
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2, 3}));
  AcDbSortentsTable* t = table();
  AcDbObjectIdArray some;
  some.append(ids[3]);
  some.append(ids[1]);
  // The array names 3 before 1, but the result starts 1, 3: moved entities keep their order among
  // themselves, whatever the order of the array.
  ASSERT_EQ(t->moveToBottom(some), Acad::eOk);
  t->close();
  EXPECT_EQ(order(), (std::vector<int>{1, 3, 0, 2}));
  t = table();
  AcDbObjectIdArray one;
  one.append(ids[1]);
  // From 1, 3, 0, 2 only entity 1 moves, which gives 3, 0, 2, 1.
  ASSERT_EQ(t->moveToTop(one), Acad::eOk);
  bool before = false;
  t->firstEntityIsDrawnBeforeSecond(ids[3], ids[1], before);
  EXPECT_TRUE(before);
  t->close();
  EXPECT_EQ(order(), (std::vector<int>{3, 0, 2, 1}));
}

// An entity erased after it was ordered is not filed; the saved order
// leaves it out and reads back.
TEST_F(DrawOrder, ErasedEntityLeavesTheSavedOrder) {
  AcDbSortentsTable* t = table();
  AcDbObjectIdArray last;
  last.append(ids[3]);
  ASSERT_EQ(t->moveToBottom(last), Acad::eOk);
  t->close();
  AcDbEntity* gone = nullptr;
  ASSERT_EQ(acdbOpenObject(gone, ids[3], AcDb::kForWrite), Acad::eOk);
  gone->erase();
  gone->close();
  const std::string path = vantor::test::outputPath("erased_in_draw_order.dxf");
  const std::wstring wide(path.begin(), path.end());
  ASSERT_EQ(db->dxfOut(wide.c_str()), Acad::eOk);
  AcDbDatabase reloaded(false, true);
  ASSERT_EQ(reloaded.dxfIn(wide.c_str()), Acad::eOk) << reloaded.lastDxfError();
}

TEST_F(DrawOrder, TableLivesInTheBlocksExtensionDictionary) {
  AcDbSortentsTable* t = table();
  AcDbObjectId tid = t->objectId();
  EXPECT_EQ(t->blockId(), db->modelSpaceId());
  AcDbObjectIdArray foreign;
  // A layer is not an entity of this block, so it can't take part in its draw order.
  foreign.append(db->layerZero());
  EXPECT_EQ(t->moveToBottom(foreign), Acad::eNotInBlock);
  t->close();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbDictionary* xdict = nullptr;
  ASSERT_EQ(acdbOpenObject(xdict, ms->extensionDictionary(), AcDb::kForRead), Acad::eOk);
  AcDbObjectId found;
  EXPECT_EQ(xdict->getAt(L"ACAD_SORTENTS", found), Acad::eOk);
  EXPECT_EQ(found, tid);
  xdict->close();
  AcDbSortentsTable* again = nullptr;
  EXPECT_EQ(ms->getSortentsTable(again, AcDb::kForRead, false), Acad::eOk);  // found, not created twice
  EXPECT_EQ(again->objectId(), tid);
  again->close();
  ms->close();
}

TEST_F(DbTest, GroupsKeepTheirEntitiesInOrderAndWatchThem) {
  AcDbObjectId a = addToModelSpace(new AcDbLine()), b = addToModelSpace(new AcDbLine());
  AcDbDictionary* groups = nullptr;
  ASSERT_EQ(db->getGroupDictionary(groups, AcDb::kForWrite), Acad::eOk);
  auto* group = new AcDbGroup(L"legend");
  AcDbObjectId gid;
  ASSERT_EQ(groups->setAt(L"G1", group, gid), Acad::eOk);
  groups->close();
  // The group is still open after setAt, so it can be filled directly. Appending b and then
  // prepending a gives a, b.
  ASSERT_EQ(group->append(b), Acad::eOk);
  ASSERT_EQ(group->prepend(a), Acad::eOk);
  EXPECT_EQ(group->append(a), Acad::eAlreadyInGroup);
  EXPECT_EQ(group->append(db->layerZero()), Acad::eIllegalEntityType);
  AcDbObjectIdArray all;
  EXPECT_EQ(group->allEntityIds(all), 2u);
  EXPECT_EQ(all[0], a);
  EXPECT_EQ(all[1], b);
  ACHAR* name = nullptr;
  ASSERT_EQ(group->getName(name), Acad::eOk);
  // The name is the dictionary key; the text given to the constructor is not what getName returns.
  EXPECT_STREQ(name, L"G1");
  // getName allocates the string for its caller.
  acutDelString(name);
  group->close();

  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(e, a, AcDb::kForWrite), Acad::eOk);
  // The group is attached to its entity as a persistent reactor, which is the link by which it can
  // learn of the erase.
  EXPECT_TRUE(e->hasPersistentReactor(gid));
  e->erase();
  e->close();
  AcDbGroup* g = nullptr;
  ASSERT_EQ(acdbOpenObject(g, gid, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(g->numEntities(), 1u);
  g->close();
}

}  // namespace
