#pragma once
// The build every island type runs until its own construction is in: a
// fixed small triangle at the origin as the main element, with the page's
// extended data and the notifiers on its curves. It takes the path of a real
// build (outline writer, writers, notifiers, failure report).

#include "acad/dbhandle.h"
#include "island_pages.h"

int BuildFixedOutlineIsland(CPropertySheetIslands& sheet, int type, int create, const AcDbHandle& main);
