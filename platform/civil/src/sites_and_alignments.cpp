/*
 * Serves the sites and alignments of a drawing to COM callers. The views hold a database pointer
 * or object ids rather than drawing data, and open the object anew for a call through read or
 * write, whose lambda result becomes the HRESULT. The two collections list ids through a KeptItems
 * member, and their Item and Add wrap an id in a new view. The factories near the end create these
 * views, for the code above as well as for outside callers.
 */
#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"
#include "point_views.h"
#include "variant_arguments.h"
#include "civil/civil_automation.h"

#include "civil/alignment_polyline.h"
#include "civil/civil_drawing.h"
#include "civil/db_alignment.h"
#include "civil/db_site.h"
#include "civil/object_view.h"

#include "acad/dbdatabase.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

// A style or label set given as a name, as an object of a style collection,
// or not at all.
std::wstring nameOfVariant(const VARIANT& given)
{
    // VariantCopyInd follows by-reference variants, so a script variable and a literal look alike
    // below. It makes a copy of its own, which VariantClear must free at the end.
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VariantCopyInd(&value, &given)))
        return {};
    std::wstring name;
    // Other types, such as numbers or a missing argument, leave the name empty; so does an object
    // that is not a style.
    if (value.vt == VT_BSTR) {
        name = textOf(value.bstrVal);
    } else if ((value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN) && value.punkVal) {
        // IDispatch derives from IUnknown, so punkVal serves both types. Asking for the base
        // interface admits style objects whatever collection they come from. Release gives back
        // the reference that QueryInterface took.
        IAeccStyleBase* style = nullptr;
        if (SUCCEEDED(value.punkVal->QueryInterface(__uuidof(IAeccStyleBase), reinterpret_cast<void**>(&style)))) {
            BSTR text = nullptr;
            if (SUCCEEDED(style->get_Name(&text)))
                name = textOf(text);
            // SysFreeString accepts null, so a failed get_Name needs no branch of its own.
            SysFreeString(text);
            style->Release();
        }
    }
    VariantClear(&value);
    return name;
}

// The database pointer is not owned and may outlive the drawing, so each COM method here asks
// databaseAlive before using it.
class Sites final : public ComObject<IAeccSites> {
public:
    explicit Sites(AcDbDatabase* db) : db_(db) {}
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(sites().size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSite** site) override
    {
        // COM callers may release what they find in the out pointer, so it is cleared before the
        // lookup can fail.
        if (!site)
            return E_POINTER;
        *site = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        // Passing nameOf lets the index be matched by name as well as by position.
        const HRESULT hr = findItem(sites(), index, nameOf<AeccDbSite>, found);
        return FAILED(hr) ? hr : handOut(newSite(found), site);
    }
    HRESULT Add(BSTR name, IAeccSite** site) override
    {
        if (!site)
            return E_POINTER;
        *site = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addSite(db_, textOf(name), id));
        return FAILED(hr) ? hr : handOut(newSite(id), site);
    }

private:
    // kept_ gets the means to list the sites, not a list, and decides itself when sitesOf has to
    // run.
    const std::vector<AcDbObjectId>& sites() { return kept_.of(db_, [&] { return sitesOf(db_); }); }

    AcDbDatabase* db_;
    KeptItems kept_;
};

class Site final : public AcadObjectView<IAeccSite> {
public:
    using AcadObjectView::AcadObjectView;
    HRESULT get_Name(BSTR* name) override
    {
        return read<AeccDbSite>([&](const AeccDbSite& s) { return textOut(s.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        // This first read reports a site that can no longer be opened with the view's own code. It
        // has ended by the time renameSite works on the object.
        const HRESULT hr = read<AeccDbSite>([](const AeccDbSite&) { return S_OK; });
        return FAILED(hr) ? hr : hresultOf(renameSite(objectId(), textOf(name)));
    }
    HRESULT get_Description(BSTR* description) override
    {
        return read<AeccDbSite>([&](const AeccDbSite& s) { return textOut(s.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        const std::wstring text = textOf(description);
        return write<AeccDbSite>([&](AeccDbSite& s) { return hresultOf(s.setDescription(text)); });
    }
    HRESULT get_Alignments(IAeccAlignments** alignments) override
    {
        if (!alignments)
            return E_POINTER;
        *alignments = nullptr;
        // The collection needs the database as well as the site, so it is taken from the open
        // object.
        AcDbDatabase* db = nullptr;
        const HRESULT hr = read<AeccDbSite>([&](const AeccDbSite& s) {
            db = s.database();
            return S_OK;
        });
        return FAILED(hr) ? hr : handOut(newAlignments(db, objectId()), alignments);
    }
    HRESULT get_FeatureLines(IAeccFeatureLines** featureLines) override
    {
        if (!featureLines)
            return E_POINTER;
        *featureLines = nullptr;
        // The empty read only tests that the site still opens, so that no collection is handed out
        // for an erased one. The object getters of Alignment use the same test.
        const HRESULT hr = read<AeccDbSite>([](const AeccDbSite&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(newFeatureLines(objectId()), featureLines);
    }
};

// A null site_ is allowed: it passes usable() and goes as it is to alignmentsOf and into new
// alignments.
class Alignments final : public ComObject<IAeccAlignments> {
public:
    Alignments(AcDbDatabase* db, AcDbObjectId site) : db_(db), site_(site) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        const HRESULT hr = usable();
        return FAILED(hr) ? hr : valueOut(static_cast<long>(alignments().size()), count);
    }
    HRESULT Item(VARIANT index, IAeccAlignment** alignment) override
    {
        if (!alignment)
            return E_POINTER;
        *alignment = nullptr;
        HRESULT hr = usable();
        if (FAILED(hr))
            return hr;
        AcDbObjectId found;
        hr = findItem(alignments(), index, nameOf<AeccDbAlignment>, found);
        return FAILED(hr) ? hr : handOut(newAlignment(found), alignment);
    }
    HRESULT Add(BSTR name, BSTR layer, VARIANT style, VARIANT labelSet, IAeccAlignment** alignment) override
    {
        if (!alignment)
            return E_POINTER;
        *alignment = nullptr;
        HRESULT hr = usable();
        if (FAILED(hr))
            return hr;
        // Style and label set travel as names, empty when not given. The site comes from the
        // collection, so the caller cannot choose another one here.
        NewAlignment spec;
        spec.name = textOf(name);
        spec.layer = textOf(layer);
        spec.style = nameOfVariant(style);
        spec.labelSet = nameOfVariant(labelSet);
        spec.site = site_;
        AcDbObjectId id;
        hr = hresultOf(addAlignment(db_, spec, id));
        return FAILED(hr) ? hr : handOut(newAlignment(id), alignment);
    }

private:
    // The drawing is open and the site (if any) still there.
    HRESULT usable() const
    {
        // isNull tells having no site from having lost it: a null site_ passes, while one that was
        // set and is now invalid or erased fails just as a closed drawing does.
        if (!databaseAlive(db_) || (!site_.isNull() && (!site_.isValid() || site_.isErased())))
            return E_OBJECT_ERASED;
        return S_OK;
    }

    const std::vector<AcDbObjectId>& alignments()
    {
        return kept_.of(db_, [&] { return alignmentsOf(db_, site_); });
    }

    AcDbDatabase* db_;
    AcDbObjectId site_;
    KeptItems kept_;
};

class Alignment final : public AcadEntityView<IAeccAlignment> {
public:
    using AcadEntityView::AcadEntityView;

    HRESULT get_Name(BSTR* name) override { return fieldOut(&AeccDbAlignment::name, name); }
    HRESULT put_Name(BSTR name) override
    {
        // Works in three steps: a read finds the database and whether the name changes, the new
        // name is checked, and a write sets it. S_FALSE from the read means unchanged. It is a
        // success code that FAILED does not catch, hence the comparison with S_OK; the caller then
        // gets S_OK without a write.
        const std::wstring text = textOf(name);
        AcDbDatabase* db = nullptr;
        HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            db = a.database();
            return a.name() == text ? S_FALSE : S_OK;
        });
        if (hr != S_OK)
            return FAILED(hr) ? hr : S_OK;
        // Leaving out this object's id keeps the alignment from clashing with itself, for instance
        // when only the case of its name changes.
        if (text.empty() || alignmentNameInUse(db, text, objectId()))
            return E_INVALIDARG;
        return write<AeccDbAlignment>([&](AeccDbAlignment& a) { return hresultOf(a.setName(text)); });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return fieldOut(&AeccDbAlignment::description, description);
    }
    HRESULT put_Description(BSTR description) override
    {
        return setText(&AeccDbAlignment::setDescription, description);
    }
    HRESULT get_StyleName(BSTR* style) override { return fieldOut(&AeccDbAlignment::styleName, style); }
    HRESULT put_StyleName(BSTR style) override { return setText(&AeccDbAlignment::setStyleName, style); }
    HRESULT get_LabelSetName(BSTR* labelSet) override
    {
        return fieldOut(&AeccDbAlignment::labelSetName, labelSet);
    }
    HRESULT put_LabelSetName(BSTR labelSet) override
    {
        return setText(&AeccDbAlignment::setLabelSetName, labelSet);
    }
    HRESULT get_SiteName(BSTR* site) override
    {
        if (!site)
            return E_POINTER;
        return read<AeccDbAlignment>(
            [&](const AeccDbAlignment& a) { return textOut(nameOf<AeccDbSite>(a.siteId()), site); });
    }
    HRESULT get_StartingStation(double* station) override
    {
        if (!station)
            return E_POINTER;
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) { return valueOut(a.startingStation(), station); });
    }
    HRESULT put_StartingStation(double station) override
    {
        return write<AeccDbAlignment>(
            [&](AeccDbAlignment& a) { return hresultOf(a.setStartingStation(station)); });
    }
    HRESULT get_EndingStation(double* station) override
    {
        if (!station)
            return E_POINTER;
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) { return valueOut(a.endingStation(), station); });
    }
    HRESULT PointLocation(double station, double offset, double, double* easting, double* northing,
                          double* bearing) override
    {
        if (!easting || !northing || !bearing)
            return E_POINTER;
        // The outputs are written only once the location is found, so a station off the alignment
        // leaves the caller's values as they were.
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            StationLocation at;
            if (!a.geometry().pointLocation(station, offset, at))
                return E_INVALIDARG;
            *easting = at.easting;
            *northing = at.northing;
            *bearing = at.bearing;
            return S_OK;
        });
    }
    HRESULT StationOffset(double easting, double northing, double* station, double* offset) override
    {
        if (!station || !offset)
            return E_POINTER;
        // Here the geometry writes straight into the caller's variables, so they are to be used
        // only on success.
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            return a.geometry().stationOffset(easting, northing, *station, *offset) ? S_OK : E_INVALIDARG;
        });
    }
    HRESULT get_Entities(IAeccAlignmentEntities** entities) override
    {
        if (!entities)
            return E_POINTER;
        *entities = nullptr;
        const HRESULT hr = read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(newAlignmentEntities(objectId()), entities);
    }
    HRESULT get_DesignSpeeds(IAeccDesignSpeeds** speeds) override
    {
        if (!speeds)
            return E_POINTER;
        *speeds = nullptr;
        const HRESULT hr = read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(newDesignSpeeds(objectId()), speeds);
    }
    HRESULT GetPolyline(IAcadLWPolyline** polyline) override
    {
        if (!polyline)
            return E_POINTER;
        *polyline = nullptr;
        // Everything needed is gathered in one read, so the alignment is closed again before model
        // space is opened for write.
        std::vector<BulgeVertex> vertices;
        AcDbDatabase* db = nullptr;
        std::wstring layer;
        HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            vertices = polylineForm(a.geometry());
            db = a.database();
            // layer() returns a string that the caller must free, hence the copy.
            ACHAR* name = a.layer();
            layer = name;
            acutDelString(name);
            return vertices.size() >= 2 ? S_OK : E_FAIL; // nothing to follow
        });
        if (FAILED(hr))
            return hr;
        auto* pline = new AcDbPolyline();
        for (const BulgeVertex& v : vertices)
            pline->addVertexAt(pline->numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
        OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
        AcDbObjectId id;
        // The polyline belongs to this method until the append succeeds, so only here may it be
        // deleted; afterwards the database owns it and it is closed.
        if (!space || space->appendAcDbEntity(id, pline) != Acad::eOk) {
            delete pline;
            return E_FAIL;
        }
        // Set after the append, so that the name is looked up among the layers of this drawing.
        pline->setLayer(layer.c_str());
        pline->close();
        return handOut(newLWPolyline(id), polyline);
    }
    HRESULT Update() override
    {
        // Nothing is recomputed; the result tells only whether the alignment still opens.
        return read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
    }
    HRESULT get_Profiles(IAeccProfiles** profiles) override
    {
        if (!profiles)
            return E_POINTER;
        *profiles = nullptr;
        const HRESULT hr = read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(newProfiles(objectId()), profiles);
    }
    HRESULT get_ProfileViews(IAeccProfileViews** views) override
    {
        if (!views)
            return E_POINTER;
        *views = nullptr;
        const HRESULT hr = read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(newProfileViews(objectId()), views);
    }
    HRESULT get_SampleLineGroups(IAeccSampleLineGroups** groups) override
    {
        const HRESULT hr = read<AeccDbAlignment>([](const AeccDbAlignment&) { return S_OK; });
        if (FAILED(hr)) {
            if (groups)
                *groups = nullptr;
            return hr;
        }
        return handOut(newSampleLineGroups(objectId()), groups);
    }

private:
    // Takes the getter as a member pointer, so that the text properties share one null check, open
    // and conversion.
    HRESULT fieldOut(const std::wstring& (AeccDbAlignment::*get)() const, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) { return civil::textOut((a.*get)(), out); });
    }
    // The setter's own status becomes the result, so the rules for a value stay in
    // AeccDbAlignment. put_Name does not come this way, as it must also look at the other
    // alignments.
    HRESULT setText(Acad::ErrorStatus (AeccDbAlignment::*set)(const std::wstring&), BSTR value)
    {
        const std::wstring text = civil::textOf(value);
        return write<AeccDbAlignment>([&](AeccDbAlignment& a) { return hresultOf((a.*set)(text)); });
    }
};

// Wraps newAlignment so that the registered function has IDispatch as its return type; siteView
// does the same for sites.
IDispatch* alignmentView(AcDbObjectId id)
{
    return newAlignment(id);
}

IDispatch* siteView(AcDbObjectId id)
{
    return newSite(id);
}

} // namespace

IAeccSites* newSites(AcDbDatabase* db) { return new Sites(db); }
IAeccSite* newSite(AcDbObjectId site) { return new Site(site); }
IAeccAlignments* newAlignments(AcDbDatabase* db, AcDbObjectId site) { return new Alignments(db, site); }
IAeccAlignment* newAlignment(AcDbObjectId alignment) { return new Alignment(alignment); }

// Ties class names to view factories, so that a view can be made from an object id without naming
// its interface.
void registerCivilViews()
{
    registerObjectView(L"AeccDbAlignment", &alignmentView);
    registerObjectView(L"AeccDbSite", &siteView);
}

} // namespace vantor::civil::detail
