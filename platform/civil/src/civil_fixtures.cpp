/*
 * Puts profiles and feature lines with given names and geometry straight into model space. Each
 * object is filled in before it is appended, and a null id tells the caller that the input was
 * refused.
 */
#include "civil/civil_fixtures.h"

#include "model_space.h"

#include "civil/drawing_settings.h"
#include "civil/feature_line_entity.h"
#include "civil/profile_entities.h"

namespace vantor::civil {

using namespace detail;

AcDbObjectId addProfile(AcDbObjectId alignment, const std::wstring& name, const std::vector<Pvi>& pvis, int type)
{
    if (!alignment.isValid() || alignment.isErased())
        return {};
    auto* profile = new AeccDbProfile();
    profile->setDatabaseDefaults(alignment.database());
    profile->setName(name);
    profile->setStyle(kStandardStyle);
    profile->setAlignmentId(alignment);
    // fits stays false after the first refusal, so no further PVI is tried; a negative result of
    // addPvi counts as a refusal.
    bool fits = profile->setType(type) == Acad::eOk;
    for (const Pvi& pvi : pvis)
        fits = fits && profile->addPvi(pvi) >= 0;
    if (!fits) {
        // The profile is in no drawing yet, so it is freed here.
        delete profile;
        return {};
    }
    AcDbObjectId id;
    appendToModelSpace(alignment.database(), profile, id);
    return id;
}

// The name must be new in the whole drawing, not just in the site.
AcDbObjectId addFeatureLine(AcDbObjectId site, const std::wstring& name, const std::vector<FeatureLinePoint>& points)
{
    if (!site.isValid() || site.isErased())
        return {};
    for (const AcDbObjectId& id : modelSpaceEntitiesOf<AeccDbFeatureLine>(
             site.database(), [&](const AeccDbFeatureLine& f) { return f.name() == name; }))
        if (id.isValid())
            return {};
    auto* line = new AeccDbFeatureLine();
    line->setDatabaseDefaults(site.database());
    line->setName(name);
    line->setStyle(kStandardStyle);
    line->setSiteId(site);
    *line->geometryForWrite() = FeatureLineGeometry(points);
    AcDbObjectId id;
    appendToModelSpace(site.database(), line, id);
    return id;
}

} // namespace vantor::civil
