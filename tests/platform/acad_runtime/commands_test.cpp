/*
 * Exercises the command stack, the running of commands, document locks and the set of open
 * drawings. A test command reports what it saw by appending to one shared string, which the test
 * compares after the host has run it. The fixture empties that string beforehand and removes the
 * test groups afterwards. The document tests do without the fixture and reset the session at both
 * ends themselves.
 */
#include "test_entities.h"

namespace host = vantor::host;

namespace {

// Commands are plain functions without arguments or results, so their marks leave through this
// variable.
std::wstring seen;
void first() { seen += L"first;"; }
void second() { seen += L"second;"; }
// Writes the context and then the lock mode as a number, for example "doc,4;", with -1 standing
// for no current document.
void context() {
  AcApDocument* doc = acDocManager->curDocument();
  seen += acDocManager->isApplicationContext() ? L"app," : L"doc,";
  seen += std::to_wstring(doc ? static_cast<int>(doc->myLockMode()) : -1) + L";";
}
// Lets an exception leave the command, which the host has to catch and report.
void thrower() { throw std::runtime_error("boom"); }

class Commands : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    seen.clear();
  }
  void TearDown() override {
    // A test need not have made all three groups; removing a missing one just returns an error
    // status, which is ignored here.
    for (const ACHAR* g : {L"G1", L"G2", L"G3"}) acedRegCmds->removeGroup(g);
    RuntimeSession::TearDown();
  }
};

}  // namespace

TEST_F(Commands, AddRemoveAndLookupRules) {
  // Within a group a global or local name may occur once, compared without case: RUN collides with
  // Run, and LAUF with Lauf. Another group may use Run again. G2 is added last on purpose, as the
  // lookups below depend on the order.
  EXPECT_EQ(acedRegCmds->addCommand(L"G1", L"Run", L"Lauf", ACRX_CMD_MODAL, first), Acad::eOk);
  EXPECT_EQ(acedRegCmds->addCommand(L"g1", L"RUN", L"Other", ACRX_CMD_MODAL, first), Acad::eDuplicateKey);
  EXPECT_EQ(acedRegCmds->addCommand(L"G1", L"Other", L"LAUF", ACRX_CMD_MODAL, first), Acad::eDuplicateKey);
  EXPECT_EQ(acedRegCmds->addCommand(L"G1", L"NoFunc", L"NoFunc", ACRX_CMD_MODAL, nullptr), Acad::eInvalidInput);
  EXPECT_EQ(acedRegCmds->addCommand(L"G2", L"Run", L"Run2", ACRX_CMD_MODAL, second), Acad::eOk);

  struct Case {
    const ACHAR* name;
    const ACHAR* group;  // null: not found
  };
  // A plain name matches local and global names, one with a leading underscore only global ones,
  // so _Lauf finds nothing although lauf does. Both groups have Run, and the group added later
  // answers for it.
  const Case cases[] = {{L"lauf", L"G1"}, {L"_run", L"G2"}, {L"Run", L"G2"}, {L"run2", L"G2"},
                        {L"_Lauf", nullptr}, {L"", nullptr}, {L"missing", nullptr}};
  for (const auto& c : cases) {
    AcEdCommand* cmd = acedRegCmds->lookupCmd(c.name);
    if (!c.group) {
      EXPECT_EQ(cmd, nullptr) << c.name;
    } else {
      // Must stop the test on null, since the next line uses the pointer.
      ASSERT_NE(cmd, nullptr) << c.name;
      EXPECT_STREQ(cmd->groupName(), c.group) << c.name;
    }
  }
  EXPECT_EQ(acedRegCmds->removeCmd(L"G2", L"Run"), Acad::eOk);
  EXPECT_STREQ(acedRegCmds->lookupCmd(L"_Run")->groupName(), L"G1");  // the older one shows again
  EXPECT_EQ(acedRegCmds->removeCmd(L"G2", L"Run"), Acad::eKeyNotFound);
  EXPECT_EQ(acedRegCmds->removeGroup(L"G2"), Acad::eKeyNotFound);  // emptied groups go
  EXPECT_EQ(acedRegCmds->removeGroup(L"g1"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->lookupCmd(L"Lauf"), nullptr);
}

TEST_F(Commands, RunningSetsTheDocumentContext) {
  acedRegCmds->addCommand(L"G3", L"DocCmd", L"DocCmd", ACRX_CMD_MODAL, context);
  // The session flag is what moves a command to the application context, where the host takes no
  // lock for it.
  acedRegCmds->addCommand(L"G3", L"SessionCmd", L"SessionCmd", ACRX_CMD_TRANSPARENT | ACRX_CMD_SESSION, context);
  EXPECT_EQ(host::runCommand(L"DocCmd"), host::CommandOutcome::kDone);
  EXPECT_EQ(host::runCommand(L"SessionCmd"), host::CommandOutcome::kDone);
  EXPECT_EQ(seen, L"doc,4;app,2;");  // kWrite by the host; kNotLocked
  AcApDocument* doc = acDocManager->curDocument();
  // Both runs must leave the state they found: no lock held and the application context back.
  EXPECT_EQ(doc->myLockMode(), AcAp::kNotLocked);
  EXPECT_TRUE(acDocManager->isApplicationContext());
}

TEST_F(Commands, UnknownAndThrowingCommandsAreReported) {
  acedRegCmds->addCommand(L"G3", L"Boom", L"Boom", ACRX_CMD_MODAL, thrower);
  EXPECT_EQ(host::runCommand(L"NoSuchThing"), host::CommandOutcome::kUnknown);
  // The message shows the name in upper case, whatever case was asked for.
  EXPECT_NE(host::transcript().find(L"Unknown command \"NOSUCHTHING\""), std::wstring::npos);
  EXPECT_EQ(host::runCommand(L"Boom"), host::CommandOutcome::kThrew);
  EXPECT_NE(host::transcript().find(L"boom"), std::wstring::npos);
  EXPECT_EQ(acDocManager->curDocument()->myLockMode(), AcAp::kNotLocked);  // the lock was given back
}

TEST(Documents, LocksNestAndResourceHandlesStack) {
  vantor::host::resetSession();
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(acDocManager->lockDocument(nullptr), Acad::eInvalidInput);
  AcApDocument* doc = vantor::host::newDrawing();
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), doc->database());
  // An unlock without a matching lock is refused, so the count cannot fall below zero.
  EXPECT_EQ(acDocManager->unlockDocument(doc), Acad::eNotApplicable);
  // Locks form a stack and the newest one is reported: a read lock over a write lock shows as
  // read, and releasing it shows write again rather than none.
  EXPECT_EQ(acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true), Acad::eOk);
  EXPECT_EQ(acDocManager->lockDocument(doc, AcAp::kRead), Acad::eOk);
  EXPECT_EQ(doc->myLockMode(), AcAp::kRead);
  EXPECT_EQ(acDocManager->unlockDocument(doc), Acad::eOk);
  EXPECT_EQ(doc->myLockMode(), AcAp::kWrite);
  EXPECT_EQ(acDocManager->unlockDocument(doc), Acad::eOk);

  HINSTANCE__* const initial = vantor::host::currentResourceHandle();
  // Two distinct values are enough, as the test compares the handles and does not look behind
  // them.
  auto* a = reinterpret_cast<HINSTANCE__*>(0x10);
  auto* b = reinterpret_cast<HINSTANCE__*>(0x20);
  acDocManager->pushResourceHandle(a);
  acDocManager->pushResourceHandle(b);
  EXPECT_EQ(vantor::host::currentResourceHandle(), b);
  acDocManager->popResourceHandle();
  EXPECT_EQ(vantor::host::currentResourceHandle(), a);
  acDocManager->popResourceHandle();
  EXPECT_EQ(vantor::host::currentResourceHandle(), initial);
  acDocManager->popResourceHandle();  // one too many is harmless
  EXPECT_EQ(vantor::host::currentResourceHandle(), initial);
  vantor::host::resetSession();
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
}

TEST(Documents, SeveralDrawingsAndTheWorkingDatabase) {
  vantor::host::resetSession();
  // A new drawing becomes current at once, so after these two calls the second is the current and
  // active document and its database the working one.
  AcApDocument* first = vantor::host::newDrawing();
  AcApDocument* second = vantor::host::newDrawing();
  EXPECT_EQ(acDocManager->documentCount(), 2);
  EXPECT_EQ(acDocManager->curDocument(), second);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), second);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
  // Switching has to move the current document, the active document and the working database
  // together; code that reads one of them relies on the others agreeing.
  ASSERT_EQ(acDocManager->setCurDocument(first, AcAp::kNone, true), Acad::eOk);
  EXPECT_EQ(acDocManager->curDocument(), first);
  EXPECT_EQ(acDocManager->mdiActiveDocument(), first);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), first->database());
  // Closing the current drawing passes its role to the one that remains, working database
  // included.
  vantor::host::closeDocument(first);
  EXPECT_EQ(acDocManager->documentCount(), 1);
  EXPECT_EQ(acDocManager->curDocument(), second);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), second->database());
  vantor::host::resetSession();
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
}
