#include "acad/plan_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>

#include "acad/dbblockref.h"
#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbsymtb.h"
#include "entity_positions.h"
#include "internal.h"
#include "plan_reading.h"

namespace vantor::db {

// Kept apart from the other sources' names, though shared with PlanDrawing.
namespace plan {

// A reach in floats rounded outwards: a million entities take 16 MB, and a
// box a few metres larger at national-grid coordinates only lets through an
// entity that the caller's own test then passes over.
struct Box {
  float minX, minY, maxX, maxY;
  static constexpr float kFar = std::numeric_limits<float>::infinity();
  static Box nowhere() { return {kFar, kFar, -kFar, -kFar}; }
  static Box anywhere() { return {-kFar, -kFar, kFar, kFar}; }
  void add(const Box& other) {
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
  }
  bool meets(const PlanArea& a) const {
    return double(minX) <= a.maxX && double(maxX) >= a.minX && double(minY) <= a.maxY && double(maxY) >= a.minY;
  }
};

float down(double v) {
  const float f = static_cast<float>(v);
  return double(f) > v ? std::nextafter(f, -Box::kFar) : f;
}
float up(double v) {
  const float f = static_cast<float>(v);
  return double(f) < v ? std::nextafter(f, Box::kFar) : f;
}

PlanReaches g_reaches;
std::size_t g_found = 0;

unsigned versionNow() { return g_reaches.version ? g_reaches.version() : 0; }

Box boxOf(const AcDbEntity* entity) {
  if (!entity) return Box::nowhere();
  if (!g_reaches.reachOf) return Box::anywhere();
  ++g_found;
  PlanArea area;
  switch (g_reaches.reachOf(*entity, area)) {
    case PlanReach::kNowhere:
      return Box::nowhere();
    case PlanReach::kWithin:
      // What is no number reaches anywhere.
      if (!(area.minX <= area.maxX) || !(area.minY <= area.maxY)) return Box::anywhere();
      return {down(area.minX), down(area.minY), up(area.maxX), up(area.maxY)};
    case PlanReach::kAnywhere:
      break;
  }
  return Box::anywhere();
}

// Entries are taken in runs of this many, each run with the box of all its
// entries: a window passes over the runs of what lies elsewhere (entities
// drawn together lie together) and looks into the few that meet it.
constexpr size_t kRun = 256;

}  // namespace plan

using namespace plan;

// The reaches of one drawing's model space by place in its list, with the
// entity each place held when its reach was found. An entity appended is
// found when next asked; one changed (or whose own entity changed: a vertex,
// an attribute) is noted and found again then, its run's box grown to hold
// it. A block reference's reach follows its block, so a change of a block
// (or of a block it inserts) finds the reaches of its references again. An entity erased keeps
// its entry (undo brings it back) and is left out when asked. A list that
// changed otherwise (an append undone) keeps the places up to the first that
// holds another entity.
struct PlanDrawing {
  AcDbObjectId space;
  unsigned version = 0;
  std::vector<const AcDbStub*> stubs;
  std::vector<Box> boxes;
  std::vector<Box> runs;
  std::vector<size_t> references;  // places of block references, rising
  std::unordered_set<const AcDbStub*> changed;
  bool listChanged = false;
  // Blocks changed since the last asking; every reference when the block is
  // not known.
  std::unordered_set<const AcDbStub*> staleBlocks;
  bool everyReferenceStale = false;
  // While the drawing is read: what it reads is found as it comes.
  bool reading = false;

  void set(size_t i, AcDbObjectId id) {
    const AcDbEntity* entity = id.isValid() ? AcDbEntity::cast(id.stub()->object) : nullptr;
    const Box box = boxOf(entity);
    if (i == boxes.size()) {
      stubs.push_back(id.stub());
      boxes.push_back(box);
      if (entity && AcDbBlockReference::cast(entity)) references.push_back(i);
    } else {
      boxes[i] = box;
    }
    if (i / kRun >= runs.size()) runs.resize(i / kRun + 1, Box::nowhere());
    runs[i / kRun].add(box);
  }

  void keepFirst(size_t n) {
    if (n >= stubs.size()) return;
    stubs.resize(n);
    boxes.resize(n);
    while (!references.empty() && references.back() >= n) references.pop_back();
    runs.resize((n + kRun - 1) / kRun);
    if (!runs.empty()) {
      Box& last = runs.back();
      last = Box::nowhere();
      for (size_t i = (runs.size() - 1) * kRun; i < n; ++i) last.add(boxes[i]);
    }
  }
};

namespace {

using Drawing = PlanDrawing;

class PlanIndex final : public AcDbDatabaseReactor {
 public:
  // The drawing's entries, made when first needed.
  Drawing& drawing(AcDbDatabase* db) {
    std::shared_ptr<Drawing>& plan = db->impl().plan;
    if (!plan) {
      plan = std::make_shared<Drawing>();
      db->addReactor(this);
    }
    return *plan;
  }

  void readingBegins(AcDbDatabase* db) {
    Drawing& d = drawing(db);
    d = Drawing{};
    d.version = versionNow();
    d.reading = true;
    if (g_reaches.begin) g_reaches.begin();
  }

  void readingEnds(AcDbDatabase* db) {
    if (db->impl().plan) db->impl().plan->reading = false;
  }

  void entityRead(AcDbDatabase* db, AcDbObjectId space, size_t position) {
    auto* block = peek<AcDbBlockTableRecord>(space);
    if (!db->impl().plan || !block || !g_reaches.reachOf) return;
    Drawing& d = *db->impl().plan;
    if (d.space != space) {
      if (!d.stubs.empty()) return;
      d.space = space;
    }
    const std::vector<AcDbObjectId>& ids = block->entityIds();
    for (size_t i = d.stubs.size(); i <= position && i < ids.size(); ++i) d.set(i, ids[i]);
  }

  std::vector<AcDbObjectId> reaching(AcDbDatabase* db, const PlanArea& area) {
    std::vector<AcDbObjectId> found;
    const auto* space = peek<AcDbBlockTableRecord>(db->modelSpaceId());
    if (!space) return found;
    Drawing& d = drawing(db);
    bring(d, *space);
    const std::vector<AcDbObjectId>& ids = space->entityIds();
    for (size_t run = 0; run < d.runs.size(); ++run) {
      if (!d.runs[run].meets(area)) continue;
      const size_t end = std::min(d.boxes.size(), (run + 1) * kRun);
      for (size_t i = run * kRun; i < end; ++i)
        if (d.boxes[i].meets(area) && ids[i].isValid() && !ids[i].isErased()) found.push_back(ids[i]);
    }
    return found;
  }

  void objectModified(const AcDbDatabase* db, const AcDbObject* obj) override { note(db, obj); }
  void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override { note(db, obj); }
  void objectErased(const AcDbDatabase* db, const AcDbObject* obj, Adesk::Boolean) override { note(db, obj); }

 private:
  // Makes the entries those of the list as it stands.
  void bring(Drawing& d, const AcDbBlockTableRecord& space) {
    if (d.space != space.objectId() || d.version != versionNow()) {
      d = Drawing{};
      d.space = space.objectId();
      d.version = versionNow();
    }
    if (g_reaches.begin) g_reaches.begin();
    const std::vector<AcDbObjectId>& ids = space.entityIds();
    if (d.listChanged || ids.size() != d.stubs.size()) {
      const size_t n = std::min(ids.size(), d.stubs.size());
      size_t same = 0;
      while (same < n && ids[same].stub() == d.stubs[same]) ++same;
      d.keepFirst(same);
      d.listChanged = false;
    }
    // What was kept and changed first: entities appended are found once, after.
    if (d.everyReferenceStale || !d.staleBlocks.empty()) {
      const bool every = d.everyReferenceStale;
      d.everyReferenceStale = false;
      std::unordered_set<const AcDbStub*> stale;
      stale.swap(d.staleBlocks);
      if (!every) withBlocksInserting(space.database(), stale);
      for (size_t i : d.references) {
        const auto* reference = ids[i].isValid() ? AcDbBlockReference::cast(ids[i].stub()->object) : nullptr;
        if (every || !reference || stale.count(reference->blockTableRecord().stub())) d.set(i, ids[i]);
      }
    }
    if (!d.changed.empty()) {
      std::vector<AcDbObjectId> changed;
      changed.reserve(d.changed.size());
      for (const AcDbStub* s : d.changed) changed.push_back(AcDbObjectId(const_cast<AcDbStub*>(s)));
      d.changed.clear();
      const std::vector<size_t> at = entityPositions(space, changed);
      for (size_t k = 0; k < changed.size(); ++k)
        if (at[k] < d.boxes.size()) d.set(at[k], changed[k]);
    }
    for (size_t i = d.stubs.size(); i < ids.size(); ++i) d.set(i, ids[i]);
  }

  // Adds to blocks every block that inserts one of them, however deep:
  // a reference's reach follows what its block inserts.
  static void withBlocksInserting(const AcDbDatabase* db, std::unordered_set<const AcDbStub*>& blocks) {
    const auto* table = db ? peek<AcDbBlockTable>(db->blockTableId()) : nullptr;
    if (!table) return;
    for (bool grew = true; grew;) {
      grew = false;
      for (const AcDbObjectId& id : table->recordIds()) {
        const auto* block = peek<AcDbBlockTableRecord>(id);
        if (!block || block->isLayout() || blocks.count(id.stub())) continue;
        for (const AcDbObjectId& entity : block->entityIds()) {
          const auto* reference = entity.isValid() ? AcDbBlockReference::cast(entity.stub()->object) : nullptr;
          if (reference && blocks.count(reference->blockTableRecord().stub())) {
            blocks.insert(id.stub());
            grew = true;
            break;
          }
        }
      }
    }
  }

  // What a change of obj makes stale: the entity of model space it is or
  // belongs to (a vertex, an attribute), the list of model space, or the
  // references, when it is (or belongs to) a block's entity or the block.
  void note(const AcDbDatabase* db, const AcDbObject* obj) {
    if (!db->impl().plan || db->impl().plan->reading) return;
    Drawing& d = *db->impl().plan;
    if (obj->objectId() == d.space) {
      d.listChanged = true;
      return;
    }
    if (const auto* block = AcDbBlockTableRecord::cast(obj)) {
      if (!block->isLayout()) d.staleBlocks.insert(obj->stub());
      return;
    }
    if (!AcDbEntity::cast(obj)) return;
    const AcDbObjectId owner = obj->ownerId();
    if (owner.isNull()) return;
    if (owner == d.space) {
      d.changed.insert(obj->stub());
      return;
    }
    const AcDbObject* holder = owner.stub()->object;
    if (!holder) return;
    if (AcDbEntity::cast(holder)) {
      // A vertex or an attribute: its entity's owner decides.
      if (holder->ownerId() == d.space) {
        d.changed.insert(owner.stub());
        return;
      }
      const AcDbObjectId blockId = holder->ownerId();
      const AcDbObject* block = blockId.isNull() ? nullptr : blockId.stub()->object;
      if (!block) d.everyReferenceStale = true;
      else if (const auto* record = AcDbBlockTableRecord::cast(block); record && !record->isLayout())
        d.staleBlocks.insert(blockId.stub());
    } else if (const auto* block = AcDbBlockTableRecord::cast(holder); block && !block->isLayout()) {
      d.staleBlocks.insert(owner.stub());
    }
  }
};

// Never destroyed: databases may still notify during the program's exit.
PlanIndex& planIndex() {
  static auto* index = new PlanIndex;
  return *index;
}

}  // namespace

void setPlanReaches(const PlanReaches& reaches) { g_reaches = reaches; }

std::vector<AcDbObjectId> modelSpaceEntitiesReaching(AcDbDatabase* db, const PlanArea& area) {
  if (!db) return {};
  return planIndex().reaching(db, area);
}

std::size_t planReachesFound() { return g_found; }

void planReadingBegins(AcDbDatabase* db) {
  if (db) planIndex().readingBegins(db);
}

void planReadingEnds(AcDbDatabase* db) {
  if (db) planIndex().readingEnds(db);
}

void planEntityRead(AcDbDatabase* db, AcDbObjectId space, size_t position) {
  if (db) planIndex().entityRead(db, space, position);
}

}  // namespace vantor::db
