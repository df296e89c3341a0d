#pragma once

namespace vantor::civil::detail {

// CIVPOINTS and CIVSAMPLELINES, in the civil layer's command group (removed
// with it by unregisterCivilCommands).
void registerPointCommands();

} // namespace vantor::civil::detail
