// civ_isybau_importh: inspection labels from a type H file.

#include "civ_isybau_app.h"
#include "dlg_typ_h2c3d.h"
#include "plugin_resources.h"

namespace isybau {

void ImportH()
{
    DocumentLock lock;
    PluginResourceScope resources;
    DlgTypH2C3D dialog(MainWindow());
    dialog.DoModal();
}

}  // namespace isybau
