/*
 * Prompts in a loop for one entity and opens it for reading just long enough to take its DXF name
 * and check its class. An accepted entity is handed out as its old-style id in an integer. A
 * refused one shows a box and prompts again.
 */
#include "entity_pick.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "message_table.h"
#include "picked_curve.h"
#include "win/ui.h"

namespace civreb {

bool PickCivilEntity(int promptMessage, int wrongClassMessage,
                     std::initializer_list<const wchar_t*> classes, CString& className, INT64& id)
{
    for (;;) {
        acutPrintf(L"\n");
        ads_name picked;
        ads_point where;
        if (acedEntSel(GetMessageText(promptMessage), picked, where) != RTNORM)
            return false;
        AcDbObjectId objectId;
        AcDbEntity* entity = nullptr;
        if (acdbGetObjectId(objectId, picked) != Acad::eOk ||
            acdbOpenObject(entity, objectId, AcDb::kForRead) != Acad::eOk)
            return false;
        className = entity->isA()->dxfName();
        const CString refused = PickedObjectRefusal(entity, classes);
        // Closed before the box appears, so the entity is not held open while the user answers.
        // className is already set, even for a refused pick.
        entity->close();
        if (refused.IsEmpty()) {
            id = static_cast<INT64>(objectId.asOldId());
            return true;
        }
        AfxMessageBox(PickRefusalText(GetMessageText(wrongClassMessage), refused), MB_OK | MB_ICONERROR);
    }
}

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

}  // namespace civreb
