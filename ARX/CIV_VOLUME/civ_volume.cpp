// Entry point of CIV_VOLUME in the application-class form: the base class
// registers the three commands at load and removes them one by one at
// unload, leaving the other plug-ins' rows of "KELUA_" in place.

#include "acad/arxapp.h"
#include "procedure_dlg.h"
#include "volume_commands.h"

class CCIV_VOLUMEApp : public AcRxArxApp {
public:
    void RegisterServerComponents() override {}

    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
        SetProcedureDialogRunner(&RunProcedureDialog);
        return result;
    }

    static void KELUA_CIV_REB21003() { Reb21003Command(); }
    static void KELUA_CIV_REB21013() { Reb21013Command(); }
    static void KELUA_CIV_REB21033() { Reb21033Command(); }
};

IMPLEMENT_ARX_ENTRYPOINT(CCIV_VOLUMEApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_VOLUMEApp, KELUA_, CIV_REB21003, CIV_REB21003, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_VOLUMEApp, KELUA_, CIV_REB21013, CIV_REB21013, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_VOLUMEApp, KELUA_, CIV_REB21033, CIV_REB21033, ACRX_CMD_TRANSPARENT, NULL)
