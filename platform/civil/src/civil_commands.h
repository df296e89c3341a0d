#pragma once

namespace vantor::civil::detail {

void registerCivilCommands();
void unregisterCivilCommands();

} // namespace vantor::civil::detail
