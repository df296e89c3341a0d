#pragma once
// Plug-in modules: the messages of a module's entry point and the dynamic
// linker that loads and unloads modules.
//
// A module is a shared library exporting
//   extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId);
// Loading sends kInitAppMsg, then kLoadDwgMsg once per open document (each made
// current for the call). kRetError on kInitAppMsg refuses the load: the module
// is released and whatever it registered is removed. Unloading sends
// kUnloadDwgMsg per document, then kUnloadAppMsg; it is refused while the
// module has not unlocked itself (unlockApplication) or when kUnloadAppMsg
// answers kRetError. Commands and LISP functions a module leaves behind are
// removed when it goes, so no handler points into an unloaded library.
// Saving a drawing sends kSaveMsg to every module, the drawing's document
// current, before the file is written: what a module adds then is saved.

#include "acad/adesk.h"

namespace AcRx {

enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

using AcRxEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);

class AcRxDynamicLinker {
 public:
  // fileName: a path, or a name looked up in the module folders (see
  // vantor::host::setModulePath); ".so" is added when missing and a Windows
  // extension (".arx", ".dbx", ".dll") is replaced by it. printit prints a
  // message on failure. Loading a module already loaded succeeds at once.
  bool loadModule(const ACHAR* fileName, bool printit, bool asCmd = false);
  bool unloadModule(const ACHAR* fileName, bool asCmd = false);
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool isApplicationLocked(const ACHAR* name) const;
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
  // True when appId names a loaded module that registered as MDI aware.
  bool isAppMDIAware(void* appId) const;
};

AcRxDynamicLinker* acrxDynamicLinkerPtr();
#define acrxDynamicLinker acrxDynamicLinkerPtr()

bool acrxLoadModule(const ACHAR* moduleName, bool printit, bool asCmd = false);
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
bool acrxUnlockApplication(void* appId);
bool acrxRegisterAppMDIAware(void* appId);
