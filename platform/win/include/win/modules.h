// Dynamic libraries and module file names. LoadLibraryW asks the registered
// resolvers first (resource-only modules of the resource layer), then loads
// a shared object (a ".dll" name is also tried as ".so"). Libraries the host
// has and this machine lacks, such as the visual-styles library
// "UxTheme.dll", are simply not found, so their callers take the fallback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/types.h"

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004

HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryA(LPCSTR fileName);
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE reserved, DWORD flags);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
HMODULE GetModuleHandleW(LPCWSTR moduleName);
BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module);
// Full host-form path of a module: null = the program; a handle from
// LoadLibrary/GetModuleHandle or one registered with RegisterModule = that
// module; any other handle = the module that calls this function (found
// from the caller's code address), so a plug-in asking with its instance
// handle gets its own file and folder.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetModuleHandle GetModuleHandleW
#define GetModuleHandleEx GetModuleHandleExW
#define GetModuleFileName GetModuleFileNameW

namespace vantor::win {

// Maps a file name given to LoadLibraryW to a module handle, or null when
// the resolver does not know it. FreeLibrary leaves such handles alone.
using LibraryResolver = std::function<HMODULE(LPCWSTR fileName)>;
void AddLibraryResolver(LibraryResolver resolver);

// Folders LoadLibraryW searches for a bare file name that is no registered
// module, in order: the host's application folder first. By default the
// folder of the running program. A resource-only library is shipped as its
// resource script: "Name.dll" is found as "Name.rc" in one of these folders.
void SetLibrarySearchPath(std::vector<std::string> folders);
std::vector<std::string> LibrarySearchPath();

// Tells the layer which file a host-made module handle stands for.
void RegisterModule(HMODULE module, const std::string& nativePath);

// The shared object holding a code or data address (null when none).
HMODULE ModuleFromAddress(const void* address);

}  // namespace vantor::win
