// CIV_LANES: choose an alignment (from the site lists or by a pick), run its
// lanes and attach the alignment reactor to it.

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "current_standard.h"
#include "lane_run.h"
#include "lane_table.h"
#include "lanes_commands.h"
#include "lanes_exports.h"
#include "lanes_frame.h"
#include "lanes_msg.h"
#include "lanes_settings.h"
#include "picked_curve.h"
#include "site_dlg.h"
#include "win/atlcom.h"

namespace {

// Releases and drops every site that has no alignment, so the dialog offers only sites with
// something to choose.
void RemoveSitesWithoutAlignments(SiteArray& sites)
{
    // Counting down keeps the indexes still to be visited valid, because RemoveAt shifts only the
    // entries behind i.
    for (int i = static_cast<int>(sites.GetSize()) - 1; i >= 0; --i) {
        if (sites[i]->alignments.GetSize() == 0) {
            // The release call takes a whole array, so the site travels in an array of one. Its
            // entry in sites must go straight afterwards, or the final release of choices would
            // meet the same pointer again.
            CPtrArray one;
            one.Add(sites[i]);
            kelua_c3d_relsites(&one);
            sites.RemoveAt(i);
        }
    }
}

// Runs the lanes of the chosen alignment; its object id, null when it could
// not be resolved or the lanes were not drawn (a cancelled lane dialog leaves
// the alignment as it was).
AcDbObjectId RunChosen(const SiteArray& choices, siteDlg& dialog, SiteArray& runTree)
{
    AcDbObjectId alignmentId;
    AcApDocument* document = acDocManager->curDocument();
    // This return has to stay ahead of the lock; from the lock on, each path runs down to the
    // single unlock at the end.
    if (document == nullptr || dialog.siteIndex < 0 || dialog.alignmentIndex < 0)
        return alignmentId;
    acDocManager->lockDocument(document, AcAp::kWrite);
    const talignment* record = choices[dialog.siteIndex]->alignments[dialog.alignmentIndex];
    const AcDbObjectId id = ObjectIdOfHandle(record->handle);
    if (!id.isNull()) {
        CComPtr<IAeccAlignment> alignment;
        {
            // The connection is needed only to get the alignment, and its scope ends before the
            // lanes run. Assigning to p adds no reference, so the CComPtr takes over the one it is
            // given, while object is released by hand.
            CivilConnection connection(true, false);
            IDispatch* object = connection.ObjectOf(id);
            alignment.p = AsAlignment(object);
            if (object != nullptr)
                object->Release();
        }
        // Stays false when no alignment was found, so the returned id stays null and the caller
        // attaches no reactor.
        bool drawn = false;
        if (alignment)
            RunLanes(alignment, &runTree, 0, &drawn);
        if (drawn) {
            LONG_PTR oldId = 0;
            if (SUCCEEDED(alignment->get_ObjectID(&oldId)))
                alignmentId.setFromOldId(oldId);
        }
    }
    acDocManager->unlockDocument(document);
    return alignmentId;
}

void AttachAlignmentReactor(AcDbObjectId id)
{
    // The attachment changes the alignment; its own reactor must not rebuild
    // for that, and whatever the flag was before holds again afterwards.
    ReactorsFlagScope quiet(0);
    AcDbObject* alignment = nullptr;
    // The alignment is opened for write because attaching a reactor modifies it. If the open
    // fails, the command goes on without a reactor and without a message.
    if (acdbOpenAcDbObject(alignment, id, AcDb::kForWrite) != Acad::eOk)
        return;
    addLanesReactor(alignment);
    // Closing comes before quiet goes out of scope, so the notifications sent on close still find
    // the flag at 0.
    alignment->close();
}

// Lets the user pick until an alignment is hit or the selection ends, then puts the names of its
// site and alignment into the dialog, which the caller shows again.
void PickAlignment(const SiteArray& choices, siteDlg& dialog)
{
    AcApDocument* document = acDocManager->curDocument();
    if (document == nullptr)
        return;
    acDocManager->lockDocument(document, AcAp::kWrite);
    for (bool picked = false; !picked;) {
        acutPrintf(L"\n");
        ads_name name;
        ads_point point;
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        // A cancelled or empty pick ends the loop here. No entity is open at that point, so there
        // is nothing to close.
        if (acedEntSel(GetMsg('Q', 10039), name, point) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
            acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            break;
        // An empty refusal text means the object is an alignment; otherwise the text goes into the
        // message and the loop asks again.
        const CString refused = PickedObjectRefusal(entity, {L"AECC_ALIGNMENT"});
        picked = refused.IsEmpty();
        if (!picked) {
            AfxMessageBox(PickRefusalText(GetMsg('D', 10040), refused), MB_OK | MB_ICONERROR);
        } else {
            // The handle links the picked entity to its record. Without a match the dialog keeps
            // the names it had.
            const CString handle = HandleTextOf(id);
            for (int s = 0; s < choices.GetSize(); ++s) {
                for (int a = 0; a < choices[s]->alignments.GetSize(); ++a) {
                    if (choices[s]->alignments[a]->handle == handle) {
                        dialog.siteName = choices[s]->name;
                        dialog.alignmentName = choices[s]->alignments[a]->name;
                    }
                }
            }
        }
        entity->close();
    }
    acDocManager->unlockDocument(document);
}

}  // namespace

void LanesCommand()
{
    g_currentStandard = StandardInForce();
    SiteArray choices;
    SiteArray runTree;
    {
        // The connection lasts only while the sites are loaded. The early return leaves both
        // arrays still empty, so it has nothing to release.
        CivilConnection connection;
        if (!connection.Ok()) {
            AfxMessageBox(GetMsg('D', 9002), MB_OK);
            return;
        }
        // Two separate trees are loaded: choices loses its empty sites and serves the dialog,
        // while runTree stays complete for the lane run.
        LoadSitesWithLaneData(&choices);
        LoadSitesWithLaneData(&runTree);
        RemoveSitesWithoutAlignments(choices);
    }
    LanesResourceScope resources;
    siteDlg dialog(CString(), CString(), &choices, LanesMainWindow());
    // A pick needs the dialog closed, so it ends with kPickAlignment and is shown again
    // afterwards. A choice or a cancel ends the loop, even when the chosen lanes were not drawn.
    while (dialog.resultMode != siteDlg::kAlignmentChosen) {
        if (dialog.DoModal() != IDOK) {
            dialog.resultMode = siteDlg::kAlignmentChosen;
            break;
        }
        if (dialog.resultMode == siteDlg::kAlignmentChosen) {
            const AcDbObjectId id = RunChosen(choices, dialog, runTree);
            if (!id.isNull())
                AttachAlignmentReactor(id);
        } else if (dialog.resultMode == siteDlg::kPickAlignment) {
            PickAlignment(choices, dialog);
        }
    }
    // The dialog, the pick and the run all read these records, so they are released only after the
    // loop.
    kelua_c3d_relsites(&choices);
    kelua_c3d_relsites(&runTree);
}
