/*
 * Reads the first and last station of an alignment for code that holds only its id. If the
 * alignment cannot be opened or has no elements, neither output is written.
 */
#include "alignment_link.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

namespace vantor::civil::detail {

bool alignmentStationRange(AcDbObjectId alignment, double& start, double& end)
{
    OpenedObject<AeccDbAlignment> a(alignment, AcDb::kForRead);
    if (!a)
        return false;
    const AlignmentGeometry& geometry = a->geometry();
    if (geometry.elements().empty())
        return false;
    start = geometry.startingStation();
    end = geometry.endingStation();
    return true;
}

} // namespace vantor::civil::detail
