#pragma once
// The pick of an island by any of its entities.

#include "acad/dbhandle.h"
#include "acad/dbid.h"

enum class IslandPick { kFound, kCancelled };

// Asks (message 45026) until an entity of an island is picked or the user
// cancels; other picks and non-island entities ask again without a message.
// main: the handle the picked entity names as its main element.
IslandPick PickIslandEntity(AcDbHandle& main);

// The object of a handle in the working drawing, null when none.
AcDbObjectId ObjectOfHandle(const AcDbHandle& handle);
