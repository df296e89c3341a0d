#include <acad/rxdlinkr.h>

// The plug-ins call the TR_ functions directly, so loading the library
// registers nothing; it only lets the host unload it and share it between
// documents.
extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxUnlockApplication(appId);
    acrxRegisterAppMDIAware(appId);
  }
  return AcRx::kRetOK;
}
