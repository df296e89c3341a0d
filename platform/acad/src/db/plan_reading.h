#pragma once
// The reader's side of the index of where model space's entities reach
// (acad/plan_index.h): reaches found while the entity is in hand.
#include <cstddef>

#include "acad/dbid.h"

class AcDbDatabase;

namespace vantor::db {

// The drawing's contents are being read anew: what was kept of them goes.
void planReadingBegins(AcDbDatabase* db);
// The drawing is read: changes from now on are noted.
void planReadingEnds(AcDbDatabase* db);
// The entity at position in model space's list was read whole (with its
// vertices or attributes): its reach, and those of the entities before it
// not yet found.
void planEntityRead(AcDbDatabase* db, AcDbObjectId space, size_t position);

}  // namespace vantor::db
