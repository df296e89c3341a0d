/*
 * Maps the Win32 module calls onto dlopen, dlsym and dladdr. A lookup asks the registered
 * resolvers first and then tries a shared library. One registry, guarded by a mutex, remembers the
 * file behind each known handle and counts the dlopen references held, which decides what
 * GetProcAddress accepts and when FreeLibrary calls dlclose.
 */
#include "win/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <strings.h>

#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win/codepage.h"
#include "win/error.h"
#include "win/paths.h"

using namespace vantor::win;

namespace {

// The mutex guards all the other fields. A handle may be in files without being in loaded: its
// name is then known, but no dlopen reference is held for it.
struct Registry {
  std::mutex mutex;
  std::vector<LibraryResolver> resolvers;
  std::map<HMODULE, std::string> files;  // handles whose file we know
  std::map<HMODULE, int> loaded;         // dlopen handles we hold, with counts
  std::vector<std::string> searchPath;
  bool searchPathSet = false;
};

// Built on first use, so resolvers can be registered even while other globals are being
// initialized.
Registry& Modules() {
  static Registry r;
  return r;
}

HMODULE ToModule(void* handle) { return static_cast<HMODULE>(handle); }

// Returns empty text on failure, and also for the main program, whose link map entry carries no
// name.
std::string FileOfHandle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
  return map->l_name;
}

std::string ProgramFile() {
  char buf[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

// Asks the resolvers in the order they were added; the first non-null handle wins. They run on a
// copy, outside the lock, because a resolver that calls back into this registry would otherwise
// deadlock on the non-recursive mutex.
HMODULE Resolve(LPCWSTR fileName) {
  std::vector<LibraryResolver> resolvers;
  {
    std::lock_guard lock(Modules().mutex);
    resolvers = Modules().resolvers;
  }
  for (const auto& r : resolvers)
    if (HMODULE h = r(fileName)) return h;
  return nullptr;
}

// dlopen with the host's ".dll" name first as given, then as ".so".
void* OpenShared(LPCWSTR fileName, int flags) {
  const std::string native = NativePath(fileName);
  std::vector<std::string> candidates{native};
  const std::size_t dot = native.rfind('.');
  // The ending is compared without regard to case, so "Foo.DLL" is tried as given and then as
  // "Foo.so".
  if (dot != std::string::npos && strcasecmp(native.c_str() + dot, ".dll") == 0)
    candidates.push_back(native.substr(0, dot) + ".so");
  for (const auto& c : candidates)
    if (void* h = dlopen(c.c_str(), flags)) return h;
  return nullptr;
}

}  // namespace

namespace vantor::win {

void AddLibraryResolver(LibraryResolver resolver) {
  std::lock_guard lock(Modules().mutex);
  Modules().resolvers.push_back(std::move(resolver));
}

void SetLibrarySearchPath(std::vector<std::string> folders) {
  std::lock_guard lock(Modules().mutex);
  Modules().searchPath = std::move(folders);
  Modules().searchPathSet = true;
}

std::vector<std::string> LibrarySearchPath() {
  {
    std::lock_guard lock(Modules().mutex);
    // The flag tells a list deliberately set to empty from one never set, which falls back to the
    // program's folder.
    if (Modules().searchPathSet) return Modules().searchPath;
  }
  const std::string program = ProgramFile();
  const std::size_t slash = program.rfind('/');
  return {slash == std::string::npos ? std::string(".") : program.substr(0, slash)};
}

// Records a name only. FreeLibrary then succeeds without doing anything, unless the handle is also
// counted as loaded.
void RegisterModule(HMODULE module, const std::string& nativePath) {
  std::lock_guard lock(Modules().mutex);
  Modules().files[module] = nativePath;
}

HMODULE ModuleFromAddress(const void* address) {
  Dl_info info{};
  if (!address || !dladdr(address, &info) || !info.dli_fname) return nullptr;
  // RTLD_NOLOAD gives a handle only for a library already in memory, so this never loads one.
  void* h = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (!h) return nullptr;
  std::lock_guard lock(Modules().mutex);
  Modules().files[ToModule(h)] = FileOfHandle(h).empty() ? ProgramFile() : FileOfHandle(h);
  // NOLOAD still counts a reference; keep one per handle only.
  if (!Modules().loaded.count(ToModule(h))) Modules().loaded[ToModule(h)] = 1;
  else dlclose(h);
  return ToModule(h);
}

}  // namespace vantor::win

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

HMODULE LoadLibraryA(LPCSTR fileName) {
  return LoadLibraryW(fileName ? AnsiToWide(fileName).c_str() : nullptr);
}

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD) {
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A resolver's handle is returned as it is, with no count added here.
  if (HMODULE h = Resolve(fileName)) return h;
  void* h = OpenShared(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard lock(Modules().mutex);
  HMODULE m = ToModule(h);
  // One count per successful dlopen: after two loads the count is 2, and the second FreeLibrary
  // removes the entry.
  ++Modules().loaded[m];
  Modules().files[m] = FileOfHandle(h);
  return m;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  bool ours;
  {
    std::lock_guard lock(Modules().mutex);
    // Only handles counted as dlopen references may reach dlsym; a resolver's handle may be
    // something else entirely.
    ours = Modules().loaded.count(module) > 0;
  }
  // IS_INTRESOURCE spots an ordinal passed in place of a name pointer; it must be caught before
  // dlsym reads it as text.
  if (!ours || !procName || IS_INTRESOURCE(procName)) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* sym = dlsym(module, procName);
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard lock(Modules().mutex);
  const auto it = Modules().loaded.find(module);
  // Handles without a counted reference have nothing to close, so any non-null one reports
  // success.
  if (it == Modules().loaded.end()) return module ? TRUE : FALSE;
  if (--it->second == 0) Modules().loaded.erase(it);
  dlclose(module);
  return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  if (!moduleName) {
    // The static opens the program once, so repeated calls add no references.
    static void* program = dlopen(nullptr, RTLD_LAZY);
    std::lock_guard lock(Modules().mutex);
    Modules().files[ToModule(program)] = ProgramFile();
    return ToModule(program);
  }
  if (HMODULE h = Resolve(moduleName)) return h;
  void* h = OpenShared(moduleName, RTLD_LAZY | RTLD_NOLOAD);
  if (!h) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard lock(Modules().mutex);
  HMODULE m = ToModule(h);
  Modules().files[m] = FileOfHandle(h);
  // The lookup took a reference. The first is kept and counted; later ones are given back, so
  // repeated queries don't raise the count.
  if (!Modules().loaded.count(m)) Modules().loaded[m] = 1;
  else dlclose(h);
  return m;
}

BOOL GetModuleHandleExW(DWORD flags, LPCWSTR moduleNameOrAddress, HMODULE* module) {
  if (!module) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS)
                ? ModuleFromAddress(moduleNameOrAddress)
                : GetModuleHandleW(moduleNameOrAddress);
  if (!*module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

// Must not be inlined: the return address read below has to lie in the calling module.
__attribute__((noinline)) DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  std::string file;
  if (!module) {
    file = ProgramFile();
  } else {
    std::lock_guard lock(Modules().mutex);
    const auto it = Modules().files.find(module);
    if (it != Modules().files.end()) file = it->second;
  }
  if (file.empty()) {
    Dl_info info{};
    // For a handle with no known file, the module containing the caller is used instead. A name
    // that isn't an absolute path gives way to the program's own file.
    if (dladdr(__builtin_return_address(0), &info) && info.dli_fname) file = info.dli_fname;
    if (file.empty() || file[0] != '/') file = ProgramFile();
  }
  const std::wstring host = HostPath(file);
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // A short buffer gets the truncated name and ERROR_INSUFFICIENT_BUFFER.
  if (host.size() >= size) {
    // With size 4, "C:\app" is cut to "C:\" plus the zero, and 4 is returned.
    std::wmemcpy(fileName, host.c_str(), size - 1);
    fileName[size - 1] = L'\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::wmemcpy(fileName, host.c_str(), host.size() + 1);
  // Clearing the error lets callers tell a full name from a truncated one.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(host.size());
}
