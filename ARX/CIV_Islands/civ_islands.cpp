// Entry point of CIV_Islands in the application-class form: the load
// registers the three commands and the three notifier classes, the unload
// takes them away and leaves other plug-ins' rows of "c3d_" in place.

#include "acad/arxapp.h"
#include "island_reactors.h"
#include "islands_commands.h"
#include "islands_frame.h"

class CCIV_IslandsApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
        SetIslandsCivilAvailable(0);
        RegisterIslandReactors();
        return rc;
    }

    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadAppMsg(pkt);
        SetIslandsCivilAvailable(0);
        UnregisterIslandReactors();
        return rc;
    }

    AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kLoadDwgMsg(pkt);
        // What was erased while the plug-in was away is named now, what was
        // changed followed.
        NameIslandsOfCurvesErasedMeanwhile();
        NameIslandsFollowingNoCurve();
        FollowCurvesChangedMeanwhile();
        return rc;
    }

    AcRx::AppRetCode On_kSaveMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kSaveMsg(pkt);
        NoteCurvesAsFollowed(true);
        return rc;
    }

    AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadDwgMsg(pkt);
        NoteCurvesAsFollowed(false);
        return rc;
    }

    void RegisterServerComponents() override {}

    static void c3d_Islands() { CmdIslands(); }
    static void c3d_Islands_Edit() { CmdIslandsEdit(); }
    static void c3d_Islands_Delete() { CmdIslandsDelete(); }
};

IMPLEMENT_ARX_ENTRYPOINT(CCIV_IslandsApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_IslandsApp, c3d_, Islands, c3d_Islands, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_IslandsApp, c3d_, Islands_Edit, c3d_Islands_Edit, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_IslandsApp, c3d_, Islands_Delete, c3d_Islands_Delete, ACRX_CMD_TRANSPARENT, NULL)
