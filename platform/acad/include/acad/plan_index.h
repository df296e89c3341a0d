#pragma once
// Where the entities of model space reach in plan, kept by the database for
// each drawing: a picture of a window asks only for the entities that may
// show in it, not for every entity of a large drawing.
#include <vector>

#include "acad/dbid.h"

class AcDbDatabase;
class AcDbEntity;

namespace vantor::db {

struct PlanArea {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// How far an entity reaches in plan: nowhere (it draws nothing, whatever
// classes come and go), within the area given, or anywhere.
enum class PlanReach { kNowhere, kWithin, kAnywhere };
using PlanReachOf = PlanReach (*)(const AcDbEntity& entity, PlanArea& within);

// The entities of the drawing's model space, not erased and in its order,
// that reach into the area by reachOf: those within an area that meets it
// and those that reach anywhere. The reaches are found once and kept as
// entities are appended and changed (a change of one of an entity's own
// entities counts as its change); reachOf and its version (to be changed
// when what it answers changes) name what they were found by.
std::vector<AcDbObjectId> modelSpaceEntitiesReaching(AcDbDatabase* db, const PlanArea& area, PlanReachOf reachOf,
                                                     unsigned version = 0);

// How often the reaches of a drawing's entities were all found anew, over all
// drawings: lets tests see which changes keep them.
std::size_t planIndexBuilds();

}  // namespace vantor::db
