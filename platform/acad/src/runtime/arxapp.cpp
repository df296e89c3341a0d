/*
 * Routes host messages to handlers that fill or clear the host's command and LISP registries from
 * the rows of tables_. Commands follow the application's own load and unload, while LISP functions
 * follow those of each drawing. A LISP call comes back as a number, which picks the row to run.
 */
#include "acad/arxapp.h"

#include "acad/acedads.h"

AcRx::AppRetCode AcRxArxApp::EntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      appId_ = pkt;
      return On_kInitAppMsg(pkt);
    case AcRx::kUnloadAppMsg:
      return On_kUnloadAppMsg(pkt);
    case AcRx::kLoadDwgMsg:
      return On_kLoadDwgMsg(pkt);
    case AcRx::kUnloadDwgMsg:
      return On_kUnloadDwgMsg(pkt);
    case AcRx::kInvkSubrMsg:
      return On_kInvkSubrMsg(pkt);
    case AcRx::kEndMsg:
      return On_kEndMsg(pkt);
    case AcRx::kQuitMsg:
      return On_kQuitMsg(pkt);
    case AcRx::kSaveMsg:
      return On_kSaveMsg(pkt);
    default:
      return AcRx::kRetOK;
  }
}

AcRx::AppRetCode AcRxArxApp::On_kInitAppMsg(void* pkt) {
  acrxDynamicLinker->unlockApplication(pkt);
  acrxDynamicLinker->registerAppMDIAware(pkt);
  if (tables_)
    for (const auto& row : tables_->commands)
      acedRegCmds->addCommand(row.group, row.globalName, row.localName, row.flags, row.handler);
  return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kUnloadAppMsg(void*) {
  if (tables_)
    for (const auto& row : tables_->commands) acedRegCmds->removeCmd(row.group, row.globalName);
  return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kLoadDwgMsg(void*) {
  if (!tables_) return AcRx::kRetOK;
  for (size_t i = 0; i < tables_->lisp.size(); ++i) {
    const auto& row = tables_->lisp[i];
    // The function code is the row's index, so the order of tables_->lisp must not change between
    // this call, the matching acedUndef and the dispatch in On_kInvkSubrMsg: row 2 is defined as
    // code 2 and runs lisp[2].
    acedDefun(row.name, static_cast<int>(i));
    if (row.registerFunction) acedRegFunc(row.handler, static_cast<int>(i));
  }
  return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kUnloadDwgMsg(void*) {
  if (!tables_) return AcRx::kRetOK;
  for (size_t i = 0; i < tables_->lisp.size(); ++i) acedUndef(tables_->lisp[i].name, static_cast<int>(i));
  return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kInvkSubrMsg(void*) {
  const int code = acedGetFunCode();
  // A code outside 0 to size - 1 runs nothing and still answers kRetOK.
  if (tables_ && code >= 0 && static_cast<size_t>(code) < tables_->lisp.size()) tables_->lisp[code].handler();
  return AcRx::kRetOK;
}
