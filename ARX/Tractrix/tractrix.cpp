// Entry point of Tractrix in the plain-switch form: the load registers the
// three commands and the two reactor classes, the unload takes them away.

#include "acad/aced.h"
#include "acad/rxdlinkr.h"
#include "rounding_reactors.h"
#include "tractrix_commands.h"
#include "tractrix_frame.h"

namespace {

// Each command runs with the plug-in's resources current.
template <int (*Body)()>
void WithResources()
{
    TractrixResourceScope resources;
    Body();
}

int DeletePicked() { return CmdTractrixDelete(AcDbHandle()); }

struct CommandRow {
    const wchar_t* name;
    void (*handler)();
};

const CommandRow kCommands[] = {
    {L"C3D_TRACTRIX", WithResources<CmdTractrix>},
    {L"C3D_TRACTRIXEDIT", WithResources<CmdTractrixEdit>},
    {L"C3D_TRACTRIXDELETE", WithResources<DeletePicked>},
};

void Load(void* appId)
{
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
    for (const CommandRow& row : kCommands)
        acedRegCmds->addCommand(kTractrixCommandGroup, row.name, row.name,
                                ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, row.handler);
    keluaZaokrozitevReaktor::rxInit();
    acrxBuildClassHierarchy();
    C3D_BRIXTractrixReactor::rxInit();
    SetTractrixReactorsEnabled(1);
}

void Unload()
{
    SetTractrixReactorsEnabled(0);
    C3D_BRIXTractrixReactor::rxUninit();
    acedRegCmds->removeGroup(kTractrixCommandGroup);
    keluaZaokrozitevReaktor::rxUninit();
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
        NameRoundingsOfEdgesErasedMeanwhile();
        NameRoundingsFollowingNoEdge();
        FollowEdgesChangedMeanwhile();
        break;
    case AcRx::kSaveMsg:
        NoteEdgesAsFollowed(true);
        break;
    case AcRx::kUnloadDwgMsg:
        NoteEdgesAsFollowed(false);
        break;
    case AcRx::kUnloadAppMsg:
        Unload();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}
