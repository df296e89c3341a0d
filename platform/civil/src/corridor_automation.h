// Corridors in the automation: the roadway document's collection, the views
// ObjectIdToObject hands out, and the host command that reads a description.
#pragma once

#include "civil/aecc_interfaces.h"

class AcDbDatabase;

namespace vantor::civil::detail {

IAeccCorridors* newCorridors(AcDbDatabase* db);
void registerCorridorViews();
// CIVCORRIDOR (corridor_commands.cpp).
void registerCorridorCommands();

} // namespace vantor::civil::detail
