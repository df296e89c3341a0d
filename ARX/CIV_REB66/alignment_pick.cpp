/*
 * Asks for an entity in a loop until an alignment is picked or the user gives up, then returns its
 * name and site as texts that FindAlignment can look up.
 */
#include "alignment_pick.h"

#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbentity.h"
#include "acad/dbopen.h"
#include "alignment_lookup.h"
#include "civil/aecc_alignments.h"
#include "civil/aecc_ids.h"
#include "civil_connection.h"
#include "message_table.h"
#include "picked_curve.h"

namespace civreb66 {

bool PickAlignment(CString& siteName, CString& alignmentName)
{
    for (;;) {
        acutPrintf(L"\n");
        ads_name picked;
        ads_point where;
        const int result = acedEntSel(GetMessageText(309), picked, where);
        // Esc and an empty Enter end the picking, with both names left unchanged.
        if (result == RTCAN || result == RTNONE)
            return false;
        if (result != RTNORM)
            continue;
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        if (acdbGetObjectId(id, picked) != Acad::eOk ||
            acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
            continue;
        const CString refused = PickedObjectRefusal(entity, {L"AECC_ALIGNMENT"});
        // Closed before the message box, so the entity is not held open while the user reads.
        entity->close();
        if (!refused.IsEmpty()) {
            AfxMessageBox(PickRefusalText(GetMessageText(310), refused), MB_OK | MB_ICONERROR);
            continue;
        }
        CComPtr<IDispatch> object;
        IAeccDocument* document = CivilDocument();
        // The COM side takes the object id as a plain number, which asOldId supplies.
        if (!document || FAILED(document->ObjectIdToObject(id.asOldId(), &object)))
            continue;
        CComQIPtr<IAeccAlignment> alignment(object);
        if (!alignment)
            continue;
        CComBSTR name, site;
        alignment->get_Name(&name);
        alignment->get_SiteName(&site);
        alignmentName = BstrText(name);
        siteName = BstrText(site);
        // The entry from message 9 begins with "*", so IsNoSiteEntry later leads back to the
        // alignments without a site.
        if (siteName.IsEmpty())
            siteName = GetMessageText(9);
        return true;
    }
}

CWnd* MainWindow() { return CWnd::FromHandle(adsw_acadMainWnd()); }

}  // namespace civreb66
