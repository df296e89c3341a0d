#include "internal.h"

namespace vantor::host::detail {

std::filesystem::path currentDrawingFolder() { return {}; }

}  // namespace vantor::host::detail
