// Polylines from civil alignments, through the use-counted civil connection.
#include "poly_builder.h"

namespace civ_geolib {

AcDbPolyline* polylineFromAlignment(AcDbEntity*) { return nullptr; }

}  // namespace civ_geolib
