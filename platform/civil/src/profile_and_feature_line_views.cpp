/*
 * Registers under each database class name a function that makes its automation object; the
 * lambdas only convert the typed result to IDispatch.
 */
#include "civil/civil_automation.h"
#include "civil/object_view.h"

namespace vantor::civil {

void registerProfileAndFeatureLineViews()
{
    registerObjectView(L"AeccDbProfile", [](AcDbObjectId id) -> IDispatch* { return newProfile(id); });
    registerObjectView(L"AeccDbProfileView", [](AcDbObjectId id) -> IDispatch* { return newProfileView(id); });
    registerObjectView(L"AeccDbFeatureLine", [](AcDbObjectId id) -> IDispatch* { return newFeatureLine(id); });
}

} // namespace vantor::civil
