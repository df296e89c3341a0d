// Entry point of CIV_Report in the application-class form: the three report
// commands in group "c3d_", removed one by one at unload so that the other
// plug-ins' rows of the group stay.

#include "acad/arxapp.h"
#include "corridor_codes.h"
#include "report_commands.h"

class CCIV_ReportApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
        ReleaseRoadwayDocument();
        return rc;
    }

    void RegisterServerComponents() override {}

    static void c3d_Report_Que() { ReportQueCommand(); }
    static void c3d_Report_Points() { ReportPointsCommand(); }
    static void c3d_Report_GLS() { ReportGlsCommand(); }
};

IMPLEMENT_ARX_ENTRYPOINT(CCIV_ReportApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_ReportApp, c3d_, Report_Que, c3d_Report_Que, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_ReportApp, c3d_, Report_Points, c3d_Report_Points, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_ReportApp, c3d_, Report_GLS, c3d_Report_GLS, ACRX_CMD_TRANSPARENT, NULL)
