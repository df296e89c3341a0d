#pragma once
// Collections and settings of the civil objects that the library walks.

#include "civil/aecc_feature_lines.h"
#include "civil/aecc_interfaces.h"
#include "civil/aecc_profiles.h"
#include "civil/aecc_styles.h"

#include "acad/dbid.h"

#include <string>

namespace civlib {

enum class Styles { Alignment, AlignmentLabelSet, FeatureLine, Profile, ProfileView, ProfileViewBandSet };
enum class Setting {
    AlignmentLayer,
    FeatureLineLayer,
    ProfileLayer,
    ProfileViewLayer,
    AlignmentStyle,
    AlignmentLabelSet,
    ProfileStyle,
    ProfileViewStyle,
    ProfileViewBandSet,
};

HRESULT stylesOf(IAeccDatabase* database, Styles kind, IAeccStyles** styles);
// The drawing's setting; empty when not set.
std::wstring settingOf(IAeccDatabase* database, Setting key);

HRESULT profilesOf(IAeccAlignment* alignment, IAeccProfiles** profiles);
HRESULT profileViewsOf(IAeccAlignment* alignment, IAeccProfileViews** views);
HRESULT featureLinesOf(IAeccSite* site, IAeccFeatureLines** featureLines);

// Object ids of civil entities (null id when the host gives none).
AcDbObjectId objectIdOf(IAeccAlignment* alignment);
AcDbObjectId objectIdOf(IAeccProfile* profile);

}  // namespace civlib
