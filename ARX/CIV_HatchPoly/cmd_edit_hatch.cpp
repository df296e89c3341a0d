// CIV_HATCHPOLY_EDIT and CIV_HATCHPOLY_DELETE: a hatching found by any entity
// it drew.

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "hatch_commands.h"
#include "hatch_poly.h"
#include "hatch_records.h"
#include "hatchpoly_frame.h"
#include "hatchpoly_msg.h"
#include "picked_curve.h"
#include "stored_handle.h"

namespace {

// The number of the record of a picked hatching entity; 0 when the user
// cancelled. Picks that hit nothing ask again, as do those of no hatching,
// named.
int PickHatching()
{
    for (;;) {
        ads_name entity;
        ads_point point;
        const int rc = acedEntSel(GetMsg('D', 10025), entity, point);
        if (rc == RTCAN)
            return 0;
        AcDbObjectId id;
        if (rc != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk)
            continue;
        CStringArray list;
        int found = -1;
        if (FindRecordByHandle(kHatchName, 1, hatch_key::kHandles, HandleText(id), &list, &found))
            return found;
        // Said, so that the prompt asked again is not taken for a missed pick.
        const CString text = PickRefusalText(GetMsg('D', 10044), PickedEntityName(id));
        acutPrintf(L"\n%s", text.GetString());
    }
}

// The record goes first, so that erasing an entity that is itself watched
// finds no record of this hatching any more.
void RemoveHatching(int n)
{
    const HatchingDrawn drawn = ReadHatchingDrawn(kHatchName, n);
    RemoveRecord(kHatchName, n);
    EraseHatchingDrawn(drawn, true);
}

}  // namespace

void EditHatchCommand()
{
    const int n = PickHatching();
    if (n <= 0)
        return;
    // The edit builds on the record's edges and replaces what it drew.
    if (const CString fault = HatchRecordFault(kHatchName, n); !fault.IsEmpty()) {
        NameStoredFault(L"W\u00f6rterbuch " + RecordName(kHatchName, n), fault,
                        L"die B\u00f6schungsschraffur bleibt, wie sie ist");
        return;
    }
    CopyRecordToLdd(kHatchName, n);
    if (HatchCommand(1) == 0)
        RemoveHatching(n);
}

void DeleteHatchCommand()
{
    const int n = PickHatching();
    if (n > 0)
        RemoveHatching(n);
}
