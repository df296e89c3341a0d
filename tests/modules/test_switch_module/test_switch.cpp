// Test plug-in in the plain-switch form: commands added by explicit calls, one
// in the group "VTEST_" that it shares with test_app_module, one in its own
// group "VSWITCH", which it removes whole at unload.

#include "acad/aced.h"

namespace {

void hello() { acutPrintf(L"\nHello from the switch module"); }

void sessionPing() {
  acutPrintf(L"\nping: %s", acDocManager->isApplicationContext() ? L"application" : L"document");
}

}  // namespace

extern "C" AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"VTEST_", L"SwitchHello", L"VSwitchHello", ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET,
                              hello);
      acedRegCmds->addCommand(L"VSWITCH", L"SwitchPing", L"VPing", ACRX_CMD_TRANSPARENT | ACRX_CMD_SESSION,
                              sessionPing);
      acutPrintf(L"[switch init]");
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeCmd(L"VTEST_", L"SwitchHello");
      acedRegCmds->removeGroup(L"VSWITCH");
      acutPrintf(L"[switch unload]");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
