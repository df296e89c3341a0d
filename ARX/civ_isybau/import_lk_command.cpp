// civ_isybau_importlk: laterals and connection points from a type LK file.

#include "civ_isybau_app.h"
#include "isy2c3d_dlg.h"
#include "plugin_resources.h"

namespace isybau {

void ImportLk()
{
    DocumentLock lock;
    PluginResourceScope resources;
    Isy2C3dDlg dialog(2, MainWindow());
    dialog.DoModal();
}

}  // namespace isybau
