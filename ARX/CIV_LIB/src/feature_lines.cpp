/*
 * Creates feature lines from point lists and reads their points back by site and name. Creation
 * settles everything that can refuse the request first, then draws a temporary polyline, lets the
 * host convert it and erases it again. Reading finds the line and leaves the extraction to
 * kelua_c3d_getflineptsp.
 */
#include "civ_lib.h"
#include "civil_access.h"
#include "com_walk.h"
#include "lookups.h"
#include "style_choice.h"

#include "model_space.h"

#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"

namespace civlib {

using namespace comwalk;

namespace {

// The temporary polyline the host converts: one vertex per point, z the bulge.
AcDbObjectId addTemporaryPolyline(const AcGePoint3dArray& points, const std::wstring& layer)
{
    auto* polyline = new AcDbPolyline;
    for (int i = 0; i < points.length(); ++i)
        polyline->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(points[i].x, points[i].y), points[i].z, -1.0,
                              -1.0);
    polyline->setLayer(layer.c_str());
    AcDbObjectId id;
    // Once appended, the polyline belongs to the database and may only be closed; one that was not
    // appended is still owned here and has to be deleted.
    if (AppendToModelSpace(acdbHostApplicationServices()->workingDatabase(), polyline, id) == Acad::eOk)
        polyline->close();
    else
        delete polyline;
    return id;
}

void erase(AcDbObjectId id)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, id, AcDb::kForWrite) == Acad::eOk) {
        object->erase();
        object->close();
    }
}

}  // namespace

}  // namespace civlib

using namespace civlib;

// Answers 1 when the line was made, -1 when a feature line of that name exists in one of the sites
// walked, and 0 on other failures. In points, z carries the bulge of the segment and not an
// elevation.
extern "C" int kelua_c3d_createFeatureLine(const wchar_t* site, const wchar_t* name, AcGePoint3dArray* points,
                                           const wchar_t* style, const wchar_t* layer, AcDbObjectId* out)
{
    if (!site || !name || !points)
        return 0;
    IAeccDatabase* database = heldDatabase();
    if (!database)
        return 0;
    const std::wstring layerName = argumentOrSetting(layer, database, Setting::FeatureLineLayer, L"0");
    const std::wstring styleName = style ? style : L"Standard";

    CComPtr<IAeccSites> sites;
    if (FAILED(database->get_Sites(&sites)) || !sites)
        return 0;
    CComPtr<IAeccSite> matched;
    bool inUse = false;
    // The walk goes on after the site is matched, because the name is compared with the feature
    // lines of the other sites too.
    ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* s) {
        if (!matched && !MeansNoSite(site) && SameName(TextOf(s, &IAeccSite::get_Name), site))
            matched = s;
        CComPtr<IAeccFeatureLines> featureLines;
        CComPtr<IAeccFeatureLine> same;
        // Attach takes over the reference without adding one, so the smart pointer's release
        // balances it.
        if (SUCCEEDED(featureLinesOf(s, &featureLines)))
            same.Attach(FirstNamed<IAeccFeatureLine>(featureLines.p, name));
        inUse = inUse || same;
        return true;
    });
    // Checked before the site is made, so a refused name leaves no empty site.
    if (inUse)
        return -1;
    if (!matched && (FAILED(sites->Add(CComBSTR(site), &matched)) || !matched))
        return 0;

    const ChosenStyle chosen = chooseStyle(database, Styles::FeatureLine, styleName);
    ensureObjectLayer(layerName);
    const AcDbObjectId polyline = addTemporaryPolyline(*points, layerName);
    if (polyline.isNull())
        return 0;
    CComPtr<IAeccFeatureLines> featureLines;
    CComPtr<IAeccFeatureLine> made;
    VARIANT styleArg = styleVariant(chosen);
    if (SUCCEEDED(featureLinesOf(matched, &featureLines)) && featureLines)
        featureLines->AddFromPolyline(polyline.asOldId(), styleArg, &made);
    VariantClear(&styleArg);
    // Runs whether or not the conversion worked, so a failed call leaves no stray polyline in the
    // drawing.
    erase(polyline);
    if (!made)
        return 0;
    made->put_Name(CComBSTR(name));
    made->put_Layer(CComBSTR(layerName.c_str()));
    if (out) {
        LONG_PTR id = 0;
        made->get_ObjectID(&id);
        out->setFromOldId(id);
    }
    return 1;
}

// When no line is found the function returns before the reader is called, so points and bulges
// keep their former content.
extern "C" int kelua_c3d_getflinepts(const wchar_t* site, const wchar_t* name, AcGePoint3dArray* points,
                                     AcArray<double>* bulges)
{
    IAeccDocument* document = heldDocument();
    CComPtr<IAeccSites> sites;
    if (!document || FAILED(document->get_Sites(&sites)) || !sites)
        return 0;
    CComPtr<IAeccFeatureLine> found;
    ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* s) {
        if (!SameName(TextOf(s, &IAeccSite::get_Name), site))
            return true;
        CComPtr<IAeccFeatureLines> featureLines;
        if (SUCCEEDED(featureLinesOf(s, &featureLines)))
            found.Attach(FirstNamed<IAeccFeatureLine>(featureLines.p, name));
        return false;  // only the first site of that name
    });
    if (!found)
        return 0;
    return kelua_c3d_getflineptsp(found, points, bulges);
}
