/*
 * Connects the plug-in to AutoCAD: it answers the load and unload messages and keeps the command
 * table. On load the resource library comes first, because RegisterRebCommands leaves out the
 * prism commands without it. Names that AutoCAD accepted are kept in Registered, and
 * RemoveRebCommands works from that list. Unloading removes the commands before it frees the
 * library.
 */
#include "reb_app.h"

#include "acad/aced.h"
#include "civil_connection.h"
#include "message_table.h"
#include "plugin_resources.h"
#include "win/ui.h"

namespace civreb {

namespace {

// Transparent commands can run while another command is active; the second flag lets them use
// objects selected beforehand.
constexpr Adesk::Int32 kCommandFlags = ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET;
constexpr int kLocalNameMax = 64;

struct CommandRow {
    const wchar_t* name;
    AcRxFunctionPtr function;
    bool needsResourceLibrary;
};

void RunVolumes1() { kelua_c3d_prismvol1(); }
void RunVolumes2() { kelua_c3d_prismvol2(); }
void Run040Import() { kelua_civ_reb040import(); }
void Run050Import() { kelua_civ_reb050import(); }
void Run021Import() { kelua_civ_reb021import(); }
void Run040Export() { kelua_civ_reb040export(); }
void Run050Export() { kelua_civ_reb050export(); }
void Run021Export() { kelua_civ_reb021export(); }
void Run045Import() { kelua_civ_reb045import(); }
void Run045Export() { kelua_civ_reb045export(); }
// This command has no exported kelua_ function, so the body is called directly.
void Run058Export() { ExportRebSurface(); }

// The prism dialogs live in the resource library, so their commands exist
// only with it.
const CommandRow kCommands[] = {
    {L"CIV_VOLUMES1", RunVolumes1, true},      {L"CIV_VOLUMES2", RunVolumes2, true},
    {L"CIV_REB040IMPORT", Run040Import, false}, {L"CIV_REB050IMPORT", Run050Import, false},
    {L"CIV_REB021IMPORT", Run021Import, false}, {L"CIV_REB040EXPORT", Run040Export, false},
    {L"CIV_REB050EXPORT", Run050Export, false}, {L"CIV_REB021EXPORT", Run021Export, false},
    {L"CIV_REB045IMPORT", Run045Import, false}, {L"CIV_REB045EXPORT", Run045Export, false},
    {L"CIV_REB058EXPORT", Run058Export, false},
};

std::vector<std::wstring>& Registered()
{
    // Built on first use, so it does not depend on the order of static initialisation.
    static std::vector<std::wstring> names;
    return names;
}

}  // namespace

Acad::ErrorStatus AddRebCommand(const wchar_t* group, const wchar_t* globalName,
                                const wchar_t* localName, Adesk::Int32 flags,
                                AcRxFunctionPtr function, int localNameId)
{
    // One character more than the limit, for the closing zero. It is declared outside the block
    // because localName points into it until addCommand returns. A missing string leaves the local
    // name empty.
    wchar_t loaded[kLocalNameMax + 1] = L"";
    if (localNameId != -1) {
        LoadStringW(PluginInstance(), static_cast<UINT>(localNameId), loaded, kLocalNameMax + 1);
        localName = loaded;
    }
    return acedRegCmds->addCommand(group, globalName, localName, flags, function, nullptr, -1,
                                   nullptr);
}

void RegisterRebCommands()
{
    Registered().clear();
    for (const CommandRow& row : kCommands) {
        if (row.needsResourceLibrary && !ResourceLibrary())
            continue;
        // A command that AutoCAD refuses is not recorded, so the later removal leaves that name
        // alone.
        if (AddRebCommand(kCommandGroup, row.name, row.name, kCommandFlags, row.function, -1) ==
            Acad::eOk)
            Registered().push_back(row.name);
    }
}

void RemoveRebCommands()
{
    // Other plug-ins share the group: only our own commands go.
    for (const std::wstring& name : Registered())
        acedRegCmds->removeCmd(kCommandGroup, name.c_str());
    Registered().clear();
}

std::vector<std::wstring> RegisteredRebCommands() { return Registered(); }

}  // namespace civreb

using namespace civreb;

AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId)
{
    switch (message) {
    case AcRx::kInitAppMsg:
        // AutoCAD keeps an application locked against unloading until this call. The next one
        // declares that it can work with several open drawings.
        acrxDynamicLinker->unlockApplication(appId);
        acrxDynamicLinker->registerAppMDIAware(appId);
        LoadResourceLibrary();
        RegisterRebCommands();
        LoadMessageTable();
        ForgetCivil();
        break;
    case AcRx::kUnloadAppMsg:
        ReleaseCivil();
        RemoveRebCommands();
        FreeResourceLibrary();
        break;
    default:
        break;
    }
    return AcRx::kRetOK;
}

int acrxGetApiVersion() { return 18; }

// Kind 0 stands for 040 and 1 for 050, for import and export alike.
void kelua_civ_reb040import() { importRebAlignment(0); }
void kelua_civ_reb050import() { importRebAlignment(1); }
void kelua_civ_reb021import() { importRebProfile(); }
void kelua_civ_reb040export() { exportRebAlignment(0); }
void kelua_civ_reb050export() { exportRebAlignment(1); }
void kelua_civ_reb021export() { exportRebProfile(); }
