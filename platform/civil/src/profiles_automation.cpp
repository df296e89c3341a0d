/*
 * Gives automation clients COM objects for the profiles and profile views of an alignment. The
 * objects hold object ids rather than open entities, and open the entity when a call needs it.
 * Profiles and ProfileViews list the entities and create new ones in model space; Profile leads on
 * to its PVIs and their curves, and ProfileView to one entry per profile of its alignment. A PVI
 * is addressed by profile id and station, which is turned into an index afresh within each call.
 */
#include "alignment_link.h"
#include "automation_helpers.h"
#include "model_space.h"

#include "civil/civil_automation.h"
#include "civil/profile_entities.h"
#include "civil/styles_automation.h"

#include "acad/dbdatabase.h"

#include <cmath>

namespace vantor::civil {

using namespace detail;

namespace {

// Equal to the tolerance by which the geometry tells stations apart.
constexpr double kStationTolerance = 1e-9;

// Searches by station and gives -1 when no PVI lies within the tolerance. The index must not be
// kept after the profile is closed, since adding a PVI shifts those behind it.
int pviIndexAt(const ProfileGeometry& geometry, double station)
{
    const auto& pvis = geometry.pvis();
    for (size_t i = 0; i < pvis.size(); ++i)
        if (std::fabs(pvis[i].station - station) < kStationTolerance)
            return static_cast<int>(i);
    return -1;
}

// Reads the PVI at a station of a profile; E_FAIL when the PVI is gone.
template <class F>
HRESULT withPvi(AcDbObjectId profile, double station, F&& f)
{
    // The geometry belongs to the object that p holds open, so f must copy out what it needs and
    // not keep the reference.
    OpenedObject<AeccDbProfile> p(profile, AcDb::kForRead);
    if (!p)
        return hresultOfOpen(p.status());
    const int i = pviIndexAt(p->geometry(), station);
    return i < 0 ? E_FAIL : f(p->geometry(), i);
}

// The vertical curve at a PVI, of the kind the PVI had when it was asked.
template <class Interface>
class Curve final : public ComObject<Interface, IAeccProfileCurve> {
public:
    // The type is fixed here, while radius and length are worked out from the profile on each call
    // and so follow later changes of the grades.
    Curve(AcDbObjectId profile, double station, long type) : profile_(profile), station_(station), type_(type) {}
    HRESULT get_Type(long* type) override
    {
        if (!type)
            return E_POINTER;
        *type = type_;
        return S_OK;
    }
    // Not marked override, so the template also compiles for an interface that does not declare
    // this method.
    HRESULT get_Radius(double* radius)
    {
        return withPvi(profile_, station_, [&](const ProfileGeometry& g, int i) {
            return valueOut(g.curveRadius(i), radius);
        });
    }
    // Horizontal distance between the curve's ends, not the arc length: radius 100 between grades
    // -1 and 1 gives 141.42. At the first or last PVI, where no curve applies, it is 0.
    HRESULT get_Length(double* length)
    {
        return withPvi(profile_, station_, [&](const ProfileGeometry& g, int i) {
            double begin = 0, end = 0;
            g.curveExtent(i, begin, end);
            return valueOut(end - begin, length);
        });
    }

private:
    AcDbObjectId profile_;
    double station_;
    long type_;
};

// Stands for a PVI without a curve, so that callers get an object whose type they can test rather
// than a null pointer.
class NoCurve final : public ComObject<IAeccProfileCurve> {
public:
    HRESULT get_Type(long* type) override
    {
        if (!type)
            return E_POINTER;
        *type = static_cast<long>(VerticalCurveKind::None);
        return S_OK;
    }
};

// The result is cleared before the profile is opened, so a failure leaves null in it. The numbers
// 2 and 3 are what get_Type will report for the object.
HRESULT newCurve(AcDbObjectId profile, double station, IAeccProfileCurve** curve)
{
    if (!curve)
        return E_POINTER;
    *curve = nullptr;
    return withPvi(profile, station, [&](const ProfileGeometry& g, int i) -> HRESULT {
        switch (g.pvis()[i].curve) {
        case VerticalCurveKind::Circular:
            *curve = new Curve<IAeccProfileCurveCircular>(profile, station, 2);
            break;
        case VerticalCurveKind::Parabolic:
            *curve = new Curve<IAeccProfileCurveParabolic>(profile, station, 3);
            break;
        case VerticalCurveKind::None:
            *curve = new NoCurve();
            break;
        }
        return S_OK;
    });
}

// A PVI is known by its station, which stays while PVIs are added around it.
class ProfilePvi final : public ComObject<IAeccProfilePVI> {
public:
    ProfilePvi(AcDbObjectId profile, double station) : profile_(profile), station_(station) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // Lets a caller ask the PVI itself for its curve. Each query builds a new curve object for
        // the kind the PVI has now, and a failure, such as a PVI that is gone, is reported as
        // E_NOINTERFACE.
        if (object && iid == __uuidof(IAeccProfileCurve)) {
            *object = nullptr;
            IAeccProfileCurve* curve = nullptr;
            const HRESULT hr = newCurve(profile_, station_, &curve);
            if (FAILED(hr))
                return E_NOINTERFACE;
            *object = curve;
            return S_OK;
        }
        return ComObject<IAeccProfilePVI>::QueryInterface(iid, object);
    }
    HRESULT get_Station(double* station) override
    {
        // Read from the profile although station_ is at hand, so that the call fails once the PVI
        // is gone.
        return withPvi(profile_, station_, [&](const ProfileGeometry& g, int i) {
            return valueOut(g.pvis()[i].station, station);
        });
    }
    HRESULT get_Elevation(double* elevation) override
    {
        return withPvi(profile_, station_, [&](const ProfileGeometry& g, int i) {
            return valueOut(g.pvis()[i].elevation, elevation);
        });
    }
    HRESULT get_VerticalCurve(IAeccProfileCurve** curve) override { return newCurve(profile_, station_, curve); }

private:
    AcDbObjectId profile_;
    double station_;
};

class ProfilePvis final : public ObjectView<IAeccProfilePVIs> {
public:
    using ObjectView::ObjectView;

    HRESULT get_Count(long* count) override
    {
        return read<AeccDbProfile>([&](const AeccDbProfile& p) { return countOut(p.geometry().pvis().size(), count); });
    }
    HRESULT Item(VARIANT index, IAeccProfilePVI** pvi) override
    {
        if (!pvi)
            return E_POINTER;
        *pvi = nullptr;
        if (index.vt == VT_BSTR) // PVIs have no names
            return E_INVALIDARG;
        return read<AeccDbProfile>([&](const AeccDbProfile& p) -> HRESULT {
            const auto& pvis = p.geometry().pvis();
            // The name callback merely fills the parameter, as text indexes were refused above.
            // The PVI is handed out by station, so it stays right when others are inserted before
            // it.
            const int i = itemPosition(index, pvis.size(), [](size_t) { return std::wstring(); });
            return i < 0 ? E_INVALIDARG : handOut(new ProfilePvi(objectId(), pvis[i].station), pvi);
        });
    }
    // Checks the arguments first, then the alignment's range of stations, and last lets the
    // profile decide whether the PVI can go in. p2 has no effect, and p1 has none for curve type
    // 1.
    HRESULT Add(double station, double elevation, long curveType, double p1, double p2,
                IAeccProfilePVI** pvi) override
    {
        if (!pvi)
            return E_POINTER;
        *pvi = nullptr;
        Pvi added;
        if (!pviFromAddArguments(station, elevation, curveType, p1, p2, added))
            return E_INVALIDARG;
        AcDbObjectId alignment;
        // The alignment id is copied out in a read of its own, so that this read is over when
        // write opens the profile below.
        HRESULT hr = read<AeccDbProfile>([&](const AeccDbProfile& p) {
            alignment = p.alignmentId();
            return S_OK;
        });
        if (FAILED(hr))
            return hr;
        double start = 0, end = 0;
        // Tested only when the alignment yields a range. For one from 0 to 500, station 500.5 is
        // refused, while 500 plus a rounding error passes.
        if (alignmentStationRange(alignment, start, end) &&
            (station < start - kStationTolerance || station > end + kStationTolerance))
            return E_INVALIDARG;
        return write<AeccDbProfile>([&](AeccDbProfile& p) -> HRESULT {
            return p.addPvi(added) < 0 ? E_INVALIDARG : handOut(new ProfilePvi(objectId(), station), pvi);
        });
    }
};

// The name (never empty) and description that profiles and profile views
// share.
template <class Interface, class T>
class NamedEntityView : public EntityViewOf<Interface, T> {
public:
    using EntityViewOf<Interface, T>::EntityViewOf;

    // this-> is needed because read comes from a base class that depends on the template
    // parameters.
    HRESULT get_Name(BSTR* name) override
    {
        return this->read([&](const T& o) { return textOut(o.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        const std::wstring text = textOf(name);
        // Refused before the entity is opened for write. put_Description has no such test, so
        // empty text is passed on there.
        if (text.empty())
            return E_INVALIDARG;
        return this->write([&](T& o) { return resultOf(o.setName(text)); });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return this->read([&](const T& o) { return textOut(o.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        return this->write([&](T& o) { return resultOf(o.setDescription(textOf(description))); });
    }
};

class Profile final : public NamedEntityView<IAeccProfile, AeccDbProfile> {
public:
    using NamedEntityView::NamedEntityView;

    HRESULT get_Type(long* type) override
    {
        return read([&](const AeccDbProfile& p) -> HRESULT {
            if (!type)
                return E_POINTER;
            *type = p.type();
            return S_OK;
        });
    }
    HRESULT get_Style(BSTR* style) override
    {
        return read([&](const AeccDbProfile& p) { return textOut(p.style(), style); });
    }
    HRESULT get_PVIs(IAeccProfilePVIs** pvis) override
    {
        if (!pvis)
            return E_POINTER;
        *pvis = nullptr;
        // The empty read only proves that the profile can still be opened, so that a dead one is
        // reported here and not at the first use of the collection.
        const HRESULT hr = read([](const AeccDbProfile&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new ProfilePvis(objectId()), pvis);
    }
    HRESULT get_StartingStation(double* station) override
    {
        return read([&](const AeccDbProfile& p) { return valueOut(p.geometry().startStation(), station); });
    }
    HRESULT get_EndingStation(double* station) override
    {
        return read([&](const AeccDbProfile& p) { return valueOut(p.geometry().endStation(), station); });
    }
    HRESULT ElevationAt(double station, double* elevation) override
    {
        return read([&](const AeccDbProfile& p) -> HRESULT {
            // elevationAt fails outside the profile's stations or with fewer than two PVIs; both
            // come back as E_INVALIDARG, with *elevation not written.
            double z = 0;
            return p.geometry().elevationAt(station, z) ? valueOut(z, elevation) : E_INVALIDARG;
        });
    }
    // The grade is rise over run, so 0.02 is two percent; on a vertical curve it is the slope of
    // the tangent at that station.
    HRESULT GradeAt(double station, double* grade) override
    {
        return read([&](const AeccDbProfile& p) -> HRESULT {
            double g = 0;
            return p.geometry().gradeAt(station, g) ? valueOut(g, grade) : E_INVALIDARG;
        });
    }
};

// A new entity takes the drawing's object layer for its kind when that layer exists.
void applyObjectLayer(AcDbEntity& entity, AcDbDatabase* database, DrawingSetting setting)
{
    // The defaults come first because they set a layer too, which the one from the settings then
    // replaces. The result of setLayer is not looked at, so a name it refuses leaves the default
    // layer in place.
    entity.setDatabaseDefaults(database);
    const std::wstring layer = drawingSetting(database, setting);
    if (!layer.empty())
        entity.setLayer(layer.c_str());
}

// Collection of one alignment's profiles. It owns no entities: the ids are gathered by profilesOf,
// and Add puts a new profile in model space that points to the alignment by id.
class Profiles final : public ComObject<IAeccProfiles> {
public:
    explicit Profiles(AcDbObjectId alignment) : alignment_(alignment) {}

    HRESULT get_Count(long* count) override { return ownedCount(alignment_, profiles(), count); }
    HRESULT Item(VARIANT index, IAeccProfile** profile) override
    {
        return ownedItem<AeccDbProfile>(alignment_, profiles(), index, newProfile, profile);
    }
    HRESULT Add(BSTR name, long type, VARIANT style, IAeccProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        // Tested first, as the alignment's id is used next to reach the database.
        if (const HRESULT hr = ownerAlive(alignment_); FAILED(hr))
            return hr;
        AcDbDatabase* database = alignment_.database();
        const std::wstring text = textOf(name);
        if (text.empty())
            return E_INVALIDARG;
        std::wstring styleName;
        // Resolved before the entity is created, so a style that cannot be used leaves nothing to
        // delete.
        HRESULT hr = styleFromVariant(database, StyleKind::ProfileStyle, style, styleName);
        if (FAILED(hr))
            return hr;
        auto* entity = new AeccDbProfile();
        applyObjectLayer(*entity, database, DrawingSetting::ProfileLayer);
        entity->setName(text);
        entity->setStyle(styleName);
        entity->setAlignmentId(alignment_);
        // The entity itself judges the type. It is not in the database yet, so a refused one has
        // to be deleted here.
        if (entity->setType(type) != Acad::eOk) {
            delete entity;
            return E_INVALIDARG;
        }
        AcDbObjectId id;
        hr = resultOf(appendToModelSpace(database, entity, id));
        return FAILED(hr) ? hr : handOut(newProfile(id), profile);
    }

private:
    // The alignment's profiles as they are now, kept while nothing changed.
    OwnedList profiles()
    {
        // The closure captures this and returns a reference into kept_, so neither the closure nor
        // the reference may outlive the collection. profilesOf goes through model space, which is
        // why its result is kept.
        return [this](AcDbObjectId alignment) -> const std::vector<AcDbObjectId>& {
            return kept_.of(alignment.database(), [&] { return profilesOf(alignment); });
        };
    }

    AcDbObjectId alignment_;
    KeptItems kept_;
};

// One profile as seen by one view. Whether it is drawn is stored in the view and not in the
// profile, so the same profile can be on in one view and off in another.
class ViewEntry final : public ComObject<IAeccProfileViewProfile> {
public:
    ViewEntry(AcDbObjectId view, AcDbObjectId profile) : view_(view), profile_(profile) {}

    HRESULT get_Profile(IAeccProfile** profile) override
    {
        if (!profile)
            return E_POINTER;
        *profile = nullptr;
        // Checked first so that an erased profile gives an error here rather than an object that
        // fails later.
        const HRESULT hr = ownerAlive(profile_);
        return FAILED(hr) ? hr : handOut(newProfile(profile_), profile);
    }
    HRESULT get_Name(BSTR* name) override
    {
        OpenedObject<AeccDbProfile> p(profile_, AcDb::kForRead);
        return p ? textOut(p->name(), name) : hresultOfOpen(p.status());
    }
    HRESULT get_Draw(VARIANT_BOOL* draw) override
    {
        if (!draw)
            return E_POINTER;
        OpenedObject<AeccDbProfileView> v(view_, AcDb::kForRead);
        if (!v)
            return hresultOfOpen(v.status());
        *draw = v->draws(profile_) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT put_Draw(VARIANT_BOOL draw) override
    {
        // Every value but VARIANT_FALSE counts as true: VARIANT_TRUE is -1, and a plain 1 is taken
        // as well.
        const bool wanted = draw != VARIANT_FALSE;
        {
            // The inner scope ends the read before the open for write below, because an object
            // still open for read cannot be opened again for write.
            OpenedObject<AeccDbProfileView> v(view_, AcDb::kForRead);
            if (!v)
                return hresultOfOpen(v.status());
            if (v->draws(profile_) == wanted)
                return S_OK; // nothing changes, nobody is told
        }
        OpenedObject<AeccDbProfileView> v(view_, AcDb::kForWrite);
        return v ? resultOf(v->setDraws(profile_, wanted)) : hresultOfOpen(v.status());
    }

private:
    AcDbObjectId view_;
    AcDbObjectId profile_;
};

// Lists the profiles of the view's alignment whether drawn or not, so that a client can also
// reach, and switch on, one that the view does not show.
class ViewEntries final : public ComObject<IAeccProfileViewProfiles> {
public:
    explicit ViewEntries(AcDbObjectId view) : view_(view) {}

    HRESULT get_Count(long* count) override { return countOut(profiles().size(), count); }
    HRESULT Item(VARIANT index, IAeccProfileViewProfile** entry) override
    {
        if (!entry)
            return E_POINTER;
        *entry = nullptr;
        AcDbObjectId found;
        const HRESULT hr = findItem(profiles(), index, nameAsIs<AeccDbProfile>, found);
        return FAILED(hr) ? hr : handOut(new ViewEntry(view_, found), entry);
    }

private:
    const std::vector<AcDbObjectId>& profiles()
    {
        return kept_.of(view_.database(), [&] {
            OpenedObject<AeccDbProfileView> v(view_, AcDb::kForRead);
            // A view that cannot be opened, or one without an alignment, yields an empty list, so
            // get_Count reports 0 instead of an error.
            return v && !v->alignmentId().isNull() ? profilesOf(v->alignmentId()) : std::vector<AcDbObjectId>();
        });
    }

    AcDbObjectId view_;
    KeptItems kept_;
};

class ProfileView final : public NamedEntityView<IAeccProfileView, AeccDbProfileView> {
public:
    using NamedEntityView::NamedEntityView;

    HRESULT get_Location(VARIANT* location) override
    {
        return read([&](const AeccDbProfileView& v) {
            const AcGePoint3d& p = v.location();
            return doubleArrayOut({p.x, p.y, p.z}, location);
        });
    }
    HRESULT get_Style(BSTR* style) override
    {
        return read([&](const AeccDbProfileView& v) { return textOut(v.style(), style); });
    }
    HRESULT get_BandSet(BSTR* bandSet) override
    {
        return read([&](const AeccDbProfileView& v) { return textOut(v.bandSet(), bandSet); });
    }
    HRESULT get_ProfileViewProfiles(IAeccProfileViewProfiles** entries) override
    {
        if (!entries)
            return E_POINTER;
        *entries = nullptr;
        const HRESULT hr = read([](const AeccDbProfileView&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new ViewEntries(objectId()), entries);
    }

};

// Counterpart of Profiles for an alignment's views. Add keeps the same order of work, with checks
// and styles ahead of the new entity, so that early failures leave nothing to clean up.
class ProfileViews final : public ComObject<IAeccProfileViews> {
public:
    explicit ProfileViews(AcDbObjectId alignment) : alignment_(alignment) {}

    HRESULT get_Count(long* count) override { return ownedCount(alignment_, views(), count); }
    HRESULT Item(VARIANT index, IAeccProfileView** view) override
    {
        return ownedItem<AeccDbProfileView>(alignment_, views(), index, newProfileView, view);
    }
    HRESULT Add(BSTR name, BSTR layer, VARIANT location, VARIANT style, VARIANT bandSet,
                IAeccProfileView** view) override
    {
        if (!view)
            return E_POINTER;
        *view = nullptr;
        if (const HRESULT hr = ownerAlive(alignment_); FAILED(hr))
            return hr;
        AcDbDatabase* database = alignment_.database();
        const std::wstring text = textOf(name);
        double xyz[3] = {0, 0, 0};
        if (text.empty() || !pointFromVariant(location, xyz))
            return E_INVALIDARG;
        std::wstring styleName, bandSetName;
        HRESULT hr = styleFromVariant(database, StyleKind::ProfileViewStyle, style, styleName);
        // The band set is looked up only when the view style was found, so the first failure is
        // the one returned.
        if (SUCCEEDED(hr))
            hr = styleFromVariant(database, StyleKind::ProfileViewBandSet, bandSet, bandSetName);
        if (FAILED(hr))
            return hr;
        auto* entity = new AeccDbProfileView();
        applyObjectLayer(*entity, database, DrawingSetting::ProfileViewLayer);
        const std::wstring layerName = textOf(layer);
        // A layer named by the caller wins over the one from the settings, so it is set after
        // applyObjectLayer. Empty text keeps the earlier choice; when setLayer refuses the name,
        // the entity is deleted, as no database holds it yet.
        if (!layerName.empty() && entity->setLayer(layerName.c_str()) != Acad::eOk) {
            delete entity;
            return E_INVALIDARG;
        }
        entity->setName(text);
        entity->setLocation(AcGePoint3d(xyz[0], xyz[1], xyz[2]));
        entity->setStyle(styleName);
        entity->setBandSet(bandSetName);
        entity->setAlignmentId(alignment_);
        AcDbObjectId id;
        hr = resultOf(appendToModelSpace(database, entity, id));
        return FAILED(hr) ? hr : handOut(newProfileView(id), view);
    }

private:
    OwnedList views()
    {
        // Bound by the same lifetime rule as the closure in Profiles: it refers to this collection
        // and its kept_.
        return [this](AcDbObjectId alignment) -> const std::vector<AcDbObjectId>& {
            return kept_.of(alignment.database(), [&] { return profileViewsOf(alignment); });
        };
    }

    AcDbObjectId alignment_;
    KeptItems kept_;
};

} // namespace

// The link is read from the profiles' side, by comparing the alignment id each one stores, so a
// profile moved to another alignment changes lists without any step on the alignment. Profiles
// outside model space are not found.
std::vector<AcDbObjectId> profilesOf(AcDbObjectId alignment)
{
    return modelSpaceEntitiesOf<AeccDbProfile>(alignment.database(), [&](const AeccDbProfile& p) {
        return p.alignmentId() == alignment;
    });
}

// A view belongs to the alignment it refers to, even when it draws none of that alignment's
// profiles.
std::vector<AcDbObjectId> profileViewsOf(AcDbObjectId alignment)
{
    return modelSpaceEntitiesOf<AeccDbProfileView>(alignment.database(), [&](const AeccDbProfileView& v) {
        return v.alignmentId() == alignment;
    });
}

// The two collections merely store the id. Whether the alignment is still alive is tested later by
// their methods, as Add does through ownerAlive.
IAeccProfiles* newProfiles(AcDbObjectId alignment) { return new Profiles(alignment); }
IAeccProfileViews* newProfileViews(AcDbObjectId alignment) { return new ProfileViews(alignment); }
// Also the factory that Profiles::Item hands to ownedItem. Each call makes a new object, so two
// pointers to one profile may differ while both read the same entity.
IAeccProfile* newProfile(AcDbObjectId profile) { return new Profile(profile); }
IAeccProfileView* newProfileView(AcDbObjectId view) { return new ProfileView(view); }

} // namespace vantor::civil
