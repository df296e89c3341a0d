// C3D_TRACTRIXDELETE: removes a rounding picked by any of its entities.
#include <memory>

#include "TR_Geolib.h"
#include "acad/acedads.h"
#include "rounding_load.h"
#include "tractrix_commands.h"
#include "tractrix_msg.h"

// A null handle makes the command ask for an entity; otherwise the handle names it and nobody is
// prompted. Returns 0 once the rounding is erased, else 1.
int CmdTractrixDelete(AcDbHandle handle)
{
    ads_name entity;
    if (handle.isNull()) {
        ads_point point;
        if (acedEntSel(GetTrMsg('m', 40720), entity, point) != RTNORM)
            return 1;
        AcDbObjectId id;
        if (acdbGetObjectId(id, entity) != Acad::eOk)
            return 1;
    } else {
        const AcDbObjectId id = TR_OIdFromHandle(handle);
        if (id.isNull() || acdbGetAdsName(entity, id) != Acad::eOk)
            return 1;
    }
    keluaZaokrozitev* loaded = nullptr;
    const int arcs = LoadRounding(entity, &loaded);
    // Owns whatever LoadRounding handed back, so the early return below frees it too. Only a count
    // of 0 prints a message; a negative one ends silently.
    std::unique_ptr<keluaZaokrozitev> rounding(loaded);
    if (arcs < 1) {
        if (arcs == 0)
            PrintTrMsg(40721);
        return 1;
    }
    rounding->Erase();
    return 0;
}
