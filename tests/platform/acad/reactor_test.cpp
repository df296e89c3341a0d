/*
 * Records the notifications that a changed line sends to a persistent reactor and to a database
 * observer. The fixture stores a Recorder in the database and attaches its id to a line. Each test
 * then opens the line, changes it and closes it, and compares the shared log with the expected
 * entries in order. Most entries are written during the close, so the log is read after it.
 */
#include <string>
#include <vector>

#include "db_fixture.h"

namespace {

// A persistent reactor that records what it is told, and what it can do meanwhile.
class Recorder : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(Recorder);
  // The log belongs to the class and not to an object, so a test can read it without opening the
  // reactor. It outlives each test, which is why the fixture clears it.
  static std::vector<std::wstring>& log() {
    static std::vector<std::wstring> l;
    return l;
  }
  // Builds one entry from the state of the sender, with the words in a fixed order: undoing,
  // xdata, readable, locked. The tests compare whole strings, so a change of this order breaks
  // them.
  void modified(const AcDbObject* obj) override {
    std::wstring entry = L"modified";
    if (obj->isUndoing()) entry += L" undoing";
    if (obj->isModifiedXData()) entry += L" xdata";
    AcDbObject* again = nullptr;
    // Tries to open the sender for read during its own notification, and closes it at once so that
    // the write attempt below is not refused because of this reader.
    if (acdbOpenAcDbObject(again, obj->objectId(), AcDb::kForRead) == Acad::eOk) {
      entry += L" readable";
      again->close();
    }
    // Only eWasNotifying counts as locked. An erased sender fails with another status, and its
    // entry stays a plain "modified".
    if (acdbOpenAcDbObject(again, obj->objectId(), AcDb::kForWrite) == Acad::eWasNotifying) entry += L" locked";
    log().push_back(entry);
  }
  void erased(const AcDbObject*, Adesk::Boolean erasing) override {
    log().push_back(erasing ? L"erased" : L"unerased");
  }
  void copied(const AcDbObject*, const AcDbObject*) override { log().push_back(L"copied"); }
  void modifiedXData(const AcDbObject* obj) override {
    log().push_back(obj->isModifiedXData() ? L"modifiedXData" : L"modifiedXData without flag");
  }
};
ACRX_DXF_DEFINE_MEMBERS(Recorder, AcDbObject, 29, 6, 0, TEST_RECORDER, Tests)

class ReactorTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Recorder::log().clear();
    // The reactor must be in the database before it is attached, because the line refers to it by
    // id.
    reactor = addToNod(L"RECORDER", new Recorder());
    line = addToModelSpace(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
    AcDbLine* l = nullptr;
    EXPECT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
    l->addPersistentReactor(reactor);
    l->close();
    // Drops whatever the set-up itself caused, so that each test starts with an empty log.
    Recorder::log().clear();
  }
  // Only ids are kept, so no object stays open between the set-up and the test.
  AcDbObjectId reactor, line;
};

TEST_F(ReactorTest, ModifiedIsSentWhenAChangedObjectIsClosed) {
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->close();  // unchanged: nothing to tell
  EXPECT_TRUE(Recorder::log().empty());
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->setEndPoint(AcGePoint3d(2, 0, 0));
  EXPECT_TRUE(Recorder::log().empty());  // not before the close
  l->close();
  EXPECT_EQ(Recorder::log(), std::vector<std::wstring>{L"modified readable locked"});
}

TEST_F(ReactorTest, UndoStateIsVisibleToTheReactor) {
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->setUndoing(true);
  l->setStartPoint(AcGePoint3d(0, 1, 0));
  // The notification goes out during this close, so the undoing flag has to stay set until after
  // it.
  l->close();
  l->setUndoing(false);
  EXPECT_EQ(Recorder::log(), std::vector<std::wstring>{L"modified undoing readable locked"});
}

// A change of extended data is told first on its own, and modified sees the flag.
TEST_F(ReactorTest, ExtendedDataChangesAreFlagged) {
  ASSERT_EQ(acdbRegApp(L"C3D_LANE"), RTNORM);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  RbChain xdata(acutBuildList(1001, L"C3D_LANE", 1070, 3, 0));
  ASSERT_EQ(l->setXData(xdata.rb), Acad::eOk);
  EXPECT_TRUE(l->isModifiedXData());
  l->close();
  // The close has reset the flag. The line belongs to the database, so the pointer still leads to
  // it.
  EXPECT_FALSE(l->isModifiedXData());
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  // A second change without extended data shows that the flag does not linger: the last entry has
  // no "xdata".
  l->setEndPoint(AcGePoint3d(3, 0, 0));
  l->close();
  EXPECT_EQ(Recorder::log(), (std::vector<std::wstring>{L"modifiedXData", L"modified xdata readable locked",
                                                         L"modified readable locked"}));
}

// An erased object opens only with openErased, in notifications too.
TEST_F(ReactorTest, EraseAndUneraseAreSent) {
  AcDbObject* o = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(o, line, AcDb::kForWrite), Acad::eOk);
  o->erase();
  o->close();
  ASSERT_EQ(acdbOpenAcDbObject(o, line, AcDb::kForWrite, true), Acad::eOk);
  o->erase(false);
  o->close();
  // The first close sends "erased" and a plain "modified", as the Recorder opens without
  // openErased and can't reach the line. After the unerase both attempts get their usual answers,
  // hence "readable locked".
  EXPECT_EQ(Recorder::log(),
            (std::vector<std::wstring>{L"erased", L"modified", L"unerased", L"modified readable locked"}));
}

TEST_F(ReactorTest, ReactorListIsFiledAndErasedReactorsAreSkipped) {
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForRead), Acad::eOk);
  AcDbObjectIdArray ids;
  l->getPersistentReactors(ids);
  ASSERT_EQ(ids.length(), 1);
  EXPECT_EQ(ids[0], reactor);
  const AcDbVoidPtrArray* raw = l->reactors();
  ASSERT_NE(raw, nullptr);
  // The raw list mixes kinds of reactors behind void pointers. An entry must be tested first and
  // then turned into an id, not used as an object.
  EXPECT_TRUE(acdbIsPersistentReactor((*raw)[0]));
  EXPECT_EQ(acdbPersistentReactorObjectId((*raw)[0]), reactor);
  EXPECT_EQ(l->removePersistentReactor(reactor), Acad::eNotOpenForWrite);

  // The clone is not in the database, so the unique_ptr owns it.
  std::unique_ptr<AcDbLine> copy(AcDbLine::cast(l->clone()));
  EXPECT_EQ(Recorder::log(), std::vector<std::wstring>{L"copied"});
  l->close();

  AcDbObject* r = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(r, reactor, AcDb::kForWrite), Acad::eOk);
  r->erase();
  r->close();
  // Removes "copied" and anything logged while the reactor was erased.
  Recorder::log().clear();
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->setStartPoint(AcGePoint3d(5, 5, 0));
  // Erasing the reactor did not take its id off the line's list, so the first removal succeeds and
  // only the second finds nothing.
  EXPECT_EQ(l->removePersistentReactor(reactor), Acad::eOk);
  EXPECT_EQ(l->removePersistentReactor(reactor), Acad::eKeyNotFound);
  l->close();
  EXPECT_TRUE(Recorder::log().empty());
}

// The database observers see the state before the first change (undo records it there).
TEST_F(ReactorTest, DatabaseReactorSeesOpenForModifyBeforeTheChange) {
  struct Observer : AcDbDatabaseReactor {
    std::vector<double> xs;
    int modified = 0;
    void objectOpenedForModify(const AcDbDatabase*, const AcDbObject* obj) override {
      // Stores the x that the line has at the moment of the call; objects that are not lines are
      // passed over.
      if (auto* l = AcDbLine::cast(obj)) xs.push_back(l->startPoint().x);
    }
    void objectModified(const AcDbDatabase*, const AcDbObject*) override { ++modified; }
  } observer;
  db->addReactor(&observer);
  AcDbLine* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, line, AcDb::kForWrite), Acad::eOk);
  l->setStartPoint(AcGePoint3d(7, 0, 0));
  l->setStartPoint(AcGePoint3d(8, 0, 0));
  l->close();
  // The observer lives on the stack, so it has to be detached before the test returns.
  db->removeReactor(&observer);
  // Two changes within one open give a single call, made while x was still 0. The later values 7
  // and 8 never appear, and objectModified also comes once.
  EXPECT_EQ(observer.xs, std::vector<double>{0.0});
  EXPECT_EQ(observer.modified, 1);
}

}  // namespace
