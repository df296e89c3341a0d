// civ_isybau_importk: the type K import, with the template inserted first
// when the drawing lacks the parts list.

#include "civ_isybau_app.h"
#include "dlg_typ_k2c3d.h"
#include "plugin_resources.h"

namespace isybau {

void ImportK()
{
    {
        IsyType probe(0);
        if (!probe.HasPartsList())
            probe.InsertTemplate();
    }
    DocumentLock lock;
    PluginResourceScope resources;
    DlgTypK2C3d dialog(MainWindow());
    dialog.DoModal();
}

}  // namespace isybau
