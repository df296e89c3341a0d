/*
 * Drives erasing through single objects and through the dictionary that owns them. The first test
 * erases a record, looks it up by handle and brings it back. The second watches a dictionary hide
 * an erased entry, then pass its own erase and unerase on to its entry.
 */
#include "db_fixture.h"

namespace {

TEST_F(DbTest, EraseAndUnerase) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite), Acad::eOk);
  EXPECT_EQ(obj->erase(), Acad::eOk);
  EXPECT_TRUE(obj->isErased());
  // While still open for write, the object answers a repeated erase with a status of its own, not
  // eOk.
  EXPECT_EQ(obj->erase(), Acad::eWasErased);
  obj->close();
  EXPECT_TRUE(id.isErased());

  // Erased objects keep their handle but do not open unless asked to.
  AcDbObjectId again;
  EXPECT_EQ(db->getAcDbObjectId(again, false, id.handle()), Acad::eOk);
  EXPECT_EQ(again, id);
  EXPECT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eWasErased);
  // obj still held the pointer of the earlier open, so null here shows that the failed open reset
  // it.
  EXPECT_EQ(obj, nullptr);

  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForWrite, true), Acad::eOk);
  EXPECT_EQ(obj->erase(false), Acad::eOk);
  EXPECT_EQ(obj->erase(false), Acad::eWasNotErased);
  obj->close();
  ASSERT_EQ(acdbOpenAcDbObject(obj, id, AcDb::kForRead), Acad::eOk);
  obj->close();
}

TEST_F(DbTest, ErasedDictionaryEntriesAreInvisibleAndErasingADictionaryErasesItsEntries) {
  auto* sub = new AcDbDictionary();
  AcDbObjectId subId = addToNod(L"SUB", sub);
  AcDbDictionary* d = nullptr;
  ASSERT_EQ(acdbOpenObject(d, subId, AcDb::kForWrite), Acad::eOk);
  // Set before the dictionary is erased below, where B is expected to go with it.
  d->setTreatElementsAsHard(true);
  AcDbObjectId a, b;
  auto* xa = new AcDbXrecord();
  auto* xb = new AcDbXrecord();
  ASSERT_EQ(d->setAt(L"A", xa, a), Acad::eOk);
  ASSERT_EQ(d->setAt(L"B", xb, b), Acad::eOk);
  xb->close();
  ASSERT_EQ(xa->erase(), Acad::eOk);
  xa->close();
  EXPECT_FALSE(d->has(L"A"));
  EXPECT_EQ(d->numEntries(), 1u);
  AcDbObjectId got;
  EXPECT_EQ(d->getAt(L"A", got), Acad::eKeyNotFound);
  std::unique_ptr<AcDbDictionaryIterator> it(d->newIterator());
  ASSERT_FALSE(it->done());
  EXPECT_STREQ(it->name(), L"B");
  // B was the only step: the iterator skipped A.
  EXPECT_FALSE(it->next());

  ASSERT_EQ(d->erase(), Acad::eOk);
  d->close();
  EXPECT_TRUE(b.isErased());
  ASSERT_EQ(acdbOpenObject(d, subId, AcDb::kForWrite, true), Acad::eOk);
  ASSERT_EQ(d->erase(false), Acad::eOk);
  d->close();
  EXPECT_FALSE(b.isErased());
}

}  // namespace
