// c3d_Islands_Delete: an island picked by any of its entities is erased
// with every entity it lists as its own.

#include "KeluaXdata.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_record.h"
#include "islands_commands.h"
#include "islands_frame.h"

void CmdIslandsDelete()
{
    CheckCivil3D();
    DeleteIsland();
}

void DeleteIsland()
{
    for (;;) {
        AcDbHandle main;
        if (PickIslandEntity(main) != IslandPick::kFound)
            return;
        const AcDbObjectId mainId = ObjectOfHandle(main);
        if (mainId.isNull())
            continue;
        CString handles;
        {
            KeluaXdata xdata(mainId, AcDb::kForRead);
            if (!xdata.IsValid() || !xdata.GetValue(island_key::kHandles, &handles, 0))
                continue;
        }
        CStringArray list;
        SplitString(handles, L";", list);
        EraseIslandEntities(list, main);
        return;
    }
}
