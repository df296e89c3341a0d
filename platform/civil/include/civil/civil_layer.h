// Starting and stopping the civil layer of the host: the automation objects
// are registered under their ProgIDs and the land user-interface module is
// listed as loaded while the layer runs.
#pragma once

namespace vantor::civil {

void startCivilLayer();
void stopCivilLayer();
bool civilLayerRunning();

// Automation objects alive now (tests check that references balance).
long liveAutomationObjects();

} // namespace vantor::civil
