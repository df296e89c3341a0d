/*
 * Pins down which opens of an object may overlap and what a caller may do with the pointer it
 * gets. A parameterized test holds an object open in one mode and tries a second. The other tests
 * cover writes, upgrades and downgrades, opens as the wrong class, ids without an object, and
 * objects outside a database. Every successful open is paired with a close, since a forgotten one
 * would change the answer of later opens.
 */
#include "db_fixture.h"

namespace {

// The first open must succeed; expected is the status of the second, tried while the first is
// still held.
struct OpenCase {
  AcDb::OpenMode first;
  AcDb::OpenMode second;
  Acad::ErrorStatus expected;
};

// DbTest already brings the googletest base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class OpenRules : public DbTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenRules, SecondOpenWhileFirstIsOpen) {
  const OpenCase c = GetParam();
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbObject* a = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, id, c.first), Acad::eOk);
  // A marker that is not null and is never dereferenced. It makes the null check after a refused
  // open prove that the call wrote to the pointer.
  AcDbObject* b = reinterpret_cast<AcDbObject*>(0x1);
  EXPECT_EQ(acdbOpenAcDbObject(b, id, c.second), c.expected);
  if (c.expected == Acad::eOk) {
    // Both opens give the same object, yet each counts and needs its own close.
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->close(), Acad::eOk);
  } else {
    EXPECT_EQ(b, nullptr);  // a failed open leaves the pointer null
  }
  EXPECT_EQ(a->close(), Acad::eOk);
  // Everything closed: a writer gets in again.
  ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForWrite), Acad::eOk);
  a->close();
}

// The refusal names the mode of the first open, not the one asked for: write after read gives
// eWasOpenForRead. Readers may share, a writer excludes readers and writers, and an open for
// notify goes together with either.
INSTANTIATE_TEST_SUITE_P(
    Modes, OpenRules,
    ::testing::Values(OpenCase{AcDb::kForRead, AcDb::kForRead, Acad::eOk},
                      OpenCase{AcDb::kForRead, AcDb::kForWrite, Acad::eWasOpenForRead},
                      OpenCase{AcDb::kForWrite, AcDb::kForRead, Acad::eWasOpenForWrite},
                      OpenCase{AcDb::kForWrite, AcDb::kForWrite, Acad::eWasOpenForWrite},
                      OpenCase{AcDb::kForWrite, AcDb::kForNotify, Acad::eOk},
                      OpenCase{AcDb::kForRead, AcDb::kForNotify, Acad::eOk},
                      OpenCase{AcDb::kForNotify, AcDb::kForRead, Acad::eOk}));

// Writes through an object opened for read are refused and change nothing.
TEST_F(DbTest, WritesThroughReadOpenObjectFail) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbXrecord* xr = nullptr;
  ASSERT_EQ(acdbOpenObject(xr, id, AcDb::kForRead), Acad::eOk);
  RbChain chain(acutBuildList(1, L"x", 0));
  EXPECT_EQ(xr->setFromRbChain(*chain.rb), Acad::eNotOpenForWrite);
  RbChain xd(acutBuildList(1001, L"ACAD", 1000, L"v", 0));
  EXPECT_EQ(xr->setXData(xd.rb), Acad::eNotOpenForWrite);
  EXPECT_EQ(xr->erase(), Acad::eNotOpenForWrite);
  resbuf* got = nullptr;
  xr->rbChain(&got);
  // The record was empty from the start, so null shows that the refused chain left nothing behind.
  EXPECT_EQ(got, nullptr);

  // The mode changes on the same pointer without closing, and the write that was refused above now
  // passes.
  ASSERT_EQ(xr->upgradeOpen(), Acad::eOk);
  EXPECT_EQ(xr->setFromRbChain(*chain.rb), Acad::eOk);
  ASSERT_EQ(xr->downgradeOpen(), Acad::eOk);
  EXPECT_EQ(xr->setFromRbChain(*chain.rb), Acad::eNotOpenForWrite);
  EXPECT_EQ(xr->close(), Acad::eOk);
}

TEST_F(DbTest, UpgradeOpenRefusedWithSeveralReaders) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbObject *a = nullptr, *b = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(a, id, AcDb::kForRead), Acad::eOk);
  ASSERT_EQ(acdbOpenAcDbObject(b, id, AcDb::kForRead), Acad::eOk);
  // b is a second reader, and a writer must be alone. Once b is closed, the same call on a
  // succeeds.
  EXPECT_EQ(a->upgradeOpen(), Acad::eHadMultipleReaders);
  b->close();
  EXPECT_EQ(a->upgradeOpen(), Acad::eOk);
  a->close();
}

TEST_F(DbTest, TypedOpenOfWrongClassFailsAndLeavesObjectClosed) {
  AcDbObjectId id = addToNod(L"K", new AcDbXrecord());
  AcDbDictionary* dict = nullptr;
  EXPECT_EQ(acdbOpenObject(dict, id, AcDb::kForWrite), Acad::eNotThatKindOfClass);
  EXPECT_EQ(dict, nullptr);
  AcDbEntity* ent = nullptr;
  EXPECT_EQ(acdbOpenAcDbEntity(ent, id, AcDb::kForRead), Acad::eNotAnEntity);
  AcDbXrecord* xr = nullptr;
  // This open for write would be refused if either of the failed opens above had left the record
  // open.
  ASSERT_EQ(acdbOpenObject(xr, id, AcDb::kForWrite), Acad::eOk);
  xr->close();
}

TEST_F(DbTest, NullAndForeignIdsDoNotOpen) {
  AcDbObject* obj = nullptr;
  EXPECT_EQ(acdbOpenAcDbObject(obj, AcDbObjectId(), AcDb::kForRead), Acad::eNullObjectId);
  AcDbObjectId dangling;
  // With true the lookup makes an id for a handle that has no object. The id is not null, so
  // opening it fails with eUnknownHandle instead of eNullObjectId.
  ASSERT_EQ(db->getAcDbObjectId(dangling, true, AcDbHandle(0xFFFFFF)), Acad::eOk);
  EXPECT_EQ(acdbOpenAcDbObject(obj, dangling, AcDb::kForRead), Acad::eUnknownHandle);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(DbTest, ObjectsOutsideADatabaseHaveNoIdAndChangeFreely) {
  AcDbXrecord xr;
  EXPECT_TRUE(xr.objectId().isNull());
  EXPECT_EQ(xr.database(), nullptr);
  RbChain chain(acutBuildList(40, 2.5, 0));
  // The record was never opened, but the write passes because the open modes bind only objects in
  // a database. Erasing does need a database and is refused.
  EXPECT_EQ(xr.setFromRbChain(*chain.rb), Acad::eOk);
  EXPECT_EQ(xr.erase(), Acad::eNotInDatabase);
}

TEST_F(DbTest, WorkingDatabaseIsTheOneSet) {
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), db.get());
  acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

}  // namespace
