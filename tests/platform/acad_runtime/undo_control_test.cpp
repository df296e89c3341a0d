// UNDO Control: what undo keeps, so that a long batch run can turn it off or
// bound it, and a long import that stays one step.
#include <algorithm>

#include "acad/acedsysvar.h"
#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::handleOf;

namespace {

class UndoControl : public RuntimeSession {
 protected:
  void SetUp() override {
    RuntimeSession::SetUp();
    // An import: many objects made by one command.
    acedRegCmds->addCommand(L"G_UNDOCTL", L"Import", L"Import", ACRX_CMD_MODAL, [] {
      // Each marker opens and closes model space by itself, so the command makes 200 separate
      // appends that undo has to treat as one step.
      for (int i = 0; i < 200; ++i) addMarker(i);
    });
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_UNDOCTL");
    RuntimeSession::TearDown();
  }
  static bool erased(AcDbObjectId id) { return id.isErased(); }
};

}  // namespace

// Three ERASEs under each control, then UNDO 3: what comes back.
TEST_F(UndoControl, KeepsTheStepsItIsToldTo) {
  struct Case {
    // One entry per script line, because the answer to Control may stand on the UNDO line or
    // follow on a line of its own, as in the last case.
    std::vector<std::wstring> control;
    // In the order of erasing. With Control 2 the erases of markers 2 and 3 are kept and that of
    // marker 1 is dropped, which gives false, true, true.
    std::vector<bool> backAfterUndo;  // of the three erased markers
    std::wstring said;
  };
  const Case cases[] = {
      {{L"UNDO Control All"}, {true, true, true}, L"Undo keeps every step"},
      {{L"UNDO c One"}, {false, false, true}, L"Undo keeps the latest step"},
      {{L"UNDO Control 2"}, {false, true, true}, L"Undo keeps the latest 2 steps"},
      {{L"UNDO Control", L"all"}, {true, true, true}, L"Undo keeps every step"},
  };
  for (const auto& c : cases) {
    host::resetSession();
    host::newDrawing();
    // Added outside a command, so the markers make no steps of their own and UNDO 3 meets just the
    // ERASE steps that were kept.
    const AcDbObjectId ids[] = {addMarker(1), addMarker(2), addMarker(3)};
    std::vector<std::wstring> script = c.control;
    for (AcDbObjectId id : ids) script.push_back(L"ERASE #" + handleOf(id));
    // Asks for three steps even where the control keeps one or two; the script must still succeed
    // and undo what there is.
    script.push_back(L"UNDO 3");
    const host::ScriptResult r = host::runScript(script);
    ASSERT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
    EXPECT_NE(host::transcript().find(c.said), std::wstring::npos) << host::transcript();
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(!erased(ids[k]), c.backAfterUndo[k]) << c.control[0] << " marker " << k;
  }
}

TEST_F(UndoControl, NoneTurnsUndoOffAndForgetsWhatWasKept) {
  const AcDbObjectId first = addMarker(1), second = addMarker(2);
  // One ERASE runs before None and one after it, to cover both the step that None discards and the
  // one that is not recorded. The plain UNDO is the fourth line, where the script must stop.
  const host::ScriptResult r = host::runScript({L"ERASE #" + handleOf(first), L"UNDO Control None",
                                               L"ERASE #" + handleOf(second), L"UNDO"});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 4);
  EXPECT_NE(r.error.find(L"undo is off (UNDO Control None); UNDO Control All turns it on"), std::wstring::npos);
  EXPECT_TRUE(erased(first) && erased(second)) << "nothing is undone";
  resbuf value{};
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, 0);
  // Undo has to be on again for the next check: a result of 0 now means that no step is left, not
  // that undo is off.
  host::setUndoControl(host::UndoControl::kAll);
  EXPECT_EQ(host::undo(1), 0) << "the steps before None are gone";
}

TEST_F(UndoControl, WrongAnswersAreRefused) {
  struct Case {
    std::wstring line, error;
  };
  const Case cases[] = {
      {L"UNDO Control Sometimes", L"UNDO Control takes All, None, One or a number of steps"},
      {L"UNDO Control 0", L"UNDO Control takes All, None, One or a number of steps"},
      {L"UNDO Mark", L"UNDO takes a positive number or Control"},
      {L"SETVAR UNDOCTL 0", L"it is read-only; UNDO Control sets it"},
  };
  // Each line runs as a script of its own, since a script ends at its first error. The message is
  // searched for as a part of the whole error text.
  for (const auto& c : cases) {
    const host::ScriptResult r = host::runScript({c.line});
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_NE(r.error.find(c.error), std::wstring::npos) << std::string(r.error.begin(), r.error.end());
  }
}

TEST_F(UndoControl, ALongImportIsOneStep) {
  const AcDbObjectId before = addMarker(-1);
  const host::ScriptResult r = host::runScript({L"UNDO Control One", L"ERASE #" + handleOf(before), L"Import"});
  ASSERT_TRUE(r.ok) << std::string(r.error.begin(), r.error.end());
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  const std::vector<AcDbObjectId> made = space->entityIds();
  space->close();
  // The marker from before the import plus its 200. The old one was appended first, so it heads
  // the list and the check below starts at begin() + 1.
  ASSERT_EQ(made.size(), 201u);
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_TRUE(std::all_of(made.begin() + 1, made.end(), erased)) << "the whole import is undone";
  // The import's step took the place of the ERASE step, so the marker erased before it can no
  // longer come back.
  EXPECT_EQ(host::undo(1), 0) << "One keeps only the import's step";
  EXPECT_TRUE(erased(before));
}
