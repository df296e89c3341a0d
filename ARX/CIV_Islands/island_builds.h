#pragma once
// The builds of the four island types: orientation of the picked curves,
// the outline constructions and the build that writes the island. The
// Compute functions give the geometry alone (nothing is drawn), the Build
// functions write it through the shared output steps and report failures.

#include "acad/dbhandle.h"
#include "island_build_output.h"
#include "island_pages.h"

// True when A and B cross once; then X, DIRECTION_A, the crossing angle and
// the curves A and B (oriented and cut to 300 m about X) are updated.
bool OrientIsland1Axes(CPropertyPage1& page);
bool OrientIsland2Axes(CPropertyPage2& page);

// Outline geometry of a type-1 island (the lane edges C and D are cut and
// oriented, B turned above 108 degrees): 0 or the failing step's code.
int ComputeIsland1(CPropertyPage1& page, IslandBuildOutput& output);
int BuildIsland1(CPropertyPage1& page, int create, const AcDbHandle& oldHandle);

int ComputeIsland2(CPropertyPage2& page, IslandBuildOutput& output);
// The same, giving the passes of the search above 108 degrees.
int ComputeIsland2(CPropertyPage2& page, IslandBuildOutput& output, int* searchPasses);
int BuildIsland2(CPropertyPage2& page, int create, const AcDbHandle& oldHandle);

int ComputeIsland3(CPropertyPage3& page, IslandBuildOutput& output);
int BuildIsland3(CPropertyPage3& page, int create, const AcDbHandle& oldHandle);

int ComputeIsland4(CPropertyPage4& page, int create, IslandBuildOutput& output);
int BuildIsland4(CPropertyPage4& page, int create, const AcDbHandle& oldHandle);

// The build of an island type (0 to 3) from its page of the sheet.
int BuildIslandOfType(CPropertySheetIslands& sheet, int type, int create, const AcDbHandle& oldHandle);
