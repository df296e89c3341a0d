// Entry point of the legend plug-in in the application-class form: the two
// commands of "kelua_legend" come with the load and go with the unload, and
// the message table is dropped at unload.

#include "acad/arxapp.h"
#include "legend_commands.h"
#include "legend_msg.h"

class ClegendApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
        ReleaseLegendMessages();
        return rc;
    }

    void RegisterServerComponents() override {}

    static void kelua_legend_vq_legendmanager() { VqLegendManagerCommand(); }
    static void kelua_legend_c3d_legendmanager() { C3dLegendManagerCommand(); }
};

IMPLEMENT_ARX_ENTRYPOINT(ClegendApp)

ACED_ARXCOMMAND_ENTRY_AUTO(ClegendApp, kelua_legend, _vq_legendmanager, vq_legendmanager, ACRX_CMD_MODAL, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(ClegendApp, kelua_legend, _c3d_legendmanager, c3d_legendmanager, ACRX_CMD_TRANSPARENT,
                           NULL)
