// CIV_REB021EXPORT: a profile of the drawing written as grade-line records.

#include <vector>

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "civil_connection.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "profile_vertices.h"
#include "reb/grade_records.h"
#include "reb021w_dlg.h"
#include "reb_app.h"
#include "station_text.h"

namespace civreb {

namespace {

// Searches the collected site tree for the picked entity's id and copies the names found into the
// dialog, which shows them when it is opened again. A cancelled or unmatched pick leaves the
// dialog's fields as they were.
void TakePick(reb021wDlg& dialog, const SiteArray& sites)
{
    CString className;
    INT64 id = 0;
    if (!PickCivilEntity(127, 128, {L"AECC_PROFILE", L"AECC_ALIGNMENT"}, className, id))
        return;
    for (INT_PTR s = 0; s < sites.GetSize(); ++s)
        for (INT_PTR a = 0; a < sites[s]->alignments.GetSize(); ++a) {
            const reb::talignment& alignment = *sites[s]->alignments[a];
            // A site without a name goes by message text 9 in the dialog.
            const CString site = sites[s]->name.IsEmpty() ? GetMessageText(9) : sites[s]->name;
            if (className == L"AECC_ALIGNMENT" && alignment.id == id) {
                dialog.m_site = site;
                dialog.m_alignment = alignment.name;
                // The profile named before may belong to another alignment, so it is cleared.
                dialog.m_profile.Empty();
            }
            // Only profiles of kind 1 are taken; picking one of another kind changes nothing.
            for (INT_PTR p = 0; p < alignment.profiles.GetSize(); ++p)
                if (className == L"AECC_PROFILE" && alignment.profiles[p]->kind == 1 &&
                    alignment.profiles[p]->id == id) {
                    dialog.m_site = site;
                    dialog.m_alignment = alignment.name;
                    dialog.m_profile = alignment.profiles[p]->name;
                }
        }
}

void Export(const reb021wDlg& dialog)
{
    reb::VertexArray vertices;
    int design = 0;
    if (ReadProfileVerticals(dialog.m_site, dialog.m_alignment, dialog.m_profile, design,
                             vertices) < 1) {
        AfxMessageBox(GetMessageText(122), MB_OK | MB_ICONERROR);
    } else {
        CString reason;
        std::vector<double> flattened;
        if (reb::WriteKA21(dialog.m_file, &vertices, 0, &reason, &flattened) < 0)
            ShowWriteError(dialog.m_file, reason);
        // These curves do not fail the export: the file is written without them, and each is named
        // by its station on the command line.
        for (double station : flattened)
            acutPrintf(L"\nThe vertical curve at station %s is too flat for its 12 columns and "
                       L"was written as none.\n",
                       static_cast<const wchar_t*>(FormatChainage(station)));
    }
    // The array holds pointers, so the records are freed here on both paths, also after a failed
    // read.
    reb::DeleteRecords(vertices);
}

}  // namespace

void exportRebProfile()
{
    SiteArray sites;
    if (ConnectCivil()) {
        CollectSiteTree(sites);
        DropEmptySites(sites);
        PluginResourceScope resources;
        reb021wDlg dialog(&sites, L"", L"", L"", MainWindow());
        // Mode 1 exports and ends the loop, even if writing failed. Mode 2 closes the dialog for a
        // pick in the drawing, then opens the same object again with its fields kept. Anything but
        // IDOK leaves at once.
        while (dialog.mode != 1) {
            if (dialog.DoModal() != IDOK)
                break;
            if (dialog.mode == 1) {
                Export(dialog);
            } else if (dialog.mode == 2 && acDocManager->curDocument()) {
                // The document is locked for the pick alone; the export itself runs without this
                // lock.
                acDocManager->lockDocument(acDocManager->curDocument(), AcAp::kWrite);
                TakePick(dialog, sites);
                acDocManager->unlockDocument(acDocManager->curDocument());
            }
        }
        ReleaseCivil();
    }
    // Stands outside the connection test, as the tree is simply empty when connecting failed.
    FreeSiteTree(sites);
}

}  // namespace civreb
