// What profiles need of their alignment.
#pragma once

#include "acad/dbid.h"

namespace vantor::civil::detail {

// The stations of an alignment that has geometry; false for one without
// (its profiles then take any station).
bool alignmentStationRange(AcDbObjectId alignment, double& start, double& end);

} // namespace vantor::civil::detail
