// CIV_REB066EXPORT: the sections of a sample-line group as DA66 records.

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "alignment_pick.h"
#include "civil_connection.h"
#include "da66_records.h"
#include "plugin_resources.h"
#include "reb066out_dlg.h"
#include "reb66_app.h"
#include "section_sampling.h"

namespace civreb66 {

// Shows the dialog in a loop. Mode 1 samples the sections, writes the file and leaves; mode 2
// picks an alignment in the drawing and opens the same dialog object again, so the file and
// entries chosen so far survive. Cancel ends the loop. A failed ConnectCivil returns at once,
// without ReleaseCivil.
void exportReb66()
{
    if (!ConnectCivil())
        return;
    PluginResourceScope resources;
    reb066OutDlg dialog(L"", L"", L"", CStringArray(), MainWindow());
    while (dialog.DoModal() == IDOK) {
        if (dialog.m_closeMode == 1) {
            tsectionset set;
            set.siteName = dialog.m_site;
            set.alignmentName = dialog.m_alignment;
            set.groupName = dialog.m_group;
            // Each entry is the list text, such as "12  [surface]", not the bare surface name.
            set.surfaceList.Copy(dialog.m_entries);
            if (!ComputeSections(&set))
                acutPrintf(L"\nDA66: alignment %s or its sample line group %s was not found.",
                           set.alignmentName.GetString(), set.groupName.GetString());
            CString error;
            const int written = writeReb66File(dialog.m_file, &set, &error);
            if (written == kReb66OpenFailed)
                acutPrintf(L"\nDA66: %s could not be written: %s.", dialog.m_file.GetString(), error.GetString());
            else if (written == kReb66Refused)
                acutPrintf(L"\n%s; %s was not written.", error.GetString(), dialog.m_file.GetString());
            break;
        }
        if (dialog.m_closeMode == 2 && acDocManager->curDocument())
            PickAlignment(dialog.m_site, dialog.m_alignment);
        // Cleared so that the next OnOK or OnPick alone decides what the following pass does.
        dialog.m_closeMode = 0;
    }
    ReleaseCivil();
}

}  // namespace civreb66
