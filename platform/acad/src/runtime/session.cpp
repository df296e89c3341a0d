/*
 * Returns the host to an empty session: modules unload before documents close, then input,
 * recorded output and undo are emptied.
 */
#include "acad/hostsession.h"
#include "internal.h"

namespace vantor::host {

void resetSession() {
  unloadAllModules();
  closeAllDocuments();
  setInput({});
  clearInputErrors();
  clearTranscript();
  clearAlerts();
  clearProgressEvents();
  clearDisplayEvents();
  clearUndo();
  detail::clearPickfirst();
}

}  // namespace vantor::host
