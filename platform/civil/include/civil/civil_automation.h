// Automation views of profiles, profile views and feature lines, each handed
// out with one reference. The views hold only object ids: a view stays
// usable while held, and fails cleanly once its object is gone.
#pragma once

#include "civil/aecc_feature_lines.h"
#include "civil/aecc_profiles.h"

#include "acad/dbid.h"

#include <vector>

namespace vantor::civil {

IAeccProfiles* newProfiles(AcDbObjectId alignment);
IAeccProfileViews* newProfileViews(AcDbObjectId alignment);
IAeccProfile* newProfile(AcDbObjectId profile);
IAeccProfileView* newProfileView(AcDbObjectId view);
IAeccFeatureLines* newFeatureLines(AcDbObjectId site);
IAeccFeatureLine* newFeatureLine(AcDbObjectId featureLine);

// The profiles and profile views of an alignment and the feature lines of a
// site, in creation order.
std::vector<AcDbObjectId> profilesOf(AcDbObjectId alignment);
std::vector<AcDbObjectId> profileViewsOf(AcDbObjectId alignment);
std::vector<AcDbObjectId> featureLinesOf(AcDbObjectId site);

} // namespace vantor::civil

namespace vantor::civil {

// Registers the views of profiles, profile views and feature lines for
// ObjectIdToObject; startCivilLayer calls it.
void registerProfileAndFeatureLineViews();

} // namespace vantor::civil

namespace vantor::civil {

// The host's script commands CIVPROFILE and CIVFEATURELINE;
// startCivilLayer and stopCivilLayer call these.
void registerProfileCommands();
void unregisterProfileCommands();

} // namespace vantor::civil
