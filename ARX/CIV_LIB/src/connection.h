#pragma once
// Internal side of the use-counted connection.

namespace civlib {

// 1 when a land user-interface module is listed as loaded (refreshes the flag).
int IsLandUiModuleLoaded();
// The application frame's load and unload: the state starts zeroed; unload
// gives back one use and then forgets the rest.
void ResetConnectionOnLoad();
void CloseConnectionOnUnload();

}  // namespace civlib
