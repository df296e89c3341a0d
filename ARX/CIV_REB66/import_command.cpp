// CIV_REB066IMPORT: a DA66 file as TIN surfaces along an alignment.

#include "acad/acdocman.h"
#include "acad/acutads.h"
#include "alignment_pick.h"
#include "civil_connection.h"
#include "da66_records.h"
#include "plugin_resources.h"
#include "reb066_dlg.h"
#include "reb66_app.h"
#include "section_surfaces.h"

namespace civreb66 {

// A pass in mode 1 reads the file into a set and builds the surfaces from it. Whatever the read
// returns, that pass ends the command, so a refused file does not bring the dialog back. Mode 2
// picks an alignment and shows the same dialog object again with its file name kept.
void importReb66()
{
    if (!ConnectCivil())
        return;
    PluginResourceScope resources;
    reb066Dlg dialog(L"", L"", MainWindow());
    while (dialog.DoModal() == IDOK) {
        if (dialog.m_closeMode == 1) {
            tsectionset set;
            set.siteName = dialog.m_site;
            set.alignmentName = dialog.m_alignment;
            CString error;
            const int read = readReb66File(dialog.m_file, &set, &error);
            if (read == kReb66Refused) {
                acutPrintf(L"\nDA66: %s; nothing is built.", error.GetString());
                break;
            }
            // A count of 0 has two causes: with a text in error the file could not be opened,
            // without one it held no DA66 line.
            if (read == 0 && !error.IsEmpty()) {
                acutPrintf(L"\nDA66: %s; nothing is built.", error.GetString());
                break;
            }
            if (read == 0) {
                acutPrintf(L"\nDA66: %s could not be read or holds no DA66 records.",
                           dialog.m_file.GetString());
                break;
            }
            // The command runs in the application context: the surfaces,
            // layers and polylines it adds need the document locked.
            AcApDocument* document = acDocManager->curDocument();
            const bool locked =
                document && acDocManager->lockDocument(document, AcAp::kWrite) == Acad::eOk;
            BuildReb66Surfaces(dialog.m_file, &set);
            // Only a lock gained above is given back; without a current document there is none to
            // release.
            if (locked)
                acDocManager->unlockDocument(document);
            break;
        }
        if (dialog.m_closeMode == 2 && acDocManager->curDocument())
            PickAlignment(dialog.m_site, dialog.m_alignment);
        dialog.m_closeMode = 0;
    }
    ReleaseCivil();
}

}  // namespace civreb66
