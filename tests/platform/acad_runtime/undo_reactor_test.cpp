// Persistent reactors as the host notifies them, and undo of command steps.
#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::eventNames;
using testing_support::valueOf;

namespace {

using Events = std::vector<std::wstring>;

AcDbObjectId watched;

void setValue(double v) {
  VTestMarker* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, watched, AcDb::kForWrite), Acad::eOk);
  m->setValue(v);
  m->close();
}

void eraseWatched(bool erasing) {
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, watched, AcDb::kForWrite, true), Acad::eOk);
  obj->erase(erasing);
  obj->close();
}

class Reactors : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    watched = addMarker(1);
    auto* watcher = new VTestWatcher();
    AcDbObjectId watcherId;
    db()->addAcDbObject(watcherId, watcher);
    watcher->close();
    AcDbObject* obj = nullptr;
    acdbOpenObject(obj, watched, AcDb::kForWrite);
    obj->addPersistentReactor(watcherId);
    obj->close();
    VTestWatcher::events().clear();
    acedRegCmds->addCommand(L"G_UNDO", L"SetTwo", L"SetTwo", ACRX_CMD_MODAL, [] { setValue(2); });
    acedRegCmds->addCommand(L"G_UNDO", L"SetThreeTwice", L"SetThreeTwice", ACRX_CMD_MODAL, [] {
      setValue(3);
      setValue(33);
    });
    acedRegCmds->addCommand(L"G_UNDO", L"Erase", L"Erase", ACRX_CMD_MODAL, [] { eraseWatched(true); });
    acedRegCmds->addCommand(L"G_UNDO", L"AddOne", L"AddOne", ACRX_CMD_MODAL, [] { addMarker(9); });
    acedRegCmds->addCommand(L"G_UNDO", L"Nothing", L"Nothing", ACRX_CMD_MODAL, [] {});
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_UNDO");
    RuntimeSession::TearDown();
  }
};

}  // namespace

TEST_F(Reactors, ModifiedOncePerModifyingClose) {
  host::runCommand(L"SetThreeTwice");
  EXPECT_EQ(eventNames(), (Events{L"modified", L"modified"}));
  VTestMarker* m = nullptr;
  acdbOpenObject(m, watched, AcDb::kForWrite);
  m->close();  // opened for write but unchanged: no notification
  EXPECT_EQ(eventNames().size(), 2u);
}

TEST_F(Reactors, UndoRestoresValuesAndReactorsSeeIsUndoing) {
  host::runCommand(L"SetTwo");
  host::runCommand(L"SetThreeTwice");
  EXPECT_EQ(valueOf(watched), 33);
  VTestWatcher::events().clear();
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_EQ(valueOf(watched), 2);  // the state before the whole command
  EXPECT_EQ(eventNames(), (Events{L"modified(undoing)"}));
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_EQ(valueOf(watched), 1);
  EXPECT_EQ(host::undo(1), 0);  // the set-up ran outside of commands
  VTestMarker* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, watched, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(m->isUndoing());
  m->close();
}

TEST_F(Reactors, UndoneEraseNotifiesUnerased) {
  host::runCommand(L"Erase");
  ASSERT_FALSE(eventNames().empty());
  EXPECT_EQ(eventNames().front(), L"erased");
  EXPECT_TRUE(watched.isErased());
  VTestWatcher::events().clear();
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_FALSE(watched.isErased());
  EXPECT_EQ(valueOf(watched), 1);
  ASSERT_FALSE(VTestWatcher::events().empty());
  EXPECT_EQ(VTestWatcher::events().front().what, L"unerased");
  EXPECT_TRUE(VTestWatcher::events().front().undoing);
}

TEST_F(Reactors, UndoOfAnAppendErasesTheNewEntity) {
  host::runCommand(L"AddOne");
  ads_name ss;
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  acedSSFree(ss);
  EXPECT_EQ(n, 2);
  host::runCommand(L"Nothing");  // a step without changes is no undo step
  EXPECT_EQ(host::undo(1), 1);
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
  acedSSLength(ss, &n);
  acedSSFree(ss);
  EXPECT_EQ(n, 1);
}

TEST_F(Reactors, UndoStepsBelongToTheirDrawing) {
  host::runCommand(L"SetTwo");
  AcApDocument* first = acDocManager->curDocument();
  AcApDocument* second = host::newDrawing();
  EXPECT_EQ(host::undo(1), 0);
  acDocManager->setCurDocument(first);
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_EQ(valueOf(watched), 1);
  host::closeDocument(second);
}
