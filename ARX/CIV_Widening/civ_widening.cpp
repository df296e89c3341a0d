// Entry point of CIV_Widening in the application-class form: the load
// registers the four commands and the notifier class, the unload takes them
// away and leaves other plug-ins' rows of "KELUA_" in place.

#include "acad/arxapp.h"
#include "widening_commands.h"
#include "widening_frame.h"
#include "widening_msg.h"
#include "widening_reactor.h"

// Takes the host's messages for the plug-in and its drawings. Each handler but the plug-in's
// unload calls the base class first and returns its code; that unload does its own teardown first
// and calls the base class last.
class CCIV_WideningApp : public AcRxArxApp {
public:
    AcRx::AppRetCode On_kInitAppMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(pkt);
        g_wideningCivilAvailable = 0;
        ForgetWideningMsg();
        // The class is registered before the reactors are switched on; the unload goes the other
        // way and switches them off before the class is taken out.
        KELUACIV_WideningReactor::rxInit();
        g_wideningReactorsEnabled = 1;
        return rc;
    }

    AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) override
    {
        g_wideningCivilAvailable = 0;
        ForgetWideningMsg();
        g_wideningReactorsEnabled = 0;
        KELUACIV_WideningReactor::rxUninit();
        return AcRxArxApp::On_kUnloadAppMsg(pkt);
    }

    AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kLoadDwgMsg(pkt);
        // What was erased while the plug-in was away is named now, what was
        // changed followed.
        NameDependantsOfBasesErasedMeanwhile();
        FollowBasesChangedMeanwhile();
        return rc;
    }

    AcRx::AppRetCode On_kSaveMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kSaveMsg(pkt);
        NoteBasesAsFollowed(true);
        return rc;
    }

    AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt) override
    {
        const AcRx::AppRetCode rc = AcRxArxApp::On_kUnloadDwgMsg(pkt);
        NoteBasesAsFollowed(false);
        return rc;
    }

    // Adds no registration of its own: the notifier class is registered in the load handler, the
    // commands through the map entries below.
    void RegisterServerComponents() override {}

    // The entries below join group and command name into the name of the method they call, KELUA_
    // and CIV_Widening into KELUA_CIV_Widening, so a rename here needs the same change there.
    static void KELUA_CIV_Widening() { CmdWidening(); }
    static void KELUA_C3D_Busstop() { CmdBusstop(); }
    static void KELUA_CIV_Wideningedit() { CmdWideningEdit(); }
    static void KELUA_C3D_Busstopedit() { CmdBusstopEdit(); }
};

IMPLEMENT_ARX_ENTRYPOINT(CCIV_WideningApp)

ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_WideningApp, KELUA_, CIV_Widening, CIV_Widening, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_WideningApp, KELUA_, C3D_Busstop, C3D_Busstop, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_WideningApp, KELUA_, CIV_Wideningedit, CIV_Wideningedit, ACRX_CMD_TRANSPARENT, NULL)
ACED_ARXCOMMAND_ENTRY_AUTO(CCIV_WideningApp, KELUA_, C3D_Busstopedit, C3D_Busstopedit, ACRX_CMD_TRANSPARENT, NULL)

void CmdWidening()
{
    // Comes first because a failed Civil connection in an earlier run clears the flag, and the run
    // below branches on it.
    RefreshCivilAvailable();
    RunWidening(nullptr);
}

void CmdBusstop()
{
    RefreshCivilAvailable();
    RunBusStop(nullptr);
}

void CmdWideningEdit()
{
    RefreshCivilAvailable();
    EditWidening();
}

void CmdBusstopEdit()
{
    RefreshCivilAvailable();
    EditBusStop();
}
