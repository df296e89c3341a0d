// CIV_REB040EXPORT and CIV_REB050EXPORT: alignments of the drawing written
// as KA40 or DA50 records.

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include <cmath>

#include "alignment_geometry.h"
#include "axis_as_read.h"
#include "fixed_arcs.h"
#include "axis_lead_in.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "entity_pick.h"
#include "file_messages.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "profile_vertices.h"
#include "reb/alignment_records.h"
#include "reb040w_dlg.h"
#include "reb_app.h"

namespace civreb {

namespace {

void TakePick(reb040wDlg& dialog, const SiteArray& sites)
{
    CString className;
    INT64 id = 0;
    if (!PickCivilEntity(125, 126, {L"AECC_ALIGNMENT"}, className, id))
        return;
    for (INT_PTR s = 0; s < sites.GetSize(); ++s)
        for (INT_PTR a = 0; a < sites[s]->alignments.GetSize(); ++a)
            if (sites[s]->alignments[a]->id == id) {
                dialog.m_selected = sites[s]->alignments[a]->name;
                dialog.m_selectedSite = sites[s]->name;
            }
}

// The lead-in the import drew ahead of a leading spiral is not part of the
// axis: the file starts with the spiral, at the station it has.
void DropLeadIn(const CString& site, const CString& name, reb::thalign& axis)
{
    if (axis.elements.IsEmpty())
        return;
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(site, name));
    if (!alignment)
        return;
    const LeadIn leadIn = LeadInOf(alignment);
    reb::taxel* first = axis.elements[0];
    if (leadIn.length == 0.0 || std::fabs(first->length - leadIn.length) > 1e-6)
        return;
    if (leadIn.byShape)
        acutPrintf(L"\nAlignment %s: its first %s of 0.003 m, ahead of its first spiral, is taken as the lead-in "
                   L"an import drew there and is not written.\n",
                   name.GetString(), first->type == reb::kElementArc ? L"arc" : L"line");
    axis.station += first->length;
    delete first;
    axis.elements.RemoveAt(0);
}

// An alignment an import drew and nobody changed since goes back as the
// records it was drawn from.
void KeptRecords(const CString& site, const CString& name, reb::thalign& axis)
{
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(FindAlignment(site, name));
    if (alignment && !axis.elements.IsEmpty())
        axis.asRead = AxisAsRead(alignment, axis.station, axis.elements);
}

void Export(int kind, reb040wDlg& dialog)
{
    if (dialog.m_exportNames.IsEmpty()) {
        dialog.m_exportNames.Add(dialog.m_selected);
        dialog.m_codes.Add(L"  ");
        dialog.m_exportSites.Add(dialog.m_selectedSite);
    }
    reb::AxisArray axes;
    bool named = false;
    for (INT_PTR i = 0; i < dialog.m_exportNames.GetSize(); ++i) {
        const CString& name = dialog.m_exportNames[i];
        auto* axis = new reb::thalign;
        // Blanks of a code are dropped when it is read back, so they are
        // dropped here; the columns are blank-filled all the same.
        axis->code = dialog.m_codes[i];
        axis->code.Remove(L' ');
        const int result =
            readAlignmentGeometry(dialog.m_exportSites[i], name, &axis->station, axis->elements);
        KeptRecords(dialog.m_exportSites[i], name, *axis);
        DropLeadIn(dialog.m_exportSites[i], name, *axis);
        if (axis->asRead.empty())
            fixedarcs::JoinSplitArcs(axis->elements);
        if (result == 0) {
            AfxMessageBox(name + L": " + GetMessageText(122), MB_OK | MB_ICONERROR);
            named = true;
        } else if (result < 0) {
            AfxMessageBox(GetMessageText(8), MB_OK | MB_ICONWARNING);
        }
        // An alignment without elements gives no record: it is not an axis of the file.
        if (axis->elements.IsEmpty())
            delete axis;
        else
            axes.Add(axis);
    }
    // Nothing to write: the file it was to replace stays as it is.
    if (axes.IsEmpty()) {
        if (!named)
            AfxMessageBox(GetMessageText(122), MB_OK | MB_ICONERROR);
        return;
    }
    CString reason;
    const int written = kind == 0 ? reb::WriteKA40(dialog.m_file, &axes, 0, &reason)
                                  : reb::WriteDA50Elements(dialog.m_file, &axes, 0, &reason);
    if (written < 0) {
        ShowWriteError(dialog.m_file, reason);
    }
    reb::DeleteAxes(axes);
}

}  // namespace

void exportRebAlignment(int kind)
{
    SiteArray sites;
    if (ConnectCivil()) {
        CollectSiteTree(sites);
        DropEmptySites(sites);
        {
            PluginResourceScope resources;
            reb040wDlg dialog(kind, &sites, L"", MainWindow());
            while (dialog.mode != 1) {
                if (dialog.DoModal() != IDOK)
                    break;
                if (dialog.mode == 1) {
                    Export(kind, dialog);
                } else if (dialog.mode == 2 && acDocManager->curDocument()) {
                    acDocManager->lockDocument(acDocManager->curDocument(), AcAp::kWrite);
                    TakePick(dialog, sites);
                    acDocManager->unlockDocument(acDocManager->curDocument());
                }
            }
        }
        ReleaseCivil();
    }
    FreeSiteTree(sites);
}

}  // namespace civreb
