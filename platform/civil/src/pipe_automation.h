// Pipe networks in the automation: what the document answers for them, and
// the views ObjectIdToObject hands out.
#pragma once

#include "civil/aecc_interfaces.h"
#include "civil/pipe_networks_drawing.h"

class AcDbDatabase;

namespace vantor::civil::detail {

HRESULT drawingFolder(AcDbDatabase* db, BSTR* folder);
IAeccSettingsRoot* newSettingsRoot(AcDbDatabase* db);
IAeccPartStyles* newPartStyles(AcDbDatabase* db, PartStyleKind kind);
IAeccPipeNetworks* newPipeNetworks(AcDbDatabase* db);
IAeccPipeLabelStyleRoot* newLabelStyleRoot(AcDbDatabase* db);
void registerPipeViews();

} // namespace vantor::civil::detail
