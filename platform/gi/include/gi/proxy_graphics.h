// A picture in the binary form the host stores as the proxy graphics of a
// custom entity (DXF groups 92 and 310 of its AcDbEntity data), so that
// programs without the entity's class still see what it shows.
#pragma once

#include "gi/picture.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vantor::gi {

// layerIndex: the position of a layer in the drawing's layer table (as the
// file lists it), or -1 for a layer it does not hold.
std::vector<std::uint8_t> proxyGraphics(const Picture& picture,
                                        const std::function<int(const std::wstring& layer)>& layerIndex);

} // namespace vantor::gi
