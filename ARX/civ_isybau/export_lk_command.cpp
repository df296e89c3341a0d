// civ_isybau_exportlk: pipe networks to a type LK file.

#include "c3d2isy_dlg.h"
#include "civ_isybau_app.h"
#include "plugin_resources.h"

namespace isybau {

void ExportLk()
{
    DocumentLock lock;
    PluginResourceScope resources;
    C3d2IsyDlg dialog(2, MainWindow());
    dialog.DoModal();
}

}  // namespace isybau
