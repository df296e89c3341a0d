// Persistent reactors as the host notifies them, and undo of command steps.
#include <functional>

#include "acad/dbdict.h"
#include "acad/dbxrecord.h"
#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::eventNames;
using testing_support::handleOf;
using testing_support::valueOf;

namespace {

using Events = std::vector<std::wstring>;

// Shared with the commands below, which are registered as lambdas without captures and so can
// reach the marker only through a global. SetUp fills it anew for each test.
AcDbObjectId watched;

// Every call is an open, a change and a close of its own, so two calls within one command give two
// notifications.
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
  // The order matters: the watcher needs its id from the database before the marker can name it as
  // a persistent reactor. Both are made outside a command and so leave nothing to undo.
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
    // The list is static and still holds what earlier tests and this set-up caused.
    VTestWatcher::events().clear();
    acedRegCmds->addCommand(L"G_UNDO", L"SetTwo", L"SetTwo", ACRX_CMD_MODAL, [] { setValue(2); });
    // Two modifying closes in one command: the watcher hears both, yet undo must go back over both
    // at once.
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

// The value goes from 1 to 2, then through 3 to 33. The first undo must give 2 and not the 3 in
// between, with one notification although the command closed the marker twice; the second gives 1.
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
  // Outside of undo the flag must be off again, or later changes would be logged as undoing.
  VTestMarker* m = nullptr;
  ASSERT_EQ(acdbOpenObject(m, watched, AcDb::kForRead), Acad::eOk);
  EXPECT_FALSE(m->isUndoing());
  m->close();
}

TEST_F(Reactors, UndoneEraseNotifiesUnerased) {
  host::runCommand(L"Erase");
  ASSERT_FALSE(eventNames().empty());
  // Just the first event is checked, here and after the undo, so the test does not fix what else
  // may follow it.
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
  // X selects from the whole drawing and passes over erased entities, so the count shows what is
  // live: the watched marker and the new one make 2, and 1 remains after the undo. Each selection
  // set is freed before the name is used again.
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
  // The new drawing is current now and has no steps, although SetTwo left one in the first. That
  // step must still be there once the first drawing is current again.
  EXPECT_EQ(host::undo(1), 0);
  acDocManager->setCurDocument(first);
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_EQ(valueOf(watched), 1);
  host::closeDocument(second);
}

namespace {

// A record in the named-objects dictionary under "Plan": its links (owner, the
// dictionary among its reactors) as UNDO of each way a command takes it out
// must put them back, whether or not the command had the record open.
AcDbObjectId planRecord, namedObjects;

// Opens the dictionary for write just around the body, so a step can choose whether the record is
// open at that moment.
void withNamedObjects(const std::function<void(AcDbDictionary*)>& body) {
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(acdbOpenObject(nod, namedObjects, AcDb::kForWrite), Acad::eOk);
  body(nod);
  nod->close();
}

// The record is closed while the dictionary drops it, and is opened only afterwards for the erase.
void removeThenErase() {
  withNamedObjects([](AcDbDictionary* nod) { nod->remove(L"Plan"); });
  AcDbObject* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, planRecord, AcDb::kForWrite), Acad::eOk);
  record->erase();
  record->close();
}

// The record is already open for write when the dictionary drops it, so the change to its links
// and the erase fall within the same open.
void removeWhileOpenThenErase() {
  AcDbObject* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, planRecord, AcDb::kForWrite), Acad::eOk);
  withNamedObjects([](AcDbDictionary* nod) { nod->remove(planRecord); });
  record->erase();
  record->close();
}

void moveIntoANewDictionary() {
  withNamedObjects([](AcDbDictionary* nod) {
    nod->remove(L"Plan");
    // The new dictionary enters the drawing before it receives the record, so that it has an id to
    // serve as the record's owner.
    auto* archive = new AcDbDictionary();
    AcDbObjectId archiveId;
    ASSERT_EQ(nod->setAt(L"Archiv", archive, archiveId), Acad::eOk);
    AcDbObject* record = nullptr;
    ASSERT_EQ(acdbOpenObject(record, planRecord, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    archive->setAt(L"Plan", record, id);
    record->close();
    archive->close();
  });
}

// Each test starts with a record under Plan, and the ids of the record and its dictionary are kept
// in globals for the steps, which are plain functions. The links are compared as one text, so a
// single check covers owner, reactor, erased state and keys.
class DictionaryLinks : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    AcDbDictionary* nod = nullptr;
    ASSERT_EQ(db()->getNamedObjectsDictionary(nod, AcDb::kForWrite), Acad::eOk);
    auto* record = new AcDbXrecord();
    ASSERT_EQ(nod->setAt(L"Plan", record, planRecord), Acad::eOk);
    record->close();
    namedObjects = nod->objectId();
    nod->close();
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_UNDODICT");
    RuntimeSession::TearDown();
  }
  // The record's owner, its link to the dictionary, whether it is erased,
  // and what the dictionary holds.
  static std::wstring links() {
    // Opened even if erased, as two of the steps leave the record that way and its state must
    // still be readable.
    AcDbObject* record = nullptr;
    if (acdbOpenObject(record, planRecord, AcDb::kForRead, true) != Acad::eOk) return L"not open";
    std::wstring text = L"owner " + handleOf(record->ownerId());
    text += record->hasPersistentReactor(namedObjects) ? L", linked" : L"";
    text += record->isErased() ? L", erased" : L"";
    record->close();
    AcDbDictionary* nod = nullptr;
    if (acdbOpenObject(nod, namedObjects, AcDb::kForRead) != Acad::eOk) return text;
    text += nod->has(L"Plan") ? L", under Plan" : L"";
    text += nod->has(L"Archiv") ? L", an archive" : L"";
    nod->close();
    return text;
  }
};

TEST_F(DictionaryLinks, UndoPutsBackTheRecordsLinkToItsDictionary) {
  struct Case {
    const char* name;
    void (*step)();
  };
  const Case cases[] = {
      {"removed by key, then erased", &removeThenErase},
      {"removed by id while open for write, then erased", &removeWhileOpenThenErase},
      {"moved into a new dictionary", &moveIntoANewDictionary},
  };
  const std::wstring before = links();
  ASSERT_EQ(before, L"owner " + handleOf(namedObjects) + L", linked, under Plan");
  for (const Case& c : cases) {
    // The name Step is used for every case, so the previous registration has to go before the next
    // function takes it.
    acedRegCmds->removeGroup(L"G_UNDODICT");
    acedRegCmds->addCommand(L"G_UNDODICT", L"Step", L"Step", ACRX_CMD_MODAL, c.step);
    host::runCommand(L"Step");
    // Shows that the step did change the links; otherwise the comparison after the undo would
    // prove nothing.
    EXPECT_NE(links(), before) << c.name;
    // The cases share one drawing, so each one relies on the undo before it having put the record
    // back under Plan.
    ASSERT_EQ(host::undo(1), 1) << c.name;
    EXPECT_EQ(links(), before) << c.name;
  }
}

}  // namespace
