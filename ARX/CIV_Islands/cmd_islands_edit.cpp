// c3d_Islands_Edit: an island picked by any of its entities, read back into
// the dialog and built again; its old auxiliaries go once the build worked.

#include <cwchar>

#include "KeluaXdata.h"
#include "acad/acutads.h"
#include "island_dialog.h"
#include "island_drawing.h"
#include "island_pick.h"
#include "island_record.h"
#include "islands_commands.h"
#include "islands_frame.h"
#include "entity_access.h"
#include "stored_handle.h"

void CmdIslandsEdit()
{
    CheckCivil3D();
    EditIsland();
}

void EditIsland()
{
    AcDbHandle main;
    if (PickIslandEntity(main) != IslandPick::kFound)
        return;
    const AcDbObjectId mainId = ObjectOfHandle(main);
    if (mainId.isNull())
        return;
    {
        KeluaXdata xdata(mainId, AcDb::kForRead);
        if (!xdata.IsValid())
            return;
        ReadIslandXdata(xdata);
    }
    const tisland& record = IslandRecord();
    // Without its type an island is none of the four: never edited as a drop island.
    for (const wchar_t* key : record.missing)
        if (std::wcscmp(key, island_key::kType) == 0) {
            NameStoredFault(L"Insel #" + HandleToText(main), MissingKeyFault(key), L"die Insel bleibt, wie sie ist");
            return;
        }
    if (!IsIslandType(record.islandType)) {
        acutPrintf(L"\nThe island's stored type %d is not one of the four island types.\n", record.islandType);
        return;
    }
    // The edit builds on the stored curves and replaces what the island drew.
    if (const CString fault = StoredIslandHandleFault(record, mainId); !fault.IsEmpty()) {
        NameStoredFault(L"Insel #" + HandleToText(main), fault, L"die Insel bleibt, wie sie ist");
        return;
    }
    CStringArray auxiliaries;
    SplitString(record.handles, L";", auxiliaries);
    if (auxiliaries.GetSize() > 0)
        auxiliaries.RemoveAt(0);
    if (RunIslandDialog(record.islandType, 1, main) == 0)
        EraseIslandEntities(auxiliaries, main);
}
