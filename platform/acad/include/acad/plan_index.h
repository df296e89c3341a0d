#pragma once
// Where the entities of model space reach in plan, kept by the database for
// each drawing as entities are read, appended, changed and erased: a picture
// of a window asks only for the entities that may show in it, not for every
// entity of a large drawing.
#include <cstddef>
#include <vector>

#include "acad/dbid.h"

class AcDbDatabase;
class AcDbEntity;

namespace vantor::db {

struct PlanArea {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// How far an entity reaches in plan: nowhere (it draws nothing), within the
// area given (never smaller than what it draws), or anywhere.
enum class PlanReach { kNowhere, kWithin, kAnywhere };

// What finds the reaches (the display, by the bounds of what it draws):
// reachOf for one entity; begin before a batch of them (caches of blocks'
// bounds start afresh); version changes whenever reachOf would answer
// otherwise (a drawer registered), and every reach is then found anew.
struct PlanReaches {
  PlanReach (*reachOf)(const AcDbEntity& entity, PlanArea& within) = nullptr;
  void (*begin)() = nullptr;
  unsigned (*version)() = nullptr;
};
// Drawings read from now on have their reaches found as they are read.
void setPlanReaches(const PlanReaches& reaches);

// The entities of the drawing's model space, not erased and in its order,
// that may reach into the area: those within an area that meets it and those
// that reach anywhere. Only the reaches of entities appended or changed
// since the last call are found (all of them when none were kept).
std::vector<AcDbObjectId> modelSpaceEntitiesReaching(AcDbDatabase* db, const PlanArea& area);

// How many entities' reaches were found, over all drawings: lets tests see
// that a picture finds none of what was read or left unchanged.
std::size_t planReachesFound();

}  // namespace vantor::db
