// civ_isybau_exportk: pipe networks to a type K file.

#include "c3d2isy_dlg.h"
#include "civ_isybau_app.h"
#include "plugin_resources.h"

namespace isybau {

void ExportK()
{
    DocumentLock lock;
    PluginResourceScope resources;
    C3d2IsyDlg dialog(1, MainWindow());
    dialog.DoModal();
}

}  // namespace isybau
