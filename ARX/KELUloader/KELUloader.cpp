// Entry point of the menu loader: the product's partial menu is reloaded when
// the host loads the plug-in and whenever VantorRibbon runs.

#include "acad/arxapp.h"
#include "reload_menu_group.h"

class CKELUloaderApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
        // The plug-in loads whatever the reload did.
        ReloadMenuGroup(kProductMenuFile);
        return rc;
    }

    static void KELUloader9VantorRibbon() { CmdVantorRibbon(); }
};

IMPLEMENT_ARX_ENTRYPOINT(CKELUloaderApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CKELUloaderApp, KELUloader9, VantorRibbon, VantorRibbon, ACRX_CMD_TRANSPARENT, NULL)
