#include "alignment_link.h"

namespace vantor::civil::detail {

bool alignmentStationRange(AcDbObjectId, double&, double&)
{
    return false;
}

} // namespace vantor::civil::detail
