/*
 * Picks the build for types 0 to 3, which are islands 1 to 4; another number returns 1 with no
 * report and nothing drawn.
 */
#include "island_builds.h"


int BuildIslandOfType(CPropertySheetIslands& sheet, int type, int create, const AcDbHandle& oldHandle)
{
    switch (type) {
    case 0:
        return BuildIsland1(sheet.m_page1, create, oldHandle);
    case 1:
        return BuildIsland2(sheet.m_page2, create, oldHandle);
    case 2:
        return BuildIsland3(sheet.m_page3, create, oldHandle);
    case 3:
        return BuildIsland4(sheet.m_page4, create, oldHandle);
    default:
        return 1;
    }
}
