// The draw order of model space: moves to the back, the front, below and
// above others keep the order a plain list would; a save files entries only
// for the entities placed away from their handle's order and reads back the
// same; UNDO puts each move back; a drawing whose table names every entity
// (as older saves left it) opens in its order and is saved with few entries.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acad/acdocman.h"
#include "acad/dbpoint.h"
#include "acad/dbsortents.h"
#include "test_entities.h"
#include "test_output.h"

namespace fs = std::filesystem;
namespace host = vantor::host;

namespace {

enum class Move { kBottom, kTop, kBelow, kAbove, kSwap };

class DrawOrder : public RuntimeSession {
 protected:
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_DRAWORDER");
    RuntimeSession::TearDown();
  }
  static std::vector<AcDbObjectId> addPoints(int count, double x0, double y0) {
    std::vector<AcDbObjectId> ids;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return ids;
    for (int i = 0; i < count; ++i) {
      auto* point = new AcDbPoint(AcGePoint3d(x0 + 10.0 * i, y0 + 5.0 * i, 0));
      AcDbObjectId id;
      if (space->appendAcDbEntity(id, point) == Acad::eOk) point->close();
      else delete point;
      ids.push_back(id);
    }
    space->close();
    return ids;
  }
  static Acad::ErrorStatus move(Move how, const std::vector<AcDbObjectId>& ids, AcDbObjectId target = {}) {
    AcDbBlockTableRecord* space = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite);
    if (es != Acad::eOk) return es;
    AcDbSortentsTable* table = nullptr;
    es = space->getSortentsTable(table, AcDb::kForWrite, true);
    space->close();
    if (es != Acad::eOk) return es;
    AcDbObjectIdArray moved;
    for (AcDbObjectId id : ids) moved.append(id);
    switch (how) {
      case Move::kBottom: es = table->moveToBottom(moved); break;
      case Move::kTop: es = table->moveToTop(moved); break;
      case Move::kBelow: es = table->moveBelow(moved, target); break;
      case Move::kAbove: es = table->moveAbove(moved, target); break;
      case Move::kSwap: es = table->swapOrder(ids[0], target); break;
    }
    table->close();
    return es;
  }
  // Model space as drawn, by handle.
  static std::vector<std::wstring> drawn(AcDbDatabase* drawing = db()) {
    std::vector<std::wstring> out;
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, drawing->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbObjectIdArray order;
    AcDbSortentsTable* table = nullptr;
    if (space->getSortentsTable(table, AcDb::kForRead) == Acad::eOk) {
      table->getFullDrawOrder(order);
      table->close();
    } else {
      for (AcDbObjectId id : space->entityIds())
        if (!id.isErased()) order.append(id);
    }
    space->close();
    for (AcDbObjectId id : order) out.push_back(testing_support::handleOf(id));
    return out;
  }
  static std::vector<std::wstring> handles(const std::vector<AcDbObjectId>& ids, const std::vector<int>& at) {
    std::vector<std::wstring> out;
    for (int i : at) out.push_back(testing_support::handleOf(ids[size_t(i)]));
    return out;
  }
  // Entries of the saved draw-order table.
  static int savedEntries(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    int entries = 0;
    bool inTable = false;
    std::string code;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (code.empty()) {
        code = line;
        continue;
      }
      const int group = std::stoi(code);
      code.clear();
      if (group == 0) inTable = line == "SORTENTSTABLE";
      else if (inTable && group == 331) ++entries;
    }
    return entries;
  }
  static fs::path saveAndReopen(const char* name) {
    const fs::path file = vantor::test::outputDir() / name;
    EXPECT_TRUE(host::saveDrawing(acDocManager->curDocument(), file));
    host::closeAllDocuments();
    std::wstring error;
    EXPECT_NE(host::openDrawing(file, &error), nullptr) << std::string(error.begin(), error.end());
    return file;
  }
};

// What the moves do to a plain list: the moved keep their order among
// themselves.
void moveInList(std::vector<int>& list, Move how, std::vector<int> moved, int target) {
  if (how == Move::kSwap) {
    std::iter_swap(std::find(list.begin(), list.end(), moved[0]), std::find(list.begin(), list.end(), target));
    return;
  }
  std::vector<int> kept, taken;
  for (int e : list)
    (std::find(moved.begin(), moved.end(), e) != moved.end() ? taken : kept).push_back(e);
  auto at = kept.end();
  if (how == Move::kBottom) at = kept.begin();
  if (how == Move::kBelow) at = std::find(kept.begin(), kept.end(), target);
  if (how == Move::kAbove) at = std::find(kept.begin(), kept.end(), target) + 1;
  kept.insert(at, taken.begin(), taken.end());
  list = kept;
}

struct Step {
  Move how;
  std::vector<int> moved;
  int target = -1;
};

// Sequences of moves beside the list that shows the order they must give;
// each is saved and read again. Sending back and front many times runs
// past the handles below the first entity and above the newest, which a
// save must still file as handles.
TEST_F(DrawOrder, MovesGiveTheListsOrderAndSurviveASave) {
  struct Case {
    const char* name;
    double x0, y0;
    std::vector<Step> steps;
    int repeat;
    int maxEntries;  // in the saved table
  };
  const Case cases[] = {
      {"back_and_front", 12.5, 7.25, {{Move::kBottom, {7}}, {Move::kBottom, {3, 1}}, {Move::kTop, {0}}}, 1, 4},
      {"between", 32'500'000.0, 5'600'000.0,
       {{Move::kBelow, {9}, 2}, {Move::kAbove, {0, 5}, 7}, {Move::kSwap, {1}, 8}, {Move::kBottom, {4}}}, 1, 7},
      {"many_to_back", 2'500'000.0, 5'600'000.0, {{Move::kBottom, {9}}, {Move::kBottom, {8}}, {Move::kTop, {2}}}, 60,
       3},
  };
  for (const auto& c : cases) {
    host::resetSession();
    host::newDrawing();
    const std::vector<AcDbObjectId> ids = addPoints(10, c.x0, c.y0);
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int r = 0; r < c.repeat; ++r)
      for (const Step& s : c.steps) {
        std::vector<AcDbObjectId> moved;
        for (int i : s.moved) moved.push_back(ids[size_t(i)]);
        ASSERT_EQ(move(s.how, moved, s.target >= 0 ? ids[size_t(s.target)] : AcDbObjectId()), Acad::eOk) << c.name;
        moveInList(list, s.how, s.moved, s.target);
        ASSERT_EQ(drawn(), handles(ids, list)) << c.name << " round " << r;
      }
    const std::vector<std::wstring> before = drawn();
    const fs::path file = saveAndReopen((std::string("draw_order_") + c.name + ".dxf").c_str());
    EXPECT_EQ(drawn(), before) << c.name;
    EXPECT_LE(savedEntries(file), c.maxEntries) << c.name;
    // New entities come in front of all, also after reading.
    const std::vector<AcDbObjectId> more = addPoints(1, c.x0, c.y0);
    EXPECT_EQ(drawn().back(), testing_support::handleOf(more[0])) << c.name;
  }
}

// A few entities of a large block, named out of order, move as in a list:
// they keep the order they are drawn in among themselves.
TEST_F(DrawOrder, AFewOfManyEntitiesMoveAsInAList) {
  const std::vector<AcDbObjectId> ids = addPoints(1000, 32'500'000.0, 5'600'000.0);
  std::vector<int> list(1000);
  for (int i = 0; i < 1000; ++i) list[size_t(i)] = i;
  const Step steps[] = {{Move::kBottom, {700, 3, 901}}, {Move::kTop, {3, 500, 700}}, {Move::kBelow, {999, 2}, 600}};
  for (const Step& s : steps) {
    std::vector<AcDbObjectId> moved;
    for (int i : s.moved) moved.push_back(ids[size_t(i)]);
    ASSERT_EQ(move(s.how, moved, s.target >= 0 ? ids[size_t(s.target)] : AcDbObjectId()), Acad::eOk);
    moveInList(list, s.how, s.moved, s.target);
    ASSERT_EQ(drawn(), handles(ids, list));
  }
}

TEST_F(DrawOrder, RefusesEntitiesOfOtherBlocksAndErasedOnes) {
  const std::vector<AcDbObjectId> ids = addPoints(3, 2'500'000.0, 5'600'000.0);
  AcDbEntity* gone = nullptr;
  ASSERT_EQ(acdbOpenObject(gone, ids[1], AcDb::kForWrite), Acad::eOk);
  gone->erase();
  gone->close();
  EXPECT_EQ(move(Move::kBottom, {ids[1]}), Acad::eNotInBlock);
  EXPECT_EQ(move(Move::kTop, {db()->layerZero()}), Acad::eNotInBlock);
  EXPECT_EQ(move(Move::kBelow, {ids[2]}, ids[2]), Acad::eInvalidInput);
  EXPECT_EQ(drawn(), handles(ids, {0, 2}));
}

// Each command's moves go back with UNDO, the first (which made the table) too.
TEST_F(DrawOrder, UndoPutsEachMoveBack) {
  static std::vector<AcDbObjectId> ids;
  ids = addPoints(6, 32'500'000.0, 5'600'000.0);
  acedRegCmds->addCommand(L"G_DRAWORDER", L"BackFive", L"BackFive", ACRX_CMD_MODAL,
                          [] { move(Move::kBottom, {ids[5]}); });
  acedRegCmds->addCommand(L"G_DRAWORDER", L"BackThreeFrontZero", L"BackThreeFrontZero", ACRX_CMD_MODAL, [] {
    move(Move::kBottom, {ids[3]});
    move(Move::kTop, {ids[0]});
  });
  acedRegCmds->addCommand(L"G_DRAWORDER", L"BackOne", L"BackOne", ACRX_CMD_MODAL, [] {
    move(Move::kBottom, {ids[1]});
  });
  const host::ScriptResult r = host::runScript({L"BackFive", L"BackThreeFrontZero", L"BackOne", L"BackFive"});
  ASSERT_TRUE(r.ok) << r.line;
  EXPECT_EQ(drawn(), handles(ids, {5, 1, 3, 2, 4, 0}));
  const std::vector<std::vector<int>> afterUndo{
      {1, 3, 5, 2, 4, 0}, {3, 5, 1, 2, 4, 0}, {5, 0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}};
  for (const auto& expected : afterUndo) {
    EXPECT_EQ(host::undo(1), 1);
    EXPECT_EQ(drawn(), handles(ids, expected));
  }
  ASSERT_TRUE(host::runScript({L"BackOne"}).ok);
  EXPECT_EQ(drawn(), handles(ids, {1, 0, 2, 3, 4, 5}));
}

// A drawing saved with a table that gives every entity a sort handle opens
// in its order, takes more moves, and is saved with entries only for those
// out of their handle's order.
TEST_F(DrawOrder, FullTableOfAnOlderDrawingOpensAsSaved) {
  std::wstring error;
  ASSERT_NE(host::openDrawing(fs::path(VANTOR_TEST_DIR) / "fixtures/draw_order_full_table.dxf", &error), nullptr)
      << std::string(error.begin(), error.end());
  const std::vector<std::wstring> asSaved{L"35", L"36", L"2F", L"30", L"31", L"32", L"33", L"34"};
  EXPECT_EQ(drawn(), asSaved);
  const fs::path file = saveAndReopen("draw_order_full_table_again.dxf");
  EXPECT_EQ(drawn(), asSaved);
  EXPECT_LE(savedEntries(file), 2);

  AcDbObjectId last;
  ASSERT_EQ(db()->getAcDbObjectId(last, false, AcDbHandle(0x34)), Acad::eOk);
  ASSERT_EQ(move(Move::kBottom, {last}), Acad::eOk);
  const std::vector<std::wstring> moved{L"34", L"35", L"36", L"2F", L"30", L"31", L"32", L"33"};
  EXPECT_EQ(drawn(), moved);
  const fs::path again = saveAndReopen("draw_order_full_table_moved.dxf");
  EXPECT_EQ(drawn(), moved);
  EXPECT_LE(savedEntries(again), 3);
}

}  // namespace
