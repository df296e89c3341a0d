// Undo of entities appended to a block: the block's entity list is put back
// entry by entry, alone or together with a change of the whole block, an
// erase of the same entity, the step limit and a save in between.
#include <filesystem>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/dbline.h"
#include "test_entities.h"
#include "test_output.h"

namespace fs = std::filesystem;
namespace host = vantor::host;
using testing_support::handleOf;

namespace {

class UndoOfAppends : public RuntimeSession {
 protected:
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_UNDOAPPEND");
    RuntimeSession::TearDown();
  }
  static std::vector<AcDbObjectId> modelSpace(AcDbDatabase* drawing = db()) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, drawing->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
    std::vector<AcDbObjectId> ids = space->entityIds();
    space->close();
    return ids;
  }
  static std::vector<AcDbObjectId> live(const std::vector<AcDbObjectId>& ids) {
    std::vector<AcDbObjectId> out;
    for (AcDbObjectId id : ids)
      if (!id.isErased()) out.push_back(id);
    return out;
  }
  static AcDbObjectId appendLine(double x, double y) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return {};
    AcDbObjectId id;
    auto* line = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 10, y + 5, 0));
    if (space->appendAcDbEntity(id, line) == Acad::eOk) line->close();
    else delete line;
    space->close();
    return id;
  }
  static void erase(AcDbObjectId id) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return;
    obj->erase();
    obj->close();
  }
  static void setOrigin(const AcGePoint3d& origin) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
    space->setOrigin(origin);
    space->close();
  }
  static AcGePoint3d origin() {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {};
    const AcGePoint3d o = space->origin();
    space->close();
    return o;
  }
  static std::vector<std::wstring> lines(int count, double x0, double y0) {
    std::vector<std::wstring> script;
    for (int i = 0; i < count; ++i) {
      const double x = x0 + 10.0 * i;
      script.insert(script.end(), {L"LINE", std::to_wstring(x) + L"," + std::to_wstring(y0),
                                   std::to_wstring(x + 5) + L"," + std::to_wstring(y0 + 5), L""});
    }
    return script;
  }
  static void run(const std::vector<std::wstring>& script) {
    const host::ScriptResult r = host::runScript(script);
    ASSERT_TRUE(r.ok) << r.line << ": " << std::string(r.error.begin(), r.error.end());
  }
};

}  // namespace

// Twelve LINEs, then UNDO 3: the lines undone leave model space's list, the
// others stay in their order, under each control and at both places.
TEST_F(UndoOfAppends, UndoneLinesLeaveTheListTheOthersStayInOrder) {
  struct Case {
    std::wstring control;
    double x0, y0;
    size_t undone;
  };
  const Case cases[] = {
      {L"UNDO Control All", 12.5, 7.25, 3},
      {L"UNDO Control All", 32'499'000.0, 5'600'000.0, 3},
      {L"UNDO Control 10", 2'500'000.0, 5'600'000.0, 3},
      {L"UNDO Control One", 2'500'000.0, 5'600'000.0, 1},
  };
  for (const auto& c : cases) {
    host::resetSession();
    host::newDrawing();
    std::vector<std::wstring> script{c.control};
    const std::vector<std::wstring> draw = lines(12, c.x0, c.y0);
    script.insert(script.end(), draw.begin(), draw.end());
    run(script);
    const std::vector<AcDbObjectId> drawn = modelSpace();
    ASSERT_EQ(drawn.size(), 12u) << c.control;
    run({L"UNDO 3"});
    const std::vector<AcDbObjectId> kept(drawn.begin(), drawn.end() - static_cast<long>(c.undone));
    EXPECT_EQ(modelSpace(), kept) << c.control << " at " << c.x0;
    EXPECT_EQ(live(kept), kept) << c.control;
    for (size_t k = kept.size(); k < drawn.size(); ++k) EXPECT_TRUE(drawn[k].isErased()) << c.control;
  }
}

// An appended entity erased by a later command: undoing the erase brings it
// back into the list, undoing the append takes it out; in one command both
// go together.
TEST_F(UndoOfAppends, AppendThenErase) {
  const AcDbObjectId before = appendLine(2'500'000.0, 5'600'000.0);
  run(lines(1, 2'500'100.0, 5'600'000.0));
  const AcDbObjectId drawn = modelSpace().back();
  run({L"ERASE #" + handleOf(drawn)});
  ASSERT_TRUE(drawn.isErased());
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_FALSE(drawn.isErased());
  EXPECT_EQ(modelSpace(), (std::vector<AcDbObjectId>{before, drawn}));
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_TRUE(drawn.isErased());
  EXPECT_EQ(modelSpace(), std::vector<AcDbObjectId>{before});

  static AcDbObjectId first, second;
  acedRegCmds->addCommand(L"G_UNDOAPPEND", L"DrawTwoDropOne", L"DrawTwoDropOne", ACRX_CMD_MODAL, [] {
    first = appendLine(2'500'200.0, 5'600'000.0);
    second = appendLine(2'500'300.0, 5'600'000.0);
    erase(first);
  });
  run({L"DrawTwoDropOne"});
  EXPECT_EQ(live(modelSpace()), (std::vector<AcDbObjectId>{before, second}));
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_EQ(modelSpace(), std::vector<AcDbObjectId>{before});
  EXPECT_TRUE(first.isErased() && second.isErased());
}

// A command that changes the block itself and appends to it, in either
// order: UNDO puts back both the block's origin and its list.
TEST_F(UndoOfAppends, AppendBesideAChangeOfTheWholeBlock) {
  static bool originFirst = false;
  acedRegCmds->addCommand(L"G_UNDOAPPEND", L"MoveBaseAndDraw", L"MoveBaseAndDraw", ACRX_CMD_MODAL, [] {
    if (originFirst) setOrigin(AcGePoint3d(2'500'000.0, 5'600'000.0, 0));
    appendLine(2'500'010.0, 5'600'010.0);
    appendLine(2'500'020.0, 5'600'020.0);
    if (!originFirst) setOrigin(AcGePoint3d(2'500'000.0, 5'600'000.0, 0));
  });
  for (bool first : {true, false}) {
    originFirst = first;
    const std::vector<AcDbObjectId> before = modelSpace();
    run({L"MoveBaseAndDraw"});
    ASSERT_EQ(modelSpace().size(), before.size() + 2);
    EXPECT_EQ(host::undo(1), 1);
    EXPECT_EQ(modelSpace(), before) << (first ? "origin first" : "origin last");
    EXPECT_EQ(origin(), AcGePoint3d::kOrigin);
  }
}

// A save between the drawing and its undo: the file keeps what was saved, the
// drawing saved again after UNDO has the line no more.
TEST_F(UndoOfAppends, SaveBetweenDrawingAndUndo) {
  const fs::path drawn = vantor::test::outputDir() / "undo_appends_drawn.dxf";
  const fs::path undone = vantor::test::outputDir() / "undo_appends_undone.dxf";
  std::vector<std::wstring> script = lines(2, 2'500'000.0, 5'600'000.0);
  script.insert(script.end(), {L"SAVEAS " + drawn.wstring(), L"UNDO 1", L"SAVEAS " + undone.wstring()});
  run(script);
  EXPECT_EQ(live(modelSpace()).size(), 1u);
  for (const auto& [file, count] : {std::pair{drawn, 2u}, std::pair{undone, 1u}}) {
    AcApDocument* doc = host::openDrawing(file);
    ASSERT_NE(doc, nullptr) << file;
    EXPECT_EQ(live(modelSpace(doc->database())).size(), count) << file;
    EXPECT_EQ(host::undo(1), 0) << "a drawing read from its file has no steps";
  }
}
