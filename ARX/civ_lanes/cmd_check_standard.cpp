// C3D_CHECKSTANDARD: the category dialog of the standard in force, the
// chosen categories written into the drawing, and the check report.

#include <memory>

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "category_a_dlg.h"
#include "category_ch_dlg.h"
#include "category_deu_dlg.h"
#include "check_report.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "current_standard.h"
#include "design_parameters.h"
#include "lane_table.h"
#include "lanes_commands.h"
#include "lanes_frame.h"
#include "lanes_msg.h"
#include "lanes_settings.h"
#include "picked_curve.h"
#include "roadway_application.h"
#include "stdreport_dlg.h"
#include "win/atlcom.h"

namespace {

// Only profiles of the second kind are checked; sites left without
// alignments are not offered.
void FilterTree(SiteArray& sites)
{
    for (int s = 0; s < sites.GetSize(); ++s) {
        tsite* site = sites[s];
        for (int a = 0; a < site->alignments.GetSize(); ++a) {
            talignment* alignment = site->alignments[a];
            // Runs backwards because RemoveAt shifts the later entries down; going forwards would
            // skip the profile after each removed one.
            for (int p = static_cast<int>(alignment->profiles.GetSize()) - 1; p >= 0; --p) {
                if (alignment->profiles[p]->kind == 0) {
                    delete alignment->profiles[p];
                    alignment->profiles.RemoveAt(p);
                }
            }
        }
    }
    for (int s = static_cast<int>(sites.GetSize()) - 1; s >= 0; --s) {
        if (sites[s]->alignments.GetSize() == 0) {
            // The array holds plain pointers, so the site is deleted before its slot is removed.
            // Positions in this tree can differ from those in a freshly loaded one.
            delete sites[s];
            sites.RemoveAt(s);
        }
    }
}

// The empty names mean that nothing is preselected by name. A standard other than the three codes
// gives null, and RunStandardCheck then shows no dialog.
std::unique_ptr<categoryBRIXDlg> MakeCategoryDialog(SiteArray* sites)
{
    CWnd* parent = LanesMainWindow();
    if (g_currentStandard == L"DEU")
        return std::make_unique<categoryBRIXDEUDlg>(CString(), CString(), CString(), sites, parent);
    if (g_currentStandard == L"A")
        return std::make_unique<categoryBRIXADlg>(CString(), CString(), CString(), sites, parent);
    if (g_currentStandard == L"CH")
        return std::make_unique<categoryBRIXCHDlg>(CString(), CString(), CString(), sites, parent);
    return nullptr;
}

// Writes back the alignments marked with flag 1, the mark a stored category choice leaves, and
// passes over the others. The caller must hold the document's write lock.
void StoreChangedAlignments(const SiteArray& sites)
{
    for (int s = 0; s < sites.GetSize(); ++s) {
        for (int a = 0; a < sites[s]->alignments.GetSize(); ++a) {
            talignment* alignment = sites[s]->alignments[a];
            if (alignment->flag != 1)
                continue;
            const CString& speed = alignment->designParameters[kDesignSpeed];
            const AcDbObjectId id = ObjectIdOfHandle(alignment->handle);
            // An empty speed would read as 0 km/h: such a field sets nothing.
            if (!id.isNull() && !speed.IsEmpty()) {
                CivilConnection connection(true, false);
                if (connection.Ok()) {
                    CComPtr<IDispatch> object;
                    // Assigning to p directly takes over the reference ObjectOf returned;
                    // assigning to the CComPtr itself would add a second one that nobody releases.
                    // The same holds for road below. Both pointers are declared after the
                    // connection and so are released before it.
                    object.p = connection.ObjectOf(id);
                    CComPtr<IAeccAlignment> road;
                    road.p = AsAlignment(object);
                    if (road)
                        SetAlignmentDesignSpeed(road, _wtof(speed));
                }
            }
            // The category is written even if the design speed could not be set, because the two
            // are stored independently.
            WriteAlignmentCategory(alignment->handle, &alignment->designParameters);
        }
    }
}

// siteIndex and alignmentIndex must be valid positions in this tree, as they are used without a
// range check. profileIndex may be -1 or out of range; the profile is then passed as null and the
// report goes without one.
void ShowReport(const SiteArray& sites, const categoryBRIXDlg& dialog)
{
    const talignment* alignment = sites[dialog.siteIndex]->alignments[dialog.alignmentIndex];
    const wchar_t* profile = nullptr;
    if (dialog.profileIndex >= 0 && dialog.profileIndex < alignment->profiles.GetSize())
        profile = alignment->profiles[dialog.profileIndex]->handle;
    CString text;
    CDWordArray runs;
    BuildStandardCheckReport(alignment->handle, profile, &alignment->designParameters, &text, &runs,
                             static_cast<int>(dialog.checkFlags));
    // Must outlive DoModal, so it is declared before the dialog that runs under it.
    LanesResourceScope resources;
    stdreportDlg report(text, runs, LanesMainWindow());
    report.DoModal();
}

// Hands the result over through the dialog's three names, which preselect the lists when
// RunStandardCheck opens the same dialog again. It asks repeatedly until an alignment or profile
// is picked or the selection fails.
void PickInDrawing(const SiteArray& sites, categoryBRIXDlg& dialog)
{
    for (;;) {
        acutPrintf(L"\n");
        ads_name name;
        ads_point point;
        AcDbObjectId id;
        AcDbEntity* entity = nullptr;
        // The tests run in this order because each needs the result of the one before. Any
        // failure, such as a cancelled or empty pick, returns with the dialog's names unchanged
        // and no entity left open.
        if (acedEntSel(GetMsg('Q', 10039), name, point) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
            acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
            return;
        const wchar_t* dxf = entity->isA()->dxfName();
        // The class name is copied into a CString and the entity closed before the search or the
        // message box, so nothing stays open while the user is asked.
        const CString className = dxf != nullptr ? dxf : L"";
        const CString handle = HandleTextOf(id);
        entity->close();
        if (className == L"AECC_ALIGNMENT") {
            for (int s = 0; s < sites.GetSize(); ++s) {
                for (int a = 0; a < sites[s]->alignments.GetSize(); ++a) {
                    if (sites[s]->alignments[a]->handle == handle) {
                        dialog.siteName = sites[s]->name;
                        dialog.alignmentName = sites[s]->alignments[a]->name;
                        // The earlier profile may belong to another alignment, so its name is
                        // dropped with the new choice.
                        dialog.profileName.Empty();
                    }
                }
            }
            return;
        }
        if (className == L"AECC_PROFILE") {
            for (int s = 0; s < sites.GetSize(); ++s) {
                for (int a = 0; a < sites[s]->alignments.GetSize(); ++a) {
                    const talignment* alignment = sites[s]->alignments[a];
                    for (int p = 0; p < alignment->profiles.GetSize(); ++p) {
                        // Profiles of kind 0 were removed by FilterTree and find no match here;
                        // picking one returns to the dialog with its former names.
                        if (alignment->profiles[p]->handle == handle) {
                            dialog.siteName = sites[s]->name;
                            dialog.alignmentName = alignment->name;
                            dialog.profileName = alignment->profiles[p]->name;
                        }
                    }
                }
            }
            return;
        }
        // Any other kind of object is refused by name and the loop asks again.
        AfxMessageBox(PickRefusalText(GetMsg('D', 10040), PickedEntityName(id)), MB_OK | MB_ICONERROR);
    }
}

}  // namespace

void RunStandardCheck()
{
    // Set before anything else, because MakeCategoryDialog and BuildStandardCheckReport both read
    // this global.
    g_currentStandard = StandardInForce();
    SiteArray sites;
    {
        // The block ends this use before the dialog opens, so no use from here is held while the
        // user works in it. The dialog runs on the loaded tree alone.
        CivilConnection connection(true, false);
        if (!connection.Ok()) {
            AfxMessageBox(GetMsg('D', 9002), MB_OK);
            return;
        }
        LoadSitesWithLaneData(&sites);
        FilterTree(sites);
    }
    LanesResourceScope resources;
    std::unique_ptr<categoryBRIXDlg> dialog = MakeCategoryDialog(&sites);
    // A check or a cancel ends the loop. After a pick the same dialog object is shown again, which
    // is how the picked names and earlier choices carry over.
    while (dialog != nullptr) {
        if (dialog->DoModal() != IDOK)
            break;
        AcApDocument* document = acDocManager->curDocument();
        if (dialog->action == categoryBRIXDlg::kCheck) {
            if (document == nullptr)
                break;
            acDocManager->lockDocument(document, AcAp::kWrite);
            // Stored before the report is shown, so the choice is in the drawing whatever the user
            // does with the report.
            StoreChangedAlignments(sites);
            ShowReport(sites, *dialog);
            acDocManager->unlockDocument(document);
            break;
        }
        if (dialog->action == categoryBRIXDlg::kPick && document != nullptr) {
            acDocManager->lockDocument(document, AcAp::kWrite);
            PickInDrawing(sites, *dialog);
            acDocManager->unlockDocument(document);
        }
    }
    // The dialog borrows the address of sites, so it is destroyed before the tree is released.
    dialog.reset();
    kelua_c3d_relsites(&sites);
}

void CheckStandardCommand() { RunStandardCheck(); }
