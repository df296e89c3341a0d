#include "acad/plan_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "acad/dbdatabase.h"
#include "acad/dbentity.h"
#include "acad/dbsymtb.h"
#include "entity_positions.h"
#include "internal.h"

namespace vantor::db {

namespace {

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

Box boxOf(const AcDbEntity& entity, PlanReachOf reachOf) {
  PlanArea area;
  switch (reachOf(entity, area)) {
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

// The reaches of one drawing's model space by place in its list. An entity
// appended is found when next asked; one changed (or whose own entity
// changed) is noted and found again then, its run's box grown to hold it.
// An entity erased keeps its entry (undo brings it back) and is left out
// when asked. A list that changed unheard (a drawing read into the
// database, an append undone) shows in its length and is found anew.
class PlanIndex final : public AcDbDatabaseReactor {
 public:
  std::vector<AcDbObjectId> reaching(AcDbDatabase* db, const PlanArea& area, PlanReachOf reachOf, unsigned version) {
    auto [it, added] = m_drawings.try_emplace(db);
    if (added) db->addReactor(this);
    Drawing& d = it->second;
    std::vector<AcDbObjectId> found;
    const auto* space = peek<AcDbBlockTableRecord>(db->modelSpaceId());
    if (!space) return found;
    const std::vector<AcDbObjectId>& ids = space->entityIds();
    if (d.space != space->objectId() || ids.size() < d.boxes.size() || d.reachOf != reachOf || d.version != version) {
      d = Drawing{};
      d.space = space->objectId();
      d.reachOf = reachOf;
      d.version = version;
      ++m_builds;
    }
    d.boxes.reserve(ids.size());
    for (size_t i = d.boxes.size(); i < ids.size(); ++i) set(d, i, entityAt(ids[i]));
    if (!d.changed.empty()) {
      std::vector<AcDbObjectId> changed;
      for (const AcDbStub* s : d.changed) changed.push_back(AcDbObjectId(const_cast<AcDbStub*>(s)));
      d.changed.clear();
      const std::vector<size_t> at = entityPositions(*space, changed);
      for (size_t k = 0; k < changed.size(); ++k)
        if (at[k] < d.boxes.size()) set(d, at[k], entityAt(changed[k]));
    }
    for (size_t run = 0; run < d.runs.size(); ++run) {
      if (!d.runs[run].meets(area)) continue;
      const size_t end = std::min(d.boxes.size(), (run + 1) * kRun);
      for (size_t i = run * kRun; i < end; ++i)
        if (d.boxes[i].meets(area) && ids[i].isValid() && !ids[i].isErased()) found.push_back(ids[i]);
    }
    return found;
  }

  void objectModified(const AcDbDatabase* db, const AcDbObject* obj) override { note(db, obj); }
  void objectAppended(const AcDbDatabase* db, const AcDbObject* obj) override { ownerChanged(db, obj); }
  void objectErased(const AcDbDatabase* db, const AcDbObject* obj, Adesk::Boolean) override { ownerChanged(db, obj); }
  void goodbye(const AcDbDatabase* db) override { m_drawings.erase(db); }
  size_t builds() const { return m_builds; }

 private:
  struct Drawing {
    AcDbObjectId space;
    PlanReachOf reachOf = nullptr;
    unsigned version = 0;
    std::vector<Box> boxes;
    std::vector<Box> runs;
    std::unordered_set<const AcDbStub*> changed;
  };

  const AcDbEntity* entityAt(AcDbObjectId id) const {
    return id.isValid() ? AcDbEntity::cast(id.stub()->object) : nullptr;
  }

  static void set(Drawing& d, size_t i, const AcDbEntity* entity) {
    const Box box = entity ? boxOf(*entity, d.reachOf) : Box::nowhere();
    if (i == d.boxes.size()) d.boxes.push_back(box);
    else d.boxes[i] = box;
    if (i / kRun >= d.runs.size()) d.runs.resize(i / kRun + 1, Box::nowhere());
    d.runs[i / kRun].add(box);
  }

  // A model-space entity changed, or an entity of one (a vertex, an attribute).
  void note(const AcDbDatabase* db, const AcDbObject* obj) {
    const auto it = m_drawings.find(db);
    if (it == m_drawings.end() || !AcDbEntity::cast(obj)) return;
    Drawing& d = it->second;
    const AcDbObjectId owner = obj->ownerId();
    if (owner == d.space) {
      d.changed.insert(obj->stub());
    } else if (owner.isValid() && AcDbEntity::cast(owner.stub()->object) &&
               owner.stub()->object->ownerId() == d.space) {
      d.changed.insert(owner.stub());
    }
  }

  // An entity's own entity came or went: the entity itself is changed. One
  // appended to or erased from model space is found when asked.
  void ownerChanged(const AcDbDatabase* db, const AcDbObject* obj) {
    const auto it = m_drawings.find(db);
    if (it == m_drawings.end() || !AcDbEntity::cast(obj) || obj->ownerId() == it->second.space) return;
    note(db, obj);
  }

  std::map<const AcDbDatabase*, Drawing> m_drawings;
  size_t m_builds = 0;
};

// Never destroyed: databases may say goodbye during the program's exit.
PlanIndex& planIndex() {
  static auto* index = new PlanIndex;
  return *index;
}

}  // namespace

std::vector<AcDbObjectId> modelSpaceEntitiesReaching(AcDbDatabase* db, const PlanArea& area, PlanReachOf reachOf,
                                                     unsigned version) {
  if (!db || !reachOf) return {};
  return planIndex().reaching(db, area, reachOf, version);
}

std::size_t planIndexBuilds() { return planIndex().builds(); }

}  // namespace vantor::db
