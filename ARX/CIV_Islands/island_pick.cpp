/*
 * Turns a user's pick into the handle of an island's main element, asking until a pick qualifies
 * or is cancelled, and resolves handles to object ids in the working drawing.
 */
#include "island_pick.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/adscodes.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "island_record.h"
#include "islands_msg.h"
#include "picked_curve.h"

IslandPick PickIslandEntity(AcDbHandle& main)
{
    const CString prompt = GetIslandMsg(45026);
    for (;;) {
        ads_name name;
        ads_point point;
        const int status = acedEntSel(prompt, name, point);
        if (status == RTCAN)
            return IslandPick::kCancelled;
        // A pick that hits nothing ends here too and just repeats the prompt.
        if (status != RTNORM)
            continue;
        AcDbObjectId id;
        if (acdbGetObjectId(id, name) != Acad::eOk)
            continue;
        if (IslandMainHandleOf(id, main))
            return IslandPick::kFound;
        // Said, so that the prompt asked again is not taken for a missed pick.
        const CString text = PickRefusalText(GetIslandMsg(45148), PickedEntityName(id));
        acutPrintf(L"\n%s\n", text.GetString());
    }
}

AcDbObjectId ObjectOfHandle(const AcDbHandle& handle)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    // The false stops an unknown handle from being given a new id; an erased object still yields
    // its id.
    if (handle.isNull() || db == nullptr || db->getAcDbObjectId(id, false, handle) != Acad::eOk)
        return AcDbObjectId();
    return id;
}
