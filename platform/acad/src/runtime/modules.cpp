/*
 * Loads shared libraries as modules and passes them lifecycle messages through their
 * acrxEntryPoint function. A load finds the file, opens it, adds it to one shared registry and
 * then sends the init message, followed by one message per open document; an unload sends the
 * opposite messages and releases the library last. The address of a module's registry entry is its
 * application id, which the lock and MDI functions look up again. Applications of the host share
 * the registry without a library or entry point. The AcRxDynamicLinker methods and acrx functions
 * at the end forward to this code.
 */
#include <dlfcn.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acad/acutads.h"
#include "acad/hostsession.h"
#include "acad/rxdlinkr.h"
#include "internal.h"
#include "text_util.h"
#include "whole_module.h"
#include "win/paths.h"

namespace fs = std::filesystem;

namespace vantor::host::detail {

namespace {

// The address of a Module serves as the appId handed to the module, so entries are held by
// unique_ptr and must not be copied or moved to another address while loaded.
struct Module {
  std::wstring name;  // file name, as acedArxLoaded lists it
  fs::path path;
  void* library = nullptr;  // null for an application of the host itself
  AcRxEntryPointFn entry = nullptr;
  // A library starts locked and must call unlockApplication with its appId before an unforced
  // unload succeeds; entries for host applications are created unlocked.
  bool locked = true;
  bool mdiAware = false;
};

struct Registry {
  std::vector<std::unique_ptr<Module>> modules;  // load order
  std::vector<fs::path> folders;
  // The module whose entry point is running, or null outside send().
  const Module* current = nullptr;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Compares addresses only and never reads through appId, so a stale or foreign pointer simply
// gives null.
Module* byId(void* appId) {
  for (auto& m : registry().modules)
    if (m.get() == appId) return m.get();
  return nullptr;
}

std::wstring stemOf(std::wstring_view name) { return win::PathToWide(win::WideToPath(name).stem()); }

// Folder, extension and case play no part in the match: "Tools.arx" finds a module listed as
// "tools.so". Two modules with the same stem therefore count as one, and the earlier in load order
// is found.
Module* byName(std::wstring_view name) {
  const std::wstring stem = stemOf(name);
  for (auto& m : registry().modules)
    if (equalNoCase(stemOf(m->name), stem)) return m.get();
  return nullptr;
}

// A Windows module name maps to the shared library of the same stem.
fs::path libraryName(const fs::path& name) {
  const std::wstring ext = upper(win::PathToWide(name.extension()));
  // "draw.arx" and plain "draw" both become "draw.so", while "draw.so" or "draw.v2" passes through
  // unchanged because its extension is not listed.
  if (ext.empty() || ext == L".ARX" || ext == L".DBX" || ext == L".DLL" || ext == L".CRX") {
    fs::path p = name;
    return p.replace_extension(".so");
  }
  return name;
}

std::optional<fs::path> existingNoCase(const fs::path& candidate) {
  std::error_code ec;
  // The exact spelling wins; the directory is scanned only when it fails, since Linux file names
  // are case sensitive and Windows callers may not spell them the same way.
  if (fs::is_regular_file(candidate, ec)) return candidate;
  const std::wstring wanted = upper(win::PathToWide(candidate.filename()));
  // A bare file name has an empty parent path, which cannot be iterated, so the current directory
  // stands in for it.
  const fs::path dir = candidate.has_parent_path() ? candidate.parent_path() : fs::path(".");
  // The error_code forms keep an unreadable or absent directory from throwing: the scan just ends
  // and nothing is found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (upper(win::PathToWide(it->path().filename())) == wanted) return it->path();
  return std::nullopt;
}

std::optional<fs::path> resolve(const fs::path& name) {
  const fs::path lib = libraryName(name);
  // A name with a folder is looked up only there, first as given and then with the library
  // extension. A bare name goes through the module folders in their order, and there the library
  // name is tried first.
  if (name.has_parent_path()) {
    if (auto p = existingNoCase(name)) return p;
    return existingNoCase(lib);
  }
  for (const auto& folder : registry().folders) {
    if (auto p = existingNoCase(folder / lib)) return p;
    if (auto p = existingNoCase(folder / name)) return p;
  }
  return std::nullopt;
}

AcRx::AppRetCode send(Module& m, AcRx::AppMsgCode msg) {
  // Host applications have no entry point, so a message to them succeeds without doing anything.
  if (!m.entry) return AcRx::kRetOK;
  auto& r = registry();
  // Calls nest: a LISP function of module A may load B, which makes B current during its init
  // message and A current again afterwards.
  const Module* outer = r.current;
  r.current = &m;
  const AcRx::AppRetCode rc = m.entry(msg, &m);
  r.current = outer;
  return rc;
}

void release(Module* m) {
  // Commands and LISP functions point into the library's code, so they must go before dlclose
  // unmaps it.
  removeCommandsOwnedBy(m);
  removeLispFunctionsOwnedBy(m);
  // Copied now because the erase below destroys the Module, after which m must not be used.
  void* library = m->library;
  auto& mods = registry().modules;
  std::erase_if(mods, [&](const auto& p) { return p.get() == m; });
  if (library) dlclose(library);
}

void fail(bool printit, const std::wstring& message) {
  if (printit) vantor::host::printToCommandLine(L"\n" + message + L"\n");
}

std::wstring widen(const char* s) {
  std::wstring out;
  // Each byte becomes one wide character; the step through unsigned char keeps bytes above 127
  // from turning negative. A null string gives an empty result.
  for (; s && *s; ++s) out += static_cast<wchar_t>(static_cast<unsigned char>(*s));
  return out;
}

bool unload(Module* m, bool force) {
  // With force, neither the lock nor a refusal by the module stops the unload.
  if (m->locked && !force) {
    fail(true, L"Unable to unload " + m->name + L": the application is locked.");
    return false;
  }
  // The reverse of loading: the module leaves the documents first, then the application message
  // gives it the chance to refuse.
  forEachDocumentAsCurrent([&](AcApDocument*) { send(*m, AcRx::kUnloadDwgMsg); });
  if (send(*m, AcRx::kUnloadAppMsg) == AcRx::kRetError && !force) {
    fail(true, L"Unable to unload " + m->name + L": the application refused.");
    return false;
  }
  release(m);
  return true;
}

}  // namespace

const void* currentModule() { return registry().current; }

std::wstring moduleName(const void* module) {
  for (const auto& m : registry().modules)
    if (m.get() == module) return m->name;
  return {};
}

// Host applications stay loadable after an unload, as their files would on
// the host, until the host itself withdraws them.
std::vector<std::wstring>& hostApplications() {
  static std::vector<std::wstring> names;
  return names;
}

void addHostApplicationModule(const std::wstring& name) {
  auto m = std::make_unique<Module>();
  m->name = name;
  // Nothing runs in a host application that could unlock it, so it starts unlocked.
  m->locked = false;
  registry().modules.push_back(std::move(m));
}

bool loadModule(const ACHAR* fileName, bool printit) {
  if (!fileName || !*fileName) return false;
  // Loading a module again is a success that sends no second init message.
  if (byName(fileName)) return true;
  // A host application that was unloaded has no file to find, so its kept name is checked before
  // the disk search and brings the entry back.
  for (const std::wstring& name : hostApplications())
    if (equalNoCase(stemOf(name), stemOf(fileName))) {
      addHostApplicationModule(name);
      return true;
    }
  const auto path = resolve(win::WideToPath(fileName));
  if (!path) {
    fail(printit, L"Unable to load " + std::wstring(fileName) + L": file not found.");
    return false;
  }
  if (const std::wstring missing = missingPartOfModule(*path); !missing.empty()) {
    fail(printit, L"Unable to load " + std::wstring(fileName) + L": " + missing);
    return false;
  }
  // RTLD_NOW resolves function symbols here, so an undefined one fails the load instead of a later
  // call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded after it.
  void* library = dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fail(printit, L"Unable to load " + std::wstring(fileName) + L": " + widen(dlerror()));
    return false;
  }
  auto entry = reinterpret_cast<AcRxEntryPointFn>(dlsym(library, "acrxEntryPoint"));
  if (!entry) {
    dlclose(library);
    fail(printit, L"Unable to load " + std::wstring(fileName) + L": no entry point acrxEntryPoint.");
    return false;
  }
  auto owned = std::make_unique<Module>();
  owned->name = win::PathToWide(path->filename());
  owned->path = *path;
  owned->library = library;
  owned->entry = entry;
  Module* m = owned.get();
  // Registered before the init message, because the module may already pass its appId to
  // unlockApplication or registerAppMDIAware, and byId must find it.
  registry().modules.push_back(std::move(owned));
  if (send(*m, AcRx::kInitAppMsg) == AcRx::kRetError) {
    release(m);
    fail(printit, L"Unable to load " + std::wstring(fileName) + L": initialization failed.");
    return false;
  }
  forEachDocumentAsCurrent([&](AcApDocument*) { send(*m, AcRx::kLoadDwgMsg); });
  return true;
}

bool unloadModule(const ACHAR* fileName) {
  Module* m = fileName ? byName(fileName) : nullptr;
  if (!m) {
    fail(true, L"Unable to unload " + std::wstring(fileName ? fileName : L"") + L": not loaded.");
    return false;
  }
  return unload(m, false);
}

// Sends a message to every loaded module (drawing load and unload).
void broadcast(AcRx::AppMsgCode msg) {
  std::vector<Module*> mods;
  // A handler may load another module, and the push_back could reallocate the vector being walked.
  // The copied pointers survive that; the newcomer is not part of this round.
  for (auto& m : registry().modules) mods.push_back(m.get());
  for (Module* m : mods) send(*m, msg);
}

// The module that receives kInvkSubrMsg for a LISP function it defined.
AcRx::AppRetCode invokeSubr(const void* module) {
  for (auto& m : registry().modules)
    if (m.get() == module) return send(*m, AcRx::kInvkSubrMsg);
  return AcRx::kRetError;
}

}  // namespace vantor::host::detail

namespace vantor::host {

void setModulePath(std::vector<fs::path> folders) { detail::registry().folders = std::move(folders); }
const std::vector<fs::path>& modulePath() { return detail::registry().folders; }

std::vector<std::wstring> loadedModules() {
  std::vector<std::wstring> names;
  for (const auto& m : detail::registry().modules) names.push_back(m->name);
  return names;
}

void registerHostApplication(const std::wstring& name) {
  auto& names = detail::hostApplications();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  // The name is remembered either way, but a loaded module of the same stem prevents a second
  // entry.
  if (detail::byName(name)) return;
  detail::addHostApplicationModule(name);
}

void unregisterHostApplication(std::wstring_view name) {
  std::erase(detail::hostApplications(), std::wstring(name));
  // A library that shares the stem is left loaded; only an entry without a library is withdrawn.
  if (detail::Module* m = detail::byName(name); m && !m->library) detail::release(m);
}

void unloadAllModules() {
  auto& mods = detail::registry().modules;
  while (!mods.empty()) detail::unload(mods.back().get(), true);
}

}  // namespace vantor::host

// The last argument is ignored, so asCmd in acrxLoadModule changes nothing.
bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool printit, bool) {
  return vantor::host::detail::loadModule(fileName, printit);
}
bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool) {
  return vantor::host::detail::unloadModule(fileName);
}
bool AcRxDynamicLinker::unlockApplication(void* appId) const {
  auto* m = vantor::host::detail::byId(appId);
  if (!m) return false;
  m->locked = false;
  return true;
}
bool AcRxDynamicLinker::lockApplication(void* appId) const {
  auto* m = vantor::host::detail::byId(appId);
  if (!m) return false;
  m->locked = true;
  return true;
}
// Looks up by name, unlike the appId methods around it; a module that is not loaded counts as not
// locked.
bool AcRxDynamicLinker::isApplicationLocked(const ACHAR* name) const {
  auto* m = name ? vantor::host::detail::byName(name) : nullptr;
  return m && m->locked;
}
bool AcRxDynamicLinker::registerAppMDIAware(void* appId) const {
  auto* m = vantor::host::detail::byId(appId);
  if (!m) return false;
  m->mdiAware = true;
  return true;
}
bool AcRxDynamicLinker::registerAppNotMDIAware(void* appId) const {
  auto* m = vantor::host::detail::byId(appId);
  if (!m) return false;
  m->mdiAware = false;
  return true;
}
bool AcRxDynamicLinker::isAppMDIAware(void* appId) const {
  auto* m = vantor::host::detail::byId(appId);
  return m && m->mdiAware;
}

AcRxDynamicLinker* acrxDynamicLinkerPtr() {
  static AcRxDynamicLinker linker;
  return &linker;
}

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd) {
  return acrxDynamicLinker->loadModule(moduleName, printit, asCmd);
}
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd) {
  return acrxDynamicLinker->unloadModule(moduleName, asCmd);
}
bool acrxUnlockApplication(void* appId) { return acrxDynamicLinker->unlockApplication(appId); }
bool acrxRegisterAppMDIAware(void* appId) { return acrxDynamicLinker->registerAppMDIAware(appId); }
