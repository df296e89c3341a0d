// Undo: every command is one step. The first time a command changes an object
// opened for write, the object's state is filed into an in-memory DWG filer;
// objects the command appends are remembered; a container (a block's entity
// list) records only the entries it took, through its own undo records. UNDO
// files the states back and hands each container its records (the objects
// report isUndoing() meanwhile, so their reactors can tell), unerases what the
// step erased and erases what it appended; the objects' closes send the usual
// notifications (an undone erase notifies erased(obj, false)). The header
// (its variables and the current layer, linetype and text style) is filed
// once before the step's first change of it and put back after the objects.

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../db/internal.h"
#include "acad/dbdatabase.h"
#include "acad/dbfiler.h"
#include "acad/dbopen.h"
#include "acad/hostsession.h"
#include "internal.h"

namespace vantor::host::detail {

namespace {

struct Change {
  enum class Kind : unsigned char {
    kAppended,  // undo erases it
    kState,     // the whole state before the step
    kPartial,   // the object's own record of one change
  };
  AcDbObjectId id;
  Kind kind = Kind::kAppended;
  bool wasErased = false;
  AcRxClass* filedAs = nullptr;  // a state reads back only into an object of its class
  std::unique_ptr<AcDbDwgMemoryFiler> record;
};

struct Step {
  std::wstring command;
  AcDbDatabase* database = nullptr;
  std::vector<Change> changes;  // in the order they came
  std::set<AcDbObjectId> covered;  // appended or filed whole: nothing more of them is needed
  std::set<AcDbObjectId> appended;
  std::optional<DbHeaderState> header;  // as it was before the step changed it
};

struct UndoState {
  std::deque<Step> steps;  // oldest first; the oldest go first when a limit is set
  Step* open = nullptr;    // the step of the running command
  int depth = 0;
  bool undoing = false;
  UndoControl control = UndoControl::kAll;
  int limit = 0;  // steps kept per drawing; 0: no limit
};

UndoState& undoState() {
  static UndoState s;
  return s;
}

class Recorder final : public AcDbDatabaseReactor, public vantor::db::UndoLog {
 public:
  void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override {
    Step* step = active(db);
    // A vertex its polyline took before it was drawn joins the drawing when
    // first asked for: it is this step's only when the polyline is.
    if (!step || (db->impl().settlingSubEntities && !step->appended.count(obj->ownerId()))) return;
    if (!step->covered.insert(obj->objectId()).second) return;
    step->appended.insert(obj->objectId());
    step->changes.push_back(Change{obj->objectId(), Change::Kind::kAppended, false, nullptr, nullptr});
  }
  void fileState(const AcDbObject* obj) override {
    Step* step = active(obj->database());
    const AcDbObjectId id = obj->objectId();
    if (!step || id.isNull() || step->covered.count(id)) return;
    auto filer = std::make_unique<AcDbDwgMemoryFiler>(AcDb::kUndoFiler, obj->database());
    if (obj->dwgOutFields(filer.get()) != Acad::eOk) return;
    step->covered.insert(id);
    step->changes.push_back(Change{id, Change::Kind::kState, obj->isErased(), obj->isA(), std::move(filer)});
  }
  AcDbDwgFiler* partialRecord(const AcDbObject* obj) override {
    Step* step = active(obj->database());
    const AcDbObjectId id = obj->objectId();
    if (!step || id.isNull() || step->covered.count(id)) return nullptr;
    auto filer = std::make_unique<AcDbDwgMemoryFiler>(AcDb::kUndoFiler, obj->database());
    AcDbDwgFiler* const record = filer.get();
    step->changes.push_back(Change{id, Change::Kind::kPartial, false, nullptr, std::move(filer)});
    return record;
  }
  void fileHeader(const AcDbDatabase* db) override {
    Step* step = active(db);
    if (step && !step->header) step->header = db->impl().headerState();
  }

 private:
  static Step* active(const AcDbDatabase* db) {
    auto& u = undoState();
    if (u.undoing || !u.open || u.open->database != db) return nullptr;
    return u.open;
  }
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

// The oldest steps of the drawing beyond what undo may keep go.
void trim(AcDbDatabase* db) {
  auto& u = undoState();
  const size_t keep = u.control == UndoControl::kNone ? 0 : u.control == UndoControl::kOne ? 1 : size_t(u.limit);
  if (u.control == UndoControl::kAll && u.limit == 0) return;
  size_t held = static_cast<size_t>(std::count_if(u.steps.begin(), u.steps.end(), [&](const Step& s) {
    return s.database == db;
  }));
  for (auto it = u.steps.begin(); held > keep && it != u.steps.end();) {
    if (it->database == db) {
      it = u.steps.erase(it);
      --held;
    } else {
      ++it;
    }
  }
}

void restore(Change& c) {
  AcDbObject* obj = nullptr;
  if (acdbOpenAcDbObject(obj, c.id, AcDb::kForWrite, true) != Acad::eOk) return;
  obj->setUndoing(true);
  switch (c.kind) {
    case Change::Kind::kAppended:
      if (!obj->isErased()) obj->erase(true);
      break;
    case Change::Kind::kPartial: {
      obj->assertWriteEnabled(false, true);
      c.record->rewind();
      void* filedBy = nullptr;
      c.record->readAddress(&filedBy);
      obj->applyPartialUndo(c.record.get(), static_cast<AcRxClass*>(filedBy));
      break;
    }
    case Change::Kind::kState:
      // A proxy that came alive since (or an object that became one) cannot take
      // the other's filed state; its erased state it can.
      if (obj->isA() == c.filedAs) {
        obj->assertWriteEnabled(false, true);
        c.record->rewind();
        obj->dwgInFields(c.record.get());
      }
      if (obj->isErased() != c.wasErased) obj->erase(c.wasErased);
      break;
  }
  obj->close();
  obj->setUndoing(false);
}

}  // namespace

void beginUndoStep(const std::wstring& commandName) {
  auto& u = undoState();
  if (u.depth++ > 0) return;  // a nested command belongs to the outer step
  if (u.control == UndoControl::kNone) return;  // nothing is recorded
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  u.steps.push_back(Step{commandName, db, {}, {}, {}, std::nullopt});
  u.open = &u.steps.back();
}

void endUndoStep() {
  auto& u = undoState();
  if (u.depth == 0 || --u.depth > 0) return;
  Step* const step = u.open;
  u.open = nullptr;
  if (!step) return;
  // A variable set to the value it had changed nothing.
  if (step->header && *step->header == step->database->impl().headerState()) step->header.reset();
  if (step->changes.empty() && !step->header) u.steps.pop_back();
  else trim(step->database);
}

void watchDatabase(AcDbDatabase* db) {
  if (!db) return;
  db->addReactor(&recorder());
  db->impl().undoLog = &recorder();
}

void forgetDatabase(AcDbDatabase* db) {
  if (!db) return;
  db->removeReactor(&recorder());
  if (db->impl().undoLog == &recorder()) db->impl().undoLog = nullptr;
  std::erase_if(undoState().steps, [&](const Step& s) { return s.database == db; });
}

}  // namespace vantor::host::detail

namespace vantor::host {

int undo(int count) {
  using namespace detail;
  auto& u = undoState();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  int done = 0;
  while (done < count) {
    auto it = std::find_if(u.steps.rbegin(), u.steps.rend(), [&](const Step& s) { return s.database == db; });
    if (it == u.steps.rend()) break;
    Step step = std::move(*it);
    u.steps.erase(std::next(it).base());
    u.undoing = true;
    for (auto s = step.changes.rbegin(); s != step.changes.rend(); ++s) restore(*s);
    if (step.header) db->impl().restoreHeaderState(std::move(*step.header));
    u.undoing = false;
    printToCommandLine(L"\n" + step.command + L"\n");
    ++done;
  }
  if (done == 0) printToCommandLine(L"\nEverything has been undone\n");
  return done;
}

void clearUndo() {
  auto& u = detail::undoState();
  u.steps.clear();
  u.control = UndoControl::kAll;
  u.limit = 0;
}

void setUndoControl(UndoControl control, int steps) {
  auto& u = detail::undoState();
  u.control = control;
  u.limit = control == UndoControl::kAll ? std::max(steps, 0) : 0;
  if (u.open) return;  // the running command's step is trimmed when it ends
  std::vector<AcDbDatabase*> drawings;
  for (const auto& s : u.steps)
    if (std::find(drawings.begin(), drawings.end(), s.database) == drawings.end()) drawings.push_back(s.database);
  for (AcDbDatabase* db : drawings) detail::trim(db);
}

UndoControl undoControl() { return detail::undoState().control; }
int undoStepLimit() { return detail::undoState().limit; }

}  // namespace vantor::host
