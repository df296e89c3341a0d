// Entry point of CIV_HatchPoly in the plain-switch form: the load registers
// the three commands and the rebuilding reactor's class, the unload takes
// them away.

#include "acad/aced.h"
#include "acad/rxdlinkr.h"
#include "hatch_commands.h"
#include "hatch_poly.h"
#include "hatch_reactor.h"
#include "hatchpoly_frame.h"

namespace {

struct CommandRow {
    const wchar_t* name;
    void (*handler)();
};

const CommandRow kCommands[] = {
    {L"CIV_HATCHPOLY", HatchPolyCommand},
    {L"CIV_HATCHPOLY_EDIT", EditHatchCommand},
    {L"CIV_HATCHPOLY_DELETE", DeleteHatchCommand},
};

void Load(void* appId)
{
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    for (const CommandRow& row : kCommands)
        acedRegCmds->addCommand(kHatchCommandGroup, row.name, row.name,
                                ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, row.handler);
    KELUACIV_HatchPolyReactor::rxInit();
    g_reactorsEnabled = 1;
}

void Unload()
{
    g_reactorsEnabled = 0;
    KELUACIV_HatchPolyReactor::rxUninit();
    // The edge conversion gives back every civil use it takes, so there is
    // none to give back here; a release would drop another caller's use.
    acedRegCmds->removeGroup(kHatchCommandGroup);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg,
                                                                                  void* appId)
{
    switch (msg) {
    case AcRx::kInitAppMsg:
        Load(appId);
        break;
    case AcRx::kLoadDwgMsg:
        // What was erased or changed while the plug-in was away is followed now.
        FollowBasesErasedMeanwhile();
        NameHatchingsFollowingNoEdge();
        FollowBasesChangedMeanwhile();
        break;
    case AcRx::kSaveMsg:
        NoteBasesAsFollowed(true);
        break;
    case AcRx::kUnloadDwgMsg:
        NoteBasesAsFollowed(false);
        break;
    case AcRx::kUnloadAppMsg:
        Unload();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
