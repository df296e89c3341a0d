#pragma once

#include "gi/picture.h"
#include "win/oleauto.h"

namespace vantor::display::detail {

// Calls every registered callback for the drawn object; their texts are
// drawn into draw.
void callCustomDraw(std::int32_t kind, IDispatch* drawnObject, gi::WorldDraw& draw);

} // namespace vantor::display::detail
