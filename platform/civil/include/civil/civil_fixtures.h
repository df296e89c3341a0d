// Quick builders of civil entities for tests, benchmarks and host commands.
// They file the entities as the automation's Add would, without COM.
#pragma once

#include "civil/feature_line_geometry.h"
#include "civil/profile_geometry.h"

#include "acad/dbid.h"

#include <string>
#include <vector>

namespace vantor::civil {

// A profile of the alignment with these PVIs (type 2 layout, style
// "Standard"). Null when a PVI does not fit or the alignment is not resident.
AcDbObjectId addProfile(AcDbObjectId alignment, const std::wstring& name, const std::vector<Pvi>& pvis,
                        int type = 2);

// A feature line of the site through these points (x, y, elevation, bulge).
// Null when the site is not resident or the name is in use.
AcDbObjectId addFeatureLine(AcDbObjectId site, const std::wstring& name,
                            const std::vector<FeatureLinePoint>& points);

} // namespace vantor::civil
