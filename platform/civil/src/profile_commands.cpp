// Script commands of the host that build profiles and feature lines quickly
// (samples and scripted tests).
#include "civil_commands.h"

#include "civil/civil_automation.h"
#include "civil/civil_drawing.h"
#include "civil/civil_fixtures.h"
#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include "acad/acdocman.h"
#include "acad/acedads.h"
#include "acad/acutads.h"
#include "acad/dbpolyline.h"
#include "acad/edcommand.h"

#include <string>
#include <vector>

namespace vantor::civil {

namespace {

constexpr const wchar_t* kCommandGroup = L"VANTOR_CIVIL_PROFILES";

AcDbDatabase* currentDatabase()
{
    AcApDocument* document = acDocManager->curDocument();
    return document ? document->database() : nullptr;
}

// The picked entity's id, when it is of class T.
template <class T>
bool pick(const wchar_t* prompt, AcDbObjectId& id)
{
    ads_name name;
    ads_point at;
    if (acedEntSel(prompt, name, at) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
        return false;
    OpenedObject<T> object(id, AcDb::kForRead);
    return static_cast<bool>(object);
}

// CIVPROFILE: alignment, name, then PVIs "station,elevation" or
// "station,elevation,length of a parabola" until Enter.
void profileCommand()
{
    AcDbObjectId alignment;
    if (!pick<AeccDbAlignment>(L"\nSelect alignment: ", alignment)) {
        acutPrintf(L"\nNo alignment selected.");
        return;
    }
    std::wstring name;
    if (!detail::askText(L"\nProfile name: ", name))
        return;
    std::vector<Pvi> pvis;
    for (;;) {
        ads_point p;
        const int result = acedGetPoint(nullptr, L"\nPVI (station,elevation[,parabola length]) or Enter: ", p);
        if (result == RTNONE)
            break;
        if (result != RTNORM)
            return;
        pvis.push_back({p[0], p[1], p[2] > 0 ? VerticalCurveKind::Parabolic : VerticalCurveKind::None,
                        p[2] > 0 ? p[2] : 0.0});
    }
    if (addProfile(alignment, name, pvis).isNull())
        acutPrintf(L"\nThe PVIs do not fit: no profile made.");
    else
        acutPrintf(L"\nProfile %ls with %d PVIs.", name.c_str(), static_cast<int>(pvis.size()));
}

// CIVFEATURELINE: site name (made when missing), polyline, name.
void featureLineCommand()
{
    AcDbDatabase* db = currentDatabase();
    std::wstring siteName, name;
    if (!db || !detail::askText(L"\nSite name: ", siteName))
        return;
    const AcDbObjectId site = detail::siteNamed(db, siteName);
    if (site.isNull()) {
        acutPrintf(L"\nNo site %ls.", siteName.c_str());
        return;
    }
    AcDbObjectId polylineId;
    if (!pick<AcDbPolyline>(L"\nSelect polyline: ", polylineId)) {
        acutPrintf(L"\nNo polyline selected.");
        return;
    }
    if (!detail::askText(L"\nFeature line name: ", name))
        return;
    std::vector<FeatureLinePoint> points;
    {
        OpenedObject<AcDbPolyline> polyline(polylineId, AcDb::kForRead);
        for (unsigned i = 0; i < polyline->numVerts(); ++i) {
            AcGePoint2d p;
            double bulge = 0;
            polyline->getPointAt(i, p);
            polyline->getBulgeAt(i, bulge);
            points.push_back({p.x, p.y, polyline->elevation(), bulge});
        }
    }
    if (addFeatureLine(site, name, points).isNull())
        acutPrintf(L"\nThe name %ls is in use: no feature line made.", name.c_str());
    else
        acutPrintf(L"\nFeature line %ls with %d points.", name.c_str(), static_cast<int>(points.size()));
}

} // namespace

void registerProfileCommands()
{
    detail::addCommand(kCommandGroup, L"CIVPROFILE", &profileCommand);
    detail::addCommand(kCommandGroup, L"CIVFEATURELINE", &featureLineCommand);
}

void unregisterProfileCommands()
{
    acedRegCmds->removeGroup(kCommandGroup);
}

} // namespace vantor::civil
