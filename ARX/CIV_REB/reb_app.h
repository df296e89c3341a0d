#pragma once
// The frame of the REB plug-in: entry point, command table and the exported
// command bodies.

#include <string>
#include <vector>

#include "acad/rxdlinkr.h"
#include "acad/edcommand.h"

#define CIVREB_EXPORT extern "C" __attribute__((visibility("default")))

CIVREB_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId);
CIVREB_EXPORT int acrxGetApiVersion();

CIVREB_EXPORT void kelua_civ_reb040import();
CIVREB_EXPORT void kelua_civ_reb050import();
CIVREB_EXPORT void kelua_civ_reb021import();
CIVREB_EXPORT void kelua_civ_reb040export();
CIVREB_EXPORT void kelua_civ_reb050export();
CIVREB_EXPORT void kelua_civ_reb021export();
CIVREB_EXPORT void kelua_civ_reb045import();
CIVREB_EXPORT void kelua_civ_reb045export();
CIVREB_EXPORT void kelua_c3d_prismvol1();
CIVREB_EXPORT void kelua_c3d_prismvol2();

namespace civreb {

constexpr const wchar_t* kCommandGroup = L"KELUA_";

void RegisterRebCommands();
void RemoveRebCommands();
// localNameId -1 takes localName as given; another id loads the local name
// (at most 64 characters) from the plug-in's own string table.
Acad::ErrorStatus AddRebCommand(const wchar_t* group, const wchar_t* globalName,
                                const wchar_t* localName, Adesk::Int32 flags,
                                AcRxFunctionPtr function, int localNameId);
// Global names of the commands registered now, in registration order.
std::vector<std::wstring> RegisteredRebCommands();

// Command bodies.
void importRebAlignment(int kind);
void exportRebAlignment(int kind);
void importRebProfile();
void exportRebProfile();
void ExportRebSurface();
void VolumesBetweenSurfaces();
void VolumesFromRebFiles();

}  // namespace civreb
