// Undo of an erase that took owned objects along (a polyline's vertices, a
// dictionary's entries): each comes back as the erase found it, and what an
// earlier command had erased among them stays erased. Vertices given to a
// polyline before it was drawn belong to the command that drew it, whichever
// command first asks for them.
#include <functional>
#include <string>
#include <vector>

#include "acad/db2dpolyline.h"
#include "acad/dbdict.h"
#include "acad/dbxrecord.h"
#include "test_entities.h"

namespace host = vantor::host;

namespace {

std::vector<AcDbObjectId> liveIds(const std::vector<AcDbObjectId>& ids) {
  std::vector<AcDbObjectId> live;
  for (AcDbObjectId id : ids)
    if (!id.isErased()) live.push_back(id);
  return live;
}

void erase(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  ASSERT_EQ(acdbOpenObject(obj, id, AcDb::kForWrite), Acad::eOk);
  obj->erase();
  obj->close();
}

// An owner and the objects it owns, live or erased.
struct Owner {
  const char* name;
  std::function<AcDbObjectId(double x)> make;               // the owner with two owned objects
  std::function<void(AcDbObjectId, double x)> replaceOwned;  // erases them and adds two new
  std::function<std::vector<AcDbObjectId>(AcDbObjectId)> owned;
};

AcDbObjectId polyline(double x) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(), AcDb::kForWrite) !=
      Acad::eOk)
    return {};
  auto* line = new AcDb2dPolyline();
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, line) != Acad::eOk) {
    delete line;
    id = AcDbObjectId();
  }
  space->close();
  if (id.isNull()) return id;
  line->close();
  AcDb2dPolyline* open = nullptr;
  if (acdbOpenObject(open, id, AcDb::kForWrite) != Acad::eOk) return {};
  for (double dx : {0.0, 10.0}) {
    auto* vertex = new AcDb2dVertex(AcGePoint3d(x + dx, 5'600'000.0, 0));
    if (open->appendVertex(vertex) == Acad::eOk) vertex->close();
    else delete vertex;
  }
  open->close();
  return id;
}

std::vector<AcDbObjectId> vertices(AcDbObjectId id) {
  std::vector<AcDbObjectId> found;
  AcDb2dPolyline* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead, true) != Acad::eOk) return found;
  AcDbObjectIterator* it = line->vertexIterator();
  for (it->start(); !it->done(); it->step()) found.push_back(it->objectId());
  delete it;
  line->close();
  return found;
}

// As a reactor's rebuild does it: the old vertices erased, new ones appended.
void replaceVertices(AcDbObjectId id, double x) {
  const std::vector<AcDbObjectId> old = vertices(id);
  AcDb2dPolyline* line = nullptr;
  ASSERT_EQ(acdbOpenObject(line, id, AcDb::kForWrite), Acad::eOk);
  for (AcDbObjectId v : old) erase(v);
  for (double dx : {0.0, 12.0}) {
    auto* vertex = new AcDb2dVertex(AcGePoint3d(x + dx, 5'600'001.0, 0));
    if (line->appendVertex(vertex) == Acad::eOk) vertex->close();
    else delete vertex;
  }
  line->close();
}

AcDbObjectId dictionary(double) {
  AcDbDictionary* named = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getNamedObjectsDictionary(named, AcDb::kForWrite) !=
      Acad::eOk)
    return {};
  auto* dict = new AcDbDictionary();
  AcDbObjectId id;
  if (named->setAt(L"OWNED_UNDO", dict, id) != Acad::eOk) delete dict;
  named->close();
  if (id.isNull()) return id;
  for (const wchar_t* key : {L"A", L"B"}) {
    auto* record = new AcDbXrecord();
    AcDbObjectId recordId;
    if (dict->setAt(key, record, recordId) == Acad::eOk) record->close();
    else delete record;
  }
  dict->close();
  return id;
}

std::vector<AcDbObjectId> entries(AcDbObjectId id) {
  std::vector<AcDbObjectId> found;
  AcDbDictionary* dict = nullptr;
  if (acdbOpenObject(dict, id, AcDb::kForRead, true) != Acad::eOk) return found;
  for (const auto& [key, entry] : dict->entriesInternal()) found.push_back(entry);
  dict->close();
  return found;
}

void replaceEntries(AcDbObjectId id, double) {
  for (AcDbObjectId entry : entries(id)) erase(entry);
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(acdbOpenObject(dict, id, AcDb::kForWrite), Acad::eOk);
  for (const wchar_t* key : {L"C", L"D"}) {
    auto* record = new AcDbXrecord();
    AcDbObjectId recordId;
    if (dict->setAt(key, record, recordId) == Acad::eOk) record->close();
    else delete record;
  }
  dict->close();
}

const Owner kOwners[] = {
    {"2D polyline", polyline, replaceVertices, vertices},
    {"dictionary", dictionary, replaceEntries, entries},
};

class UndoOfOwners : public RuntimeSession {
 protected:
  void TearDown() override {
    acedRegCmds->removeGroup(L"G_UNDOOWNED");
    RuntimeSession::TearDown();
  }
};

}  // namespace

// Made, its owned objects replaced (a command of its own), then the owner
// erased: UNDO of the erase gives back the owner with the new ones alone,
// UNDO of the replacement the old ones, also over several steps at once.
TEST_F(UndoOfOwners, AnUndoneEraseBringsBackOnlyWhatItTook) {
  static const Owner* owner = nullptr;
  static AcDbObjectId made;
  acedRegCmds->addCommand(L"G_UNDOOWNED", L"MakeOwner", L"MakeOwner", ACRX_CMD_MODAL,
                          [] { made = owner->make(2'500'000.0); });
  acedRegCmds->addCommand(L"G_UNDOOWNED", L"ReplaceOwned", L"ReplaceOwned", ACRX_CMD_MODAL,
                          [] { owner->replaceOwned(made, 2'500'000.0); });
  acedRegCmds->addCommand(L"G_UNDOOWNED", L"EraseOwner", L"EraseOwner", ACRX_CMD_MODAL, [] { erase(made); });
  for (const Owner& o : kOwners) {
    for (int undoneAtOnce : {1, 2}) {
      host::resetSession();
      host::newDrawing();
      owner = &o;
      const host::ScriptResult r = host::runScript({L"MakeOwner", L"ReplaceOwned", L"EraseOwner"});
      ASSERT_TRUE(r.ok) << o.name;
      ASSERT_TRUE(made.isErased()) << o.name;
      const std::vector<AcDbObjectId> all = o.owned(made);
      ASSERT_EQ(all.size(), 4u) << o.name;
      const std::vector<AcDbObjectId> before(all.begin(), all.begin() + 2), after(all.begin() + 2, all.end());
      EXPECT_TRUE(liveIds(all).empty()) << o.name;

      EXPECT_EQ(host::undo(undoneAtOnce), undoneAtOnce) << o.name;
      EXPECT_FALSE(made.isErased()) << o.name;
      EXPECT_EQ(liveIds(o.owned(made)), undoneAtOnce == 1 ? after : before) << o.name << ", " << undoneAtOnce;
      if (undoneAtOnce == 1) {
        EXPECT_EQ(host::undo(1), 1);
        EXPECT_EQ(liveIds(o.owned(made)), before) << o.name;
      }
      EXPECT_EQ(host::undo(1), 1);
      EXPECT_TRUE(made.isErased()) << o.name;
      EXPECT_TRUE(liveIds(o.owned(made)).empty()) << o.name;
    }
  }
}

// A polyline drawn with vertices given before it joined the drawing, then
// erased by a later command: UNDO brings it back whole, UNDO of the drawing
// takes it away with its vertices.
TEST_F(UndoOfOwners, VerticesGivenBeforeTheDrawingComeBackWithTheirPolyline) {
  static AcDbObjectId made;
  acedRegCmds->addCommand(L"G_UNDOOWNED", L"DrawWithVertices", L"DrawWithVertices", ACRX_CMD_MODAL, [] {
    auto* line = new AcDb2dPolyline();
    for (double x : {0.0, 10.0, 20.0}) {
      auto* vertex = new AcDb2dVertex(AcGePoint3d(2'500'000.0 + x, 5'600'000.0, 0));
      if (line->appendVertex(vertex) == Acad::eOk) vertex->close();
      else delete vertex;
    }
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, acdbHostApplicationServices()->workingDatabase()->modelSpaceId(),
                             AcDb::kForWrite),
              Acad::eOk);
    if (space->appendAcDbEntity(made, line) == Acad::eOk) line->close();
    else delete line;
    space->close();
  });
  acedRegCmds->addCommand(L"G_UNDOOWNED", L"EraseOwner", L"EraseOwner", ACRX_CMD_MODAL, [] { erase(made); });
  const host::ScriptResult r = host::runScript({L"DrawWithVertices", L"EraseOwner"});
  ASSERT_TRUE(r.ok);
  const std::vector<AcDbObjectId> drawn = vertices(made);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_TRUE(liveIds(drawn).empty());
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_FALSE(made.isErased());
  EXPECT_EQ(liveIds(vertices(made)), drawn);
  EXPECT_EQ(host::undo(1), 1);
  EXPECT_TRUE(made.isErased());
  EXPECT_TRUE(liveIds(drawn).empty());
}
