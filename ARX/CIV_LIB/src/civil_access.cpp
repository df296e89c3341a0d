/*
 * Gives the rest of the library one null-tolerant way to reach the civil objects' collections,
 * settings texts and object ids. The collection getters set their output to null first and pass on
 * the host's HRESULT, while settingOf and the id functions turn failure into an empty value.
 */
#include "civil_access.h"

#include "com_walk.h"

namespace civlib {

using namespace comwalk;

namespace {

// Shared by both overloads below. The host hands out an old-style integer id, which setFromOldId
// converts; if the object is null or the call fails, the id keeps its default null value.
template <class Object>
AcDbObjectId idOf(Object* object)
{
    AcDbObjectId id;
    LONG_PTR old = 0;
    if (object && SUCCEEDED(object->get_ObjectID(&old)))
        id.setFromOldId(old);
    return id;
}

}  // namespace

AcDbObjectId objectIdOf(IAeccAlignment* alignment) { return idOf(alignment); }
AcDbObjectId objectIdOf(IAeccProfile* profile) { return idOf(profile); }

// On success the caller owns the returned reference and must release it. The switch has no
// default, so a value outside the enumeration falls through to E_INVALIDARG; a new Styles member
// needs its own case.
HRESULT stylesOf(IAeccDatabase* database, Styles kind, IAeccStyles** styles)
{
    *styles = nullptr;
    if (!database)
        return E_POINTER;
    switch (kind) {
    case Styles::Alignment: return database->get_AlignmentStyles(styles);
    case Styles::AlignmentLabelSet: return database->get_AlignmentLabelStyleSets(styles);
    case Styles::FeatureLine: return database->get_FeatureLineStyles(styles);
    case Styles::Profile: return database->get_ProfileStyles(styles);
    case Styles::ProfileView: return database->get_ProfileViewStyles(styles);
    case Styles::ProfileViewBandSet: return database->get_ProfileViewBandSetStyles(styles);
    }
    return E_INVALIDARG;
}

// A null database or unreadable settings also give an empty text, so callers cannot tell those
// from a setting that is not set.
std::wstring settingOf(IAeccDatabase* database, Setting key)
{
    CComPtr<IAeccDrawingSettings> settings;
    if (!database || FAILED(database->get_Settings(&settings)) || !settings)
        return {};
    // Borrowed: the smart pointer above keeps the object alive until the text has been read.
    IAeccDrawingSettings* s = settings;
    switch (key) {
    case Setting::AlignmentLayer: return TextOf(s, &IAeccDrawingSettings::get_AlignmentLayer);
    case Setting::FeatureLineLayer: return TextOf(s, &IAeccDrawingSettings::get_FeatureLineLayer);
    case Setting::ProfileLayer: return TextOf(s, &IAeccDrawingSettings::get_ProfileLayer);
    case Setting::ProfileViewLayer: return TextOf(s, &IAeccDrawingSettings::get_ProfileViewLayer);
    case Setting::AlignmentStyle: return TextOf(s, &IAeccDrawingSettings::get_AlignmentStyle);
    case Setting::AlignmentLabelSet: return TextOf(s, &IAeccDrawingSettings::get_AlignmentLabelSet);
    case Setting::ProfileStyle: return TextOf(s, &IAeccDrawingSettings::get_ProfileStyle);
    case Setting::ProfileViewStyle: return TextOf(s, &IAeccDrawingSettings::get_ProfileViewStyle);
    case Setting::ProfileViewBandSet: return TextOf(s, &IAeccDrawingSettings::get_ProfileViewBandSet);
    }
    return {};
}

HRESULT profilesOf(IAeccAlignment* alignment, IAeccProfiles** profiles)
{
    *profiles = nullptr;
    return alignment ? alignment->get_Profiles(profiles) : E_POINTER;
}

HRESULT profileViewsOf(IAeccAlignment* alignment, IAeccProfileViews** views)
{
    *views = nullptr;
    return alignment ? alignment->get_ProfileViews(views) : E_POINTER;
}

HRESULT featureLinesOf(IAeccSite* site, IAeccFeatureLines** featureLines)
{
    *featureLines = nullptr;
    return site ? site->get_FeatureLines(featureLines) : E_POINTER;
}

}  // namespace civlib
