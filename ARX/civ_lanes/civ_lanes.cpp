// Entry point of civ_lanes in the plain-switch form: the load registers the
// five commands and the two notifier classes, the unload takes them away.

#include "acad/aced.h"
#include "acad/rxdlinkr.h"
#include "civil_connection.h"
#include "lane_reactors.h"
#include "lanes_commands.h"
#include "lanes_frame.h"
#include "roadway_application.h"

namespace {

struct CommandRow {
    const wchar_t* name;
    void (*handler)();
};

const CommandRow kCommands[] = {
    {L"C3D_CHECKSTANDARD", CheckStandardCommand},
    {L"CIV_LANES", LanesCommand},
    {L"C3D_COUNTRY", CountryCommand},
    {L"C3D_VANTORVER", ProductInfoCommand},
    {L"CIV_LANESTEST", DesignSpeedTestCommand},
};

void Load(void* appId)
{
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    for (const CommandRow& row : kCommands)
        acedRegCmds->addCommand(kLanesCommandGroup, row.name, row.name,
                                ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, row.handler);
    KELUAC3D_HAlignmentReactor::rxInit();
    C3D_LaneHatchReactor::rxInit();
    SetLanesReactorsEnabled(1);
    ForgetRoadwayDocument();
}

void Unload()
{
    SetLanesReactorsEnabled(0);
    KELUAC3D_HAlignmentReactor::rxUninit();
    C3D_LaneHatchReactor::rxUninit();
    // Only uses this plug-in took and still holds are given back.
    GiveBackHeldCivilUses();
    acedRegCmds->removeGroup(kLanesCommandGroup);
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
        FollowAlignmentsErasedMeanwhile();
        FollowAlignmentsChangedMeanwhile();
        break;
    case AcRx::kSaveMsg:
        NoteAlignmentsAsFollowed(true);
        break;
    case AcRx::kUnloadDwgMsg:
        NoteAlignmentsAsFollowed(false);
        break;
    case AcRx::kUnloadAppMsg:
        Unload();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
