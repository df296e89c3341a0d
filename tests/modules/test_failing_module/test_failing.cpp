// Test plug-in that refuses to load after registering a command: the host must
// take the command away again.

#include "acad/aced.h"

namespace {
void never() {}
}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxDynamicLinker->unlockApplication(appId);
    acedRegCmds->addCommand(L"VFAIL", L"FailCmd", L"FailCmd", ACRX_CMD_MODAL, never);
    return AcRx::kRetError;
  }
  return AcRx::kRetOK;
}
