// The host's editing commands ERASE and MOVE as scripts give them: what they
// change, what the reactors of the changed entities hear, and UNDO.
#include <cstdio>
#include <cstring>

#include "acad/acdocman.h"
#include "acad/dbline.h"
#include "acad/dbtext.h"
#include "test_entities.h"

namespace host = vantor::host;
using testing_support::addMarker;
using testing_support::eventNames;
using testing_support::handleOf;

namespace {

using Events = std::vector<std::wstring>;

std::wstring replaced(std::wstring text, const std::wstring& key, const std::wstring& value) {
  for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
  return text;
}

struct EditCase {
  const char* name;
  std::vector<std::wstring> script;  // {L}: the line's handle, {M}: a marker's (it cannot move),
                                     // {B}, {S}: the base and second point (moved by dx, dy), on the grid
  int failsAtLine;                   // 0: the script runs to its end
  bool lineErased;
  double dx, dy;  // how far the line moved
  Events heard;   // by the line's reactor
  const wchar_t* said;
};

class EditCommands : public RuntimeSession, public ::testing::WithParamInterface<std::tuple<EditCase, double>> {};

TEST_P(EditCommands, ChangeTheSelectionNotifyItsReactorsAndUndo) {
  const auto& [c, origin] = GetParam();
  const AcGePoint3d start(origin + 10, origin + 20, 0), end(origin + 110, origin + 20, 0);
  auto* line = new AcDbLine(start, end);
  AcDbBlockTableRecord* space = nullptr;
  ASSERT_EQ(acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId lineId;
  space->appendAcDbEntity(lineId, line);
  space->close();
  auto* watcher = new VTestWatcher();
  AcDbObjectId watcherId;
  db()->addAcDbObject(watcherId, watcher);
  watcher->close();
  line->addPersistentReactor(watcherId);
  line->close();
  const AcDbObjectId marker = addMarker(1);
  VTestWatcher::events().clear();

  auto point = [](double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g,%.17g", x, y);
    return std::wstring(text, text + std::strlen(text));
  };
  const double bx = origin + 3, by = origin - 4;
  std::vector<std::wstring> lines;
  for (auto l : c.script) {
    l = replaced(replaced(l, L"{L}", handleOf(lineId)), L"{M}", handleOf(marker));
    lines.push_back(replaced(replaced(l, L"{B}", point(bx, by)), L"{S}", point(bx + c.dx, by + c.dy)));
  }
  host::clearTranscript();
  const host::ScriptResult r = host::runScript(lines);
  EXPECT_EQ(r.ok, c.failsAtLine == 0) << r.error;
  EXPECT_EQ(r.line, c.failsAtLine) << r.error;
  EXPECT_NE(host::transcript().find(c.said), std::wstring::npos) << host::transcript();
  EXPECT_EQ(eventNames(), c.heard);

  AcDbLine* after = nullptr;
  ASSERT_EQ(acdbOpenObject(after, lineId, AcDb::kForRead, true), Acad::eOk);
  EXPECT_EQ(after->isErased(), c.lineErased);
  EXPECT_NEAR(after->startPoint().x - start.x, c.dx, 1e-9);
  EXPECT_NEAR(after->startPoint().y - start.y, c.dy, 1e-9);
  EXPECT_NEAR(after->endPoint().x - end.x, c.dx, 1e-9);
  after->close();

  // One UNDO takes the whole command back.
  host::undo(1);
  ASSERT_EQ(acdbOpenObject(after, lineId, AcDb::kForRead, true), Acad::eOk);
  EXPECT_FALSE(after->isErased());
  EXPECT_EQ(after->startPoint(), start);
  EXPECT_EQ(after->endPoint(), end);
  after->close();
}

const EditCase kCases[] = {
    // The close after the erase tells of the change too, as on the host.
    {"EraseOne", {L"ERASE", L"#{L}"}, 0, true, 0, 0, {L"erased", L"modified"}, L"1 found"},
    {"EraseTwo", {L"ERASE #{L} #{M}"}, 0, true, 0, 0, {L"erased", L"modified"}, L"2 found"},
    {"Move", {L"MOVE", L"#{L}", L"{B}", L"{S}"}, 0, false, 0.5, 0, {L"modified"}, L"1 found"},
    {"MoveBack", {L"MOVE #{L}", L"{B}", L"{S}"}, 0, false, -7.25, 3, {L"modified"}, L"1 found"},
    // What cannot move is said; the rest moves.
    {"MoveWhatCannotMove", {L"MOVE #{L} #{M}", L"{B}", L"{S}"}, 0, false, 0, 10, {L"modified"},
     L"1 could not be moved"},
    {"EraseNothing", {L"ERASE", L""}, 2, false, 0, 0, {}, L"ERASE: nothing selected"},
};

INSTANTIATE_TEST_SUITE_P(
    NearOriginAndOnTheGrid, EditCommands,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(0.0, 2500000.0)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == 0.0 ? "_Origin" : "_Grid");
    });

}  // namespace

namespace {

class EditOnLockedLayers : public RuntimeSession, public ::testing::WithParamInterface<double> {
 protected:
  // An entity on the layer (made when missing, locked as asked), at x, y from the origin.
  AcDbObjectId add(AcDbEntity* ent, const ACHAR* layerName, bool locked) {
    AcDbLayerTable* layers = nullptr;
    db()->getLayerTable(layers, AcDb::kForWrite);
    AcDbLayerTableRecord* layer = nullptr;
    if (!layers->has(layerName)) {
      layer = new AcDbLayerTableRecord();
      layer->setName(layerName);
      layers->add(layer);
    } else {
      layers->getAt(layerName, layer, AcDb::kForWrite);
    }
    layer->setIsLocked(locked);
    layer->close();
    layers->close();
    ent->setDatabaseDefaults(db());
    ent->setLayer(layerName);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db()->modelSpaceId(), AcDb::kForWrite);
    AcDbObjectId id;
    space->appendAcDbEntity(id, ent);
    ent->close();
    space->close();
    return id;
  }
  static AcGePoint3d at(AcDbObjectId id) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead, true) != Acad::eOk) return {};
    AcGePoint3d p;
    if (auto* line = AcDbLine::cast(ent)) p = line->startPoint();
    if (auto* text = AcDbText::cast(ent)) p = text->position();
    ent->close();
    return p;
  }
};

// A selection of a LINE and a TEXT on a locked layer and a LINE on an
// unlocked one: MOVE and ERASE change the unlocked one only and say why the
// others stay; a selection only on locked layers is refused.
TEST_P(EditOnLockedLayers, StayAsTheyAreAndAreCounted) {
  const double o = GetParam();
  const AcDbObjectId lockedLine = add(new AcDbLine({o + 1, o + 1, 0}, {o + 5, o + 1, 0}), L"Bestand", true);
  const AcDbObjectId lockedText = add(new AcDbText({o + 2, o + 3, 0}, L"Maß", AcDbObjectId(), 1.0), L"Bestand", true);
  const AcDbObjectId freeLine = add(new AcDbLine({o + 10, o + 1, 0}, {o + 15, o + 1, 0}), L"Neu", false);
  const std::wstring selection = L"#" + handleOf(lockedLine) + L" #" + handleOf(lockedText) + L" #" + handleOf(freeLine);
  const auto point = [](double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g,%.17g", x, y);
    return std::wstring(text, text + std::strlen(text));
  };

  host::clearTranscript();
  ASSERT_TRUE(host::runScript({L"MOVE " + selection, point(o, o), point(o + 2, o + 1)}).ok) << host::transcript();
  EXPECT_NE(host::transcript().find(L"3 found\n2 were on a locked layer"), std::wstring::npos) << host::transcript();
  EXPECT_EQ(at(lockedLine), AcGePoint3d(o + 1, o + 1, 0));
  EXPECT_EQ(at(lockedText), AcGePoint3d(o + 2, o + 3, 0));
  EXPECT_EQ(at(freeLine), AcGePoint3d(o + 12, o + 2, 0));

  host::clearTranscript();
  ASSERT_TRUE(host::runScript({L"ERASE " + selection}).ok) << host::transcript();
  EXPECT_NE(host::transcript().find(L"3 found\n2 were on a locked layer"), std::wstring::npos) << host::transcript();
  EXPECT_FALSE(lockedLine.isErased());
  EXPECT_FALSE(lockedText.isErased());
  EXPECT_TRUE(freeLine.isErased());

  // Only locked entities: nothing to change, and the script stops there.
  for (const wchar_t* command : {L"ERASE", L"MOVE"}) {
    host::clearTranscript();
    const host::ScriptResult r = host::runScript(
        {std::wstring(command) + L" #" + handleOf(lockedText), point(o, o), point(o + 2, o + 1)});
    EXPECT_FALSE(r.ok) << command;
    EXPECT_EQ(r.line, 1) << command;
    EXPECT_NE(host::transcript().find(L"1 was on a locked layer"), std::wstring::npos) << host::transcript();
    EXPECT_NE(r.error.find(std::wstring(command) + L": nothing selected"), std::wstring::npos) << r.error;
  }
  EXPECT_EQ(at(lockedText), AcGePoint3d(o + 2, o + 3, 0));
  EXPECT_FALSE(lockedText.isErased());

  // Unlocked, the same selection moves.
  AcDbLayerTable* layers = nullptr;
  db()->getLayerTable(layers, AcDb::kForRead);
  AcDbLayerTableRecord* layer = nullptr;
  ASSERT_EQ(layers->getAt(L"Bestand", layer, AcDb::kForWrite), Acad::eOk);
  layers->close();
  layer->setIsLocked(false);
  layer->close();
  ASSERT_TRUE(host::runScript({L"MOVE #" + handleOf(lockedText), point(o, o), point(o + 2, o + 1)}).ok);
  EXPECT_EQ(at(lockedText), AcGePoint3d(o + 4, o + 4, 0));
}

INSTANTIATE_TEST_SUITE_P(NearOriginAndOnTheGrid, EditOnLockedLayers, ::testing::Values(0.0, 2500000.0),
                         [](const auto& info) { return info.param == 0.0 ? "Origin" : "Grid"; });

}  // namespace

namespace {

class EditBeforeTheClassRegisters : public RuntimeSession {};

// An entity erased while its plug-in was not loaded (a proxy), then brought to
// life by the plug-in's load: UNDO of the erase brings it back as what it is.
TEST_F(EditBeforeTheClassRegisters, UndoOfTheEraseUnerasesTheLiveEntity) {
  const AcDbObjectId marker = addMarker(1);
  const std::wstring handle = handleOf(marker);
  const std::string path = testing::TempDir() + "edit_before_register.dxf";
  ASSERT_TRUE(host::saveDrawing(acDocManager->curDocument(), path));
  host::resetSession();
  deleteAcRxClass(VTestMarker::desc());
  ASSERT_NE(host::openDrawing(path), nullptr);

  const host::ScriptResult r = host::runScript({L"ERASE #" + handle});
  ASSERT_TRUE(r.ok) << r.error;
  VTestMarker::rxInit();
  AcDbObjectId id;
  ASSERT_EQ(db()->getAcDbObjectId(id, false, AcDbHandle(handle.c_str())), Acad::eOk);
  EXPECT_TRUE(id.isErased());
  EXPECT_EQ(id.objectClass(), VTestMarker::desc());

  EXPECT_EQ(host::undo(1), 1);
  EXPECT_FALSE(id.isErased());
  EXPECT_EQ(id.objectClass(), VTestMarker::desc());
}

}  // namespace
