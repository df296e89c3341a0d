// Automation views of the drawing's surfaces, their collection, definition
// parts, statistics, styles and creation data.
#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"

#include "civil/aecc_surfaces.h"
#include "civil/db_surface.h"
#include "civil/db_surface_style.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/surface_files.h"
#include "civil/variant_arrays.h"
#include "acad/acutads.h"
#include "win/codepage.h"
#include "win/paths.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

namespace {

// The object id behind an automation object of a database object.
AcDbObjectId idOfObject(IUnknown* object)
{
    // A default-constructed id is null, and it is what comes back when the object is null, does
    // not answer IAcadObject or gives no id. Callers test isNull() and get no separate error code.
    AcDbObjectId id;
    IAcadObject* acad = nullptr;
    if (!object || FAILED(object->QueryInterface(__uuidof(IAcadObject), reinterpret_cast<void**>(&acad))))
        return id;
    // The automation interface gives the id as a pointer-sized integer. setFromOldId turns it back
    // into an AcDbObjectId, the reverse of the asOldId() call in idArrayOut.
    LONG_PTR old = 0;
    if (SUCCEEDED(acad->get_ObjectID(&old)))
        id.setFromOldId(old);
    acad->Release();
    return id;
}

// The automation objects of a 1-D array (of IDispatch or of VARIANTs holding them).
// A curve whose arcs lie in a slanted plane bounds or breaks no surface: its
// plan is made of ellipses.
bool notInPlan(AcDbObjectId id)
{
    // An entity that does not open gives false here, so false does not prove the curve usable.
    // Callers go on to entityVertices and refuse the id there when it yields no vertices.
    OpenedObject<AcDbEntity> entity(id, AcDb::kForRead);
    return entity && curves::isNotInPlan(entity.get());
}

// Takes all the elements or fails: one null element, one element of another type or one object
// without an id makes the whole call false. The ids found before that point stay in the vector, so
// a caller must not use it after false. An array with no elements gives true and adds no ids.
bool objectsOf(const VARIANT& value, std::vector<AcDbObjectId>& ids)
{
    VARTYPE element = VT_EMPTY;
    // The bounds start as an empty range and are filled in by oneDimensionalArray. The loop runs
    // from lower to upper inclusive, so arrays based at 0 and at 1 both work: bounds 1 and 3 visit
    // elements 1, 2 and 3.
    LONG lower = 0, upper = -1;
    SAFEARRAY* array = oneDimensionalArray(value, element, lower, upper);
    if (!array)
        return false;
    for (LONG i = lower; i <= upper; ++i) {
        IUnknown* object = nullptr;
        if (element == VT_VARIANT) {
            VARIANT item;
            VariantInit(&item);
            if (FAILED(SafeArrayGetElement(array, &i, &item)))
                return false;
            // Any other kind of VARIANT leaves object null, which becomes a null id below and ends
            // the call with false.
            if (item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) {
                object = item.punkVal;
                // The VARIANT owns the reference it holds, and VariantClear gives that reference
                // up. The extra AddRef keeps the object alive until its id has been read, and it
                // also makes this branch match the one below, where SafeArrayGetElement hands over
                // a reference of its own. One Release then serves both.
                if (object)
                    object->AddRef();
            }
            VariantClear(&item);
        } else if (element == VT_DISPATCH || element == VT_UNKNOWN) {
            if (FAILED(SafeArrayGetElement(array, &i, &object)))
                return false;
        } else {
            return false;
        }
        const AcDbObjectId id = idOfObject(object);
        if (object)
            object->Release();
        if (id.isNull())
            return false;
        ids.push_back(id);
    }
    return true;
}

// Gives the ids as a zero-based array of 64-bit integers, wide enough for a full object id. No ids
// gives an array of length zero, not an empty VARIANT.
HRESULT idArrayOut(const std::vector<AcDbObjectId>& ids, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    // The old content is released before the VARIANT is reused. If the array then cannot be made,
    // the caller is left with an empty VARIANT and not with a stale one.
    VariantClear(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_I8, 0, static_cast<ULONG>(ids.size()));
    if (!array)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(ids.size()); ++i) {
        LONGLONG value = ids[static_cast<std::size_t>(i)].asOldId();
        SafeArrayPutElement(array, &i, &value);
    }
    // From here the caller's VARIANT owns the array and frees it when it is cleared, so the array
    // is not destroyed in this function.
    out->vt = VT_ARRAY | VT_I8;
    out->parray = array;
    return S_OK;
}

// ---- statistics: figures taken when asked ----

class Statistics : public ComObject<IAeccTinVolumeSurfaceStatistics, IAeccTinSurfaceStatistics> {
public:
    // Both sets of figures are copied, so the object needs no open surface and keeps its numbers
    // when the surface changes later. A caller must ask the surface for statistics again to see
    // new ones. A plain TIN surface passes an empty VolumeStatistics, since it has no volumes to
    // give.
    Statistics(const SurfaceStatistics& s, const VolumeStatistics& v) : s_(s), v_(v) {}
    HRESULT get_NumberOfPoints(long* n) override { return valueOut(static_cast<long>(s_.pointCount), n); }
    HRESULT get_NumberOfTriangles(long* n) override { return valueOut(static_cast<long>(s_.triangleCount), n); }
    HRESULT get_MinimumElevation(double* z) override { return valueOut(s_.minElevation, z); }
    HRESULT get_MaximumElevation(double* z) override { return valueOut(s_.maxElevation, z); }
    HRESULT get_Area2D(double* a) override { return valueOut(s_.area2d, a); }
    HRESULT get_Area3D(double* a) override { return valueOut(s_.area3d, a); }
    HRESULT get_CutVolume(double* v) override { return valueOut(v_.cut, v); }
    HRESULT get_FillVolume(double* v) override { return valueOut(v_.fill, v); }
    HRESULT get_NetVolume(double* v) override { return valueOut(v_.net, v); }

private:
    SurfaceStatistics s_;
    VolumeStatistics v_;
};

// ---- elevation analysis ----

class ElevationRange final : public ComObject<IAeccSurfaceElevationRange> {
public:
    // Holds a copy of one range. Changing or clearing the surface's ranges afterwards does not
    // alter an object already handed out.
    explicit ElevationRange(AeccElevationRange range) : range_(range) {}
    HRESULT get_MinimumElevation(double* z) override { return valueOut(range_.minimum, z); }
    HRESULT get_MaximumElevation(double* z) override { return valueOut(range_.maximum, z); }
    HRESULT get_Color(long* color) override { return valueOut(static_cast<long>(range_.color), color); }

private:
    AeccElevationRange range_;
};

// Keeps only the id of the surface and reopens it on each call, so Count and Item follow the
// surface's present list, unlike the ElevationRange objects that Item gives.
class ElevationRanges final : public ObjectView<IAeccSurfaceElevationRanges> {
public:
    using ObjectView::ObjectView;
    HRESULT get_Count(long* count) override
    {
        return read<AeccDbSurfaceTin>(
            [&](const AeccDbSurfaceTin& s) { return valueOut(static_cast<long>(s.elevationRanges().size()), count); });
    }
    HRESULT Item(long index, IAeccSurfaceElevationRange** range) override
    {
        if (!range)
            return E_POINTER;
        *range = nullptr;
        return read<AeccDbSurfaceTin>([&](const AeccDbSurfaceTin& s) {
            // The index is zero-based. The sign is tested first because a negative long cast to
            // size_t would become a huge number. With 3 ranges, 0 to 2 are accepted and 3 is
            // refused.
            if (index < 0 || static_cast<std::size_t>(index) >= s.elevationRanges().size())
                return E_INVALIDARG;
            return handOut(new ElevationRange(s.elevationRanges()[static_cast<std::size_t>(index)]), range);
        });
    }
    HRESULT Add(double minimum, double maximum, long color) override
    {
        // The comparison is written as a negated <= so that a NaN in either bound is refused too,
        // which minimum > maximum would let through. Equal bounds pass. Colours 0 and 256 are both
        // accepted, while -1 and 257 are not.
        if (!(minimum <= maximum) || color < 0 || color > 256)
            return E_INVALIDARG;
        return write<AeccDbSurfaceTin>([&](AeccDbSurfaceTin& s) {
            // The surface takes its ranges only as a whole list here, so the present list is
            // copied, extended and set again. The new range goes last. It is not sorted in or
            // checked for overlap with the others.
            std::vector<AeccElevationRange> ranges = s.elevationRanges();
            ranges.push_back({minimum, maximum, static_cast<int>(color)});
            return hresultOf(s.setElevationRanges(std::move(ranges)));
        });
    }
    HRESULT Clear() override
    {
        return write<AeccDbSurfaceTin>([](AeccDbSurfaceTin& s) { return hresultOf(s.setElevationRanges({})); });
    }
};

// ---- the members every surface view has ----

template <class Interface, class... Bases>
class SurfaceView : public AcadEntityView<Interface, IAeccSurface, Bases...> {
public:
    using AcadEntityView<Interface, IAeccSurface, Bases...>::AcadEntityView;

    // The shared members read the object as AeccDbSurfaceTin for volume surfaces as well, so one
    // implementation serves both views. The calls need "this->" and "template" because the base
    // class depends on the template parameters.
    HRESULT get_Name(BSTR* name) override
    {
        return readSurface([&](const AeccDbSurfaceTin& s) { return textOut(s.name(), name); });
    }
    HRESULT put_Name(BSTR name) override
    {
        const std::wstring text = textOf(name);
        return this->template write<AeccDbSurfaceTin>([&](AeccDbSurfaceTin& s) {
            // An empty name is refused, as is one already in use in the same database. The
            // surface's own id goes into the check so that it can be told apart from the other
            // surfaces. The test runs inside the write, on the database the surface is in at that
            // moment.
            if (text.empty() || surfaceNameInUse(s.database(), text, s.objectId()))
                return E_INVALIDARG;
            return hresultOf(s.setName(text));
        });
    }
    HRESULT get_Description(BSTR* description) override
    {
        return readSurface([&](const AeccDbSurfaceTin& s) { return textOut(s.description(), description); });
    }
    HRESULT put_Description(BSTR description) override
    {
        const std::wstring text = textOf(description);
        return this->template write<AeccDbSurfaceTin>(
            [&](AeccDbSurfaceTin& s) { return hresultOf(s.setDescription(text)); });
    }
    HRESULT get_Type(AeccSurfaceType* type) override
    {
        return readSurface([&](const AeccDbSurfaceTin& s) { return valueOut(s.surfaceType(), type); });
    }
    HRESULT get_Style(BSTR* style) override
    {
        return readSurface([&](const AeccDbSurfaceTin& s) { return textOut(s.styleName(), style); });
    }
    HRESULT put_Style(BSTR style) override
    {
        const std::wstring text = textOf(style);
        return this->template write<AeccDbSurfaceTin>(
            [&](AeccDbSurfaceTin& s) { return hresultOf(s.setStyleName(text)); });
    }
    // A surface refers to its style by name, so the style object is found by looking that name up
    // in the surface's database. A name with no style behind it gives E_INVALIDARG, with the out
    // pointer left null.
    HRESULT get_StyleObject(IAeccSurfaceStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        // Only the id leaves the lambda. The view is made after the read has ended, so the surface
        // is no longer in use by this call when the style object is created.
        AcDbObjectId found;
        const HRESULT hr = readSurface([&](const AeccDbSurfaceTin& s) {
            found = surfaceStyleNamed(s.database(), s.styleName());
            return S_OK;
        });
        if (FAILED(hr))
            return hr;
        return found.isNull() ? E_INVALIDARG : handOut(newSurfaceStyle(found), style);
    }
    HRESULT FindElevationAtXY(double x, double y, double* z) override
    {
        if (!z)
            return E_POINTER;
        return readSurface([&](const AeccDbSurfaceTin& s) {
            // Where the surface has no elevation at the point, the caller gets both the figure
            // -99999.99 and E_INVALIDARG. A script that ignores errors therefore still sees a
            // value that stands out.
            const auto found = s.surface().elevationAt(x, y);
            *z = found ? *found : -99999.99;
            return found ? S_OK : E_INVALIDARG;
        });
    }
    HRESULT SampleElevations(double x1, double y1, double x2, double y2, VARIANT* points) override
    {
        if (!points)
            return E_POINTER;
        return readSurface([&](const AeccDbSurfaceTin& s) {
            // Clearing first means a segment that yields no samples returns S_OK with an empty
            // VARIANT. Callers must test for that before treating the result as an array.
            VariantClear(points);
            const std::vector<SurfaceSample> samples = s.surface().sampleSegment(x1, y1, x2, y2);
            if (samples.empty())
                return S_OK;
            std::vector<double> values;
            // The samples become one flat list of x, y, z in turn, so 4 samples give 12 doubles
            // and sample i starts at position 3 * i.
            values.reserve(samples.size() * 3);
            for (const SurfaceSample& p : samples)
                values.insert(values.end(), {p.x, p.y, p.z});
            return doubleArrayOut(values, points);
        });
    }
    HRESULT get_ElevationRanges(IAeccSurfaceElevationRanges** ranges) override
    {
        if (!ranges)
            return E_POINTER;
        *ranges = nullptr;
        // The empty read only proves that the id still opens as a surface. Without it a caller
        // would get a collection over an erased surface and meet the error only on the first use
        // of it.
        const HRESULT hr = readSurface([](const AeccDbSurfaceTin&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new ElevationRanges(this->objectId()), ranges);
    }
    HRESULT GetTriangles(VARIANT* triangles) override
    {
        if (!triangles)
            return E_POINTER;
        return readSurface(
            [&](const AeccDbSurfaceTin& s) { return doubleArrayOut(s.surface().triangleArray(), triangles); });
    }

protected:
    // Forwards to the read of the base view with the surface class filled in. The callable's
    // HRESULT becomes the result of the member when the surface opens.
    template <class F>
    HRESULT readSurface(F&& f) const
    {
        return this->template read<AeccDbSurfaceTin>(std::forward<F>(f));
    }
};

// ---- definition parts of a TIN surface ----

// A definition part: a view over its surface's id.
template <class Interface>
class SurfacePart : public ObjectView<Interface> {
public:
    using ObjectView<Interface>::ObjectView;

protected:
    template <class F>
    HRESULT readSurface(F&& f) const
    {
        return this->template read<AeccDbSurfaceTin>(std::forward<F>(f));
    }
    // The write counterpart of readSurface. Parts do their slow or failing work, such as reading
    // files or entities, before calling it, so that the surface is open for write only while it is
    // being changed.
    template <class F>
    HRESULT changeSurface(F&& f)
    {
        return this->template write<AeccDbSurfaceTin>(std::forward<F>(f));
    }
    // The number of entries sizeOf(surface) gives.
    template <class SizeOf>
    HRESULT countOf(SizeOf&& sizeOf, long* count) const
    {
        return readSurface([&](const AeccDbSurfaceTin& s) { return valueOut(static_cast<long>(sizeOf(s)), count); });
    }
};

// Like the other definition parts, this holds no list of its own. Two objects obtained from the
// same surface work on the same data, and what one adds the other counts.
class PointFiles final : public SurfacePart<IAeccSurfacePointFiles> {
public:
    using SurfacePart::SurfacePart;
    HRESULT get_Count(long* count) override
    {
        return countOf([](const AeccDbSurfaceTin& s) { return s.pointFiles().size(); }, count);
    }
    HRESULT Add(BSTR path, BSTR format, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL) override
    {
        const AeccPointFile file{textOf(path), textOf(format)};
        std::vector<Point3> points;
        try {
            // The file is read before the surface is opened, so an unreadable file leaves the
            // surface untouched. The exception is turned into an HRESULT here because a COM caller
            // cannot receive a C++ exception.
            points = readPointFile(std::filesystem::path(vantor::win::NativePath(file.path)), file.format);
        } catch (const SurfaceFileError&) {
            return E_INVALIDARG;
        }
        // The surface receives the file's path and format together with the points read from it,
        // so the point file list counted above and the points themselves are given in one call.
        return changeSurface([&](AeccDbSurfaceTin& s) { return hresultOf(s.addPoints(file, points)); });
    }
};

class Breakline final : public ComObject<IAeccSurfaceBreakline> {
public:
    // Owns a copy of the definition, so the object stays readable after the surface is closed or
    // changed. The entity ids are copied with it, but the entities they name may since have been
    // erased.
    explicit Breakline(AeccBreaklineDefinition definition) : definition_(std::move(definition)) {}
    HRESULT get_Type(long* type) override { return valueOut(static_cast<long>(definition_.type), type); }
    HRESULT get_Description(BSTR* description) override { return textOut(definition_.description, description); }
    HRESULT get_BreaklineEntities(VARIANT* ids) override { return idArrayOut(definition_.entities, ids); }

private:
    AeccBreaklineDefinition definition_;
};

class Breaklines final : public SurfacePart<IAeccSurfaceBreaklines> {
public:
    using SurfacePart::SurfacePart;
    HRESULT get_Count(long* count) override
    {
        return countOf([](const AeccDbSurfaceTin& s) { return s.breaklineDefinitions().size(); }, count);
    }
    HRESULT Item(long index, IAeccSurfaceBreakline** breakline) override
    {
        if (!breakline)
            return E_POINTER;
        *breakline = nullptr;
        // The return type is spelled out so that both returns convert to HRESULT whatever handOut
        // gives. The definition is copied into the new object while the surface is still open,
        // since the reference is only good that long.
        return readSurface([&](const AeccDbSurfaceTin& s) -> HRESULT {
            const auto& definitions = s.breaklineDefinitions();
            if (index < 0 || static_cast<std::size_t>(index) >= definitions.size())
                return E_INVALIDARG;
            return handOut(new Breakline(definitions[static_cast<std::size_t>(index)]), breakline);
        });
    }
    // Collects the vertices of all entities first and changes the surface once at the end. A
    // single unusable entity therefore fails the call before anything has been added. The out
    // pointer may be null, and then the breakline is added without an object being returned.
    HRESULT AddStandardBreakline(VARIANT entities, BSTR description, double midOrdinate,
                                 IAeccSurfaceBreakline** breakline) override
    {
        if (breakline)
            *breakline = nullptr;
        AeccBreaklineDefinition definition;
        definition.description = textOf(description);
        definition.midOrdinate = midOrdinate;
        if (!objectsOf(entities, definition.entities))
            return E_INVALIDARG;
        std::vector<Polyline> lines;
        for (AcDbObjectId id : definition.entities) {
            // Tested before the vertices are taken, so the caller gets the specific error for a
            // slanted curve and not the general E_INVALIDARG.
            if (notInPlan(id))
                return E_CURVE_NOT_IN_PLAN;
            std::optional<Polyline> line = entityVertices(id);
            if (!line)
                return E_INVALIDARG;
            // An entity with fewer than two vertices has no segment to break along. It adds no
            // line but is not an error, and its id stays in the definition. The entity list can
            // thus be longer than the list of lines.
            if (line->size() >= 2)
                lines.push_back(std::move(*line));
        }
        const HRESULT hr = changeSurface(
            [&](AeccDbSurfaceTin& s) { return hresultOf(s.addBreaklines(definition, std::move(lines))); });
        if (FAILED(hr) || !breakline)
            return hr;
        // The definition is moved only after the write has finished with it. The object is built
        // from this local copy, without reading the surface again.
        return handOut(new Breakline(std::move(definition)), breakline);
    }
};

class Boundaries final : public SurfacePart<IAeccSurfaceBoundaries> {
public:
    using SurfacePart::SurfacePart;
    HRESULT get_Count(long* count) override
    {
        return countOf([](const AeccDbSurfaceTin& s) { return s.surface().boundaries().size(); }, count);
    }
    HRESULT Add(IDispatch* entity, BSTR name, long type, VARIANT_BOOL, double) override
    {
        // The number is cast straight to SurfaceBoundaryKind further down, so it must be held to 1
        // to 4 here. The cast itself checks nothing.
        if (type < 1 || type > 4)
            return E_INVALIDARG;
        // A null entity or one without an id gives a null id, which passes the plan test because
        // nothing opens, and is left for the outline check to refuse.
        const AcDbObjectId id = idOfObject(entity);
        if (notInPlan(id))
            return E_CURVE_NOT_IN_PLAN;
        std::optional<Polyline> outline = entityVertices(id);
        // A circle drawn as a polyline (two vertices joined by arcs) encloses
        // an area too, as the host's boundary command takes it.
        if (outline && outline->size() == 2) {
            // Works from the curve itself, since two vertices alone carry no arcs. If the path
            // encloses an area, its plan outline replaces the two points. Otherwise the outline is
            // emptied, and the check below refuses the entity.
            OpenedObject<AcDbEntity> curve(id, AcDb::kForRead);
            const std::optional<curves::WorldPath> path = curve ? curves::worldPathOf(curve.get()) : std::nullopt;
            outline = path && enclosesArea(*path) ? std::optional<Polyline>(planOutline(*path)) : std::nullopt;
        }
        // An area needs at least three vertices. This one test covers an entity without vertices,
        // a curve that encloses nothing and an outline that is too short.
        if (!outline || outline->size() < 3)
            return E_INVALIDARG;
        return changeSurface([&](AeccDbSurfaceTin& s) {
            return hresultOf(s.addBoundary({textOf(name), static_cast<SurfaceBoundaryKind>(type), *outline}));
        });
    }
};

class SurfacePointGroups final : public SurfacePart<IAeccSurfacePointGroups> {
public:
    using SurfacePart::SurfacePart;
    HRESULT get_Count(long* count) override
    {
        return countOf([](const AeccDbSurfaceTin& s) { return s.pointGroups().size(); }, count);
    }
    HRESULT Item(long index, IAeccPointGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        // The id is carried out of the read and the group is opened only afterwards, so the
        // surface is not held open while another object's view is made.
        AcDbObjectId id;
        const HRESULT read = readSurface([&](const AeccDbSurfaceTin& s) {
            if (index < 0 || static_cast<std::size_t>(index) >= s.pointGroups().size())
                return E_INVALIDARG;
            id = s.pointGroups()[static_cast<std::size_t>(index)];
            return S_OK;
        });
        if (FAILED(read))
            return read;
        IDispatch* view = nullptr;
        const HRESULT hr = objectIdToObject(id, &view);
        if (FAILED(hr))
            return hr;
        // The generic view is asked for the point group interface. On success the caller's pointer
        // has its own reference, so the one from objectIdToObject is released either way. An
        // object of another kind fails here with the result of QueryInterface.
        const HRESULT found = view->QueryInterface(__uuidof(IAeccPointGroup), reinterpret_cast<void**>(group));
        view->Release();
        return found;
    }
    HRESULT Add(IAeccPointGroup* group) override
    {
        const AcDbObjectId id = idOfObject(group);
        // The surface keeps the group by its object id, and an id means something only within its
        // own database, so a group from another drawing is refused.
        if (id.isNull() || id.database() != objectId().database())
            return E_INVALIDARG;
        // The points are fetched before the surface is opened for write, and are handed over with
        // the group's id.
        const std::vector<Point3> points = pointGroupPoints(id);
        return changeSurface([&](AeccDbSurfaceTin& s) { return hresultOf(s.addPointGroup(id, points)); });
    }
};

class TinSurfaceView final : public SurfaceView<IAeccTinSurface> {
public:
    using SurfaceView::SurfaceView;

    HRESULT get_DefinitionOption(long position, VARIANT_BOOL* value) override
    {
        if (!value)
            return E_POINTER;
        return readSurface([&](const AeccDbSurfaceTin& s) {
            *value = s.definitionOption(position) ? VARIANT_TRUE : VARIANT_FALSE;
            return position >= 1 && position <= 32 ? S_OK : E_INVALIDARG;
        });
    }
    HRESULT put_DefinitionOption(long position, VARIANT_BOOL value) override
    {
        return write<AeccDbSurfaceTin>([&](AeccDbSurfaceTin& s) {
            return hresultOf(s.setDefinitionOption(static_cast<int>(position), value != VARIANT_FALSE));
        });
    }
    HRESULT get_PointFiles(IAeccSurfacePointFiles** files) override { return part<PointFiles>(files); }
    HRESULT get_Breaklines(IAeccSurfaceBreaklines** breaklines) override { return part<Breaklines>(breaklines); }
    HRESULT get_Boundaries(IAeccSurfaceBoundaries** boundaries) override { return part<Boundaries>(boundaries); }
    HRESULT get_PointGroups(IAeccSurfacePointGroups** groups) override { return part<SurfacePointGroups>(groups); }
    HRESULT Rebuild() override
    {
        // Asks for the mesh and drops the result. The surface is opened for read only, so this
        // goes through none of the calls that change its definition.
        return readSurface([](const AeccDbSurfaceTin& s) {
            s.surface().mesh();
            return S_OK;
        });
    }
    HRESULT get_Statistics(IAeccTinSurfaceStatistics** statistics) override
    {
        if (!statistics)
            return E_POINTER;
        *statistics = nullptr;
        return readSurface([&](const AeccDbSurfaceTin& s) {
            return handOut(new Statistics(s.surface().statistics(), {}), statistics);
        });
    }

private:
    // Makes a fresh view of one definition part over the same surface id. The empty read first
    // reports a surface that no longer opens, so the caller gets the error here and not from a
    // part that cannot work.
    template <class Part, class Out>
    HRESULT part(Out** out)
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        const HRESULT hr = readSurface([](const AeccDbSurfaceTin&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new Part(objectId()), out);
    }
};

class TinVolumeSurfaceView final : public SurfaceView<IAeccTinVolumeSurface> {
public:
    using SurfaceView::SurfaceView;

    HRESULT get_Statistics(IAeccTinVolumeSurfaceStatistics** statistics) override
    {
        if (!statistics)
            return E_POINTER;
        *statistics = nullptr;
        // Opened as the volume class, not through readSurface, because volumes() is needed beside
        // the ordinary surface figures.
        return read<AeccDbSurfaceTinVolume>([&](const AeccDbSurfaceTinVolume& s) {
            return handOut(new Statistics(s.surface().statistics(), s.volumes()), statistics);
        });
    }
};

// These two functions have the plain signature that registerObjectView takes, one for each surface
// class.
IDispatch* tinSurfaceView(AcDbObjectId id) { return new TinSurfaceView(id); }
IDispatch* tinVolumeSurfaceView(AcDbObjectId id) { return new TinVolumeSurfaceView(id); }

// The view of a surface as the surface interface.
IAeccSurface* newSurface(AcDbObjectId id)
{
    // The volume class is tried first, as it is the narrower one. The shared members read volume
    // surfaces as AeccDbSurfaceTin too, so a test for that class would not tell the two apart. An
    // id that is no volume surface, or does not open, gets the plain TIN view.
    OpenedObject<AeccDbSurfaceTinVolume> volume(id, AcDb::kForRead);
    if (volume)
        return new TinVolumeSurfaceView(id);
    return new TinSurfaceView(id);
}

// ---- creation data ----

template <class Interface, class... Bases>
class CreationDataBase : public ComObject<Interface, Bases...> {
public:
    // The setters only store text, and no name, style or layer is checked here. Errors in them can
    // show up only when a collection's Add method uses the data.
    HRESULT get_Name(BSTR* name) override { return textOut(spec_.name, name); }
    HRESULT put_Name(BSTR name) override { return set(spec_.name, name); }
    HRESULT get_Description(BSTR* d) override { return textOut(spec_.description, d); }
    HRESULT put_Description(BSTR d) override { return set(spec_.description, d); }
    HRESULT get_Style(BSTR* style) override { return textOut(spec_.style, style); }
    HRESULT put_Style(BSTR style) override { return set(spec_.style, style); }
    HRESULT get_Layer(BSTR* layer) override { return textOut(spec_.layer, layer); }
    HRESULT put_Layer(BSTR layer) override { return set(spec_.layer, layer); }
    HRESULT get_BaseLayer(BSTR* layer) override { return textOut(baseLayer_, layer); }
    HRESULT put_BaseLayer(BSTR layer) override { return set(baseLayer_, layer); }
    // Read by the collection when it creates the surface. The data object is not changed by that,
    // so a script can alter a field and use it again.
    const NewSurface& spec() const { return spec_; }

private:
    static HRESULT set(std::wstring& field, BSTR text)
    {
        field = textOf(text);
        return S_OK;
    }
    NewSurface spec_;
    std::wstring baseLayer_;
};

class TinCreationData final : public CreationDataBase<IAeccTinCreationData> {};

class TinVolumeCreationData final : public CreationDataBase<IAeccTinVolumeCreationData, IAeccTinCreationData> {
public:
    // The object holds one reference to each surface it was given, and either can still be null if
    // it was never set.
    ~TinVolumeCreationData() override
    {
        for (IAeccSurface* s : {base_, comparison_})
            if (s)
                s->Release();
    }
    HRESULT get_BaseSurface(IAeccSurface** s) override { return surfaceOut(base_, s); }
    HRESULT put_BaseSurface(IAeccSurface* s) override { return surfaceIn(base_, s); }
    HRESULT get_ComparisonSurface(IAeccSurface** s) override { return surfaceOut(comparison_, s); }
    HRESULT put_ComparisonSurface(IAeccSurface* s) override { return surfaceIn(comparison_, s); }
    // The id is worked out when asked, so it belongs to the surface held at that moment. It is
    // null while no surface is set, which AddTinVolumeSurface tests for.
    AcDbObjectId baseId() const { return idOfObject(base_); }
    AcDbObjectId comparisonId() const { return idOfObject(comparison_); }

private:
    static HRESULT surfaceOut(IAeccSurface* held, IAeccSurface** out)
    {
        if (!out)
            return E_POINTER;
        *out = held;
        // The caller receives a reference of its own. With no surface set the result is a null
        // pointer and still S_OK.
        if (held)
            held->AddRef();
        return S_OK;
    }
    static HRESULT surfaceIn(IAeccSurface*& held, IAeccSurface* given)
    {
        // The new surface is referenced before the old one is released, because they may be the
        // same object. With a count of 1, this order goes to 2 and back to 1, while the reverse
        // would reach 0 and destroy the object about to be stored. Passing null just drops the
        // held surface.
        if (given)
            given->AddRef();
        if (held)
            held->Release();
        held = given;
        return S_OK;
    }
    IAeccSurface* base_ = nullptr;
    IAeccSurface* comparison_ = nullptr;
};

// Creation data made by this layer (the only kind a surface collection takes).
template <class Data, class Interface>
Data* ourData(Interface* data)
{
    // Gives null for a null pointer and for any other implementation of the interface, since
    // spec() exists only on these classes. Volume creation data offered to AddTinSurface is
    // refused the same way, as it is not a TinCreationData.
    return dynamic_cast<Data*>(data);
}

// ---- surface styles ----

class DisplayStyle final : public ObjectView<IAeccDisplayStyle> {
public:
    // One class serves both the plan and the model display. The flag is fixed at creation and
    // picks the half of the triangle display that all members work on.
    DisplayStyle(AcDbObjectId style, bool model) : ObjectView(style), model_(model) {}
    HRESULT get_Visible(VARIANT_BOOL* visible) override
    {
        if (!visible)
            return E_POINTER;
        return read<AeccDbSurfaceStyle>([&](const AeccDbSurfaceStyle& s) {
            *visible = setting(s.triangleDisplay()).visible ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
    }
    HRESULT put_Visible(VARIANT_BOOL visible) override
    {
        return change([&](AeccDisplaySetting& d) { d.visible = visible != VARIANT_FALSE; });
    }
    HRESULT get_Layer(BSTR* layer) override
    {
        return read<AeccDbSurfaceStyle>(
            [&](const AeccDbSurfaceStyle& s) { return textOut(setting(s.triangleDisplay()).layer, layer); });
    }
    HRESULT put_Layer(BSTR layer) override
    {
        const std::wstring name = textOf(layer);
        return change([&](AeccDisplaySetting& d) { d.layer = name; });
    }

private:
    const AeccDisplaySetting& setting(const AeccTriangleDisplay& t) const { return model_ ? t.model : t.plan; }
    template <class F>
    HRESULT change(F&& f)
    {
        // The style takes its triangle display only as a whole, so it is read, one half is changed
        // and all of it is set again. The mode, the factors and the other half keep their values.
        return write<AeccDbSurfaceStyle>([&](AeccDbSurfaceStyle& s) {
            AeccTriangleDisplay t = s.triangleDisplay();
            f(model_ ? t.model : t.plan);
            return hresultOf(s.setTriangleDisplay(t));
        });
    }
    bool model_;
};

// The settings live in the surface style, and this object has only the style's id. Changes made
// through one view are seen by the others on their next read.
class TriangleStyle final : public ObjectView<IAeccSurfaceTriangleStyle> {
public:
    using ObjectView::ObjectView;
    HRESULT get_DisplayMode(long* mode) override
    {
        return get([&](const AeccTriangleDisplay& t) { return valueOut(static_cast<long>(t.mode), mode); });
    }
    HRESULT put_DisplayMode(long mode) override
    {
        return change([&](AeccTriangleDisplay& t) { t.mode = static_cast<int>(mode); });
    }
    HRESULT get_FlattenElevation(double* z) override
    {
        return get([&](const AeccTriangleDisplay& t) { return valueOut(t.flattenElevation, z); });
    }
    HRESULT put_FlattenElevation(double z) override
    {
        return change([&](AeccTriangleDisplay& t) { t.flattenElevation = z; });
    }
    HRESULT get_ExaggerationFactor(double* factor) override
    {
        return get([&](const AeccTriangleDisplay& t) { return valueOut(t.exaggerationFactor, factor); });
    }
    HRESULT put_ExaggerationFactor(double factor) override
    {
        return change([&](AeccTriangleDisplay& t) { t.exaggerationFactor = factor; });
    }
    HRESULT get_DisplayStylePlan(IAeccDisplayStyle** display) override { return displayOut(false, display); }
    HRESULT get_DisplayStyleModel(IAeccDisplayStyle** display) override { return displayOut(true, display); }

private:
    template <class F>
    HRESULT get(F&& f)
    {
        return read<AeccDbSurfaceStyle>([&](const AeccDbSurfaceStyle& s) { return f(s.triangleDisplay()); });
    }
    template <class F>
    HRESULT change(F&& f)
    {
        // Copies the display, lets the callable change one field and sets the whole again. The
        // values are not checked here; the status from setTriangleDisplay becomes the caller's
        // HRESULT.
        return write<AeccDbSurfaceStyle>([&](AeccDbSurfaceStyle& s) {
            AeccTriangleDisplay t = s.triangleDisplay();
            f(t);
            return hresultOf(s.setTriangleDisplay(t));
        });
    }
    HRESULT displayOut(bool model, IAeccDisplayStyle** display)
    {
        if (!display)
            return E_POINTER;
        *display = nullptr;
        const HRESULT hr = read<AeccDbSurfaceStyle>([](const AeccDbSurfaceStyle&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new DisplayStyle(objectId(), model), display);
    }
};

class SurfaceStyle final : public AcadObjectView<IAeccSurfaceStyle> {
public:
    using AcadObjectView::AcadObjectView;
    HRESULT get_Name(BSTR* name) override
    {
        return read<AeccDbSurfaceStyle>([&](const AeccDbSurfaceStyle& s) { return textOut(s.name(), name); });
    }
    HRESULT get_TriangleStyle(IAeccSurfaceTriangleStyle** triangles) override
    {
        if (!triangles)
            return E_POINTER;
        *triangles = nullptr;
        const HRESULT hr = read<AeccDbSurfaceStyle>([](const AeccDbSurfaceStyle&) { return S_OK; });
        return FAILED(hr) ? hr : handOut(new TriangleStyle(objectId()), triangles);
    }
};

IDispatch* surfaceStyleView(AcDbObjectId id) { return new SurfaceStyle(id); }

// ---- collections ----

class Surfaces final : public ComObject<IAeccSurfaces> {
public:
    // The collection keeps a bare database pointer, and a script may hold the collection after its
    // drawing is closed. Watching the database from the start is what lets databaseAlive answer
    // later, so the public methods ask it before they use the pointer.
    explicit Surfaces(AcDbDatabase* db) : db_(db) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(surfaces().size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSurface** surface) override
    {
        if (!surface)
            return E_POINTER;
        *surface = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        // findItem resolves the VARIANT against the list, with nameOf giving the surface's name
        // for a comparison by name. The id is used only if it succeeds.
        const HRESULT hr = findItem(surfaces(), index, nameOf<AeccDbSurfaceTin>, id);
        return FAILED(hr) ? hr : handOut(newSurface(id), surface);
    }
    HRESULT AddTinSurface(IAeccTinCreationData* data, IAeccTinSurface** surface) override
    {
        if (!surface)
            return E_POINTER;
        *surface = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        const auto* spec = ourData<TinCreationData>(data);
        if (!spec)
            return E_INVALIDARG;
        AcDbObjectId id;
        // A new surface starts from an empty TinSurface. Points, breaklines and boundaries are
        // added later through the parts of the returned view.
        const HRESULT hr = hresultOf(addTinSurface(db_, spec->spec(), TinSurface(), id));
        return FAILED(hr) ? hr : handOut(new TinSurfaceView(id), surface);
    }
    HRESULT AddTinVolumeSurface(IAeccTinVolumeCreationData* data, IAeccTinVolumeSurface** surface) override
    {
        if (!surface)
            return E_POINTER;
        *surface = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        const auto* spec = ourData<TinVolumeCreationData>(data);
        if (!spec)
            return E_INVALIDARG;
        const AcDbObjectId base = spec->baseId(), comparison = spec->comparisonId();
        // Both surfaces must be set and belong to this collection's drawing. An id from another
        // open drawing is not null, so it needs the separate database test.
        if (base.isNull() || comparison.isNull() || base.database() != db_ || comparison.database() != db_)
            return E_INVALIDARG;
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addTinVolumeSurface(db_, spec->spec(), base, comparison, id));
        return FAILED(hr) ? hr : handOut(new TinVolumeSurfaceView(id), surface);
    }
    HRESULT ImportXML(BSTR path, IAeccTinSurface** surface) override
    {
        if (!surface)
            return E_POINTER;
        *surface = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        std::vector<LandXmlSurface> read;
        try {
            read = readLandXml(std::filesystem::path(vantor::win::NativePath(textOf(path))));
        } catch (const SurfaceFileError&) {
            return E_FAIL;
        }
        // A file that reads well but holds no surface counts as a failure, because there would be
        // no first surface to return.
        if (read.empty())
            return E_FAIL;
        AcDbObjectId first;
        // Every surface in the file is added, but only one can be returned: from a file with
        // three, all three go into the drawing and the caller gets the view of the first.
        for (LandXmlSurface& s : read) {
            // What the file gave and the surface leaves out is said, as the command says it.
            for (const std::string& note : s.notes)
                acutPrintf(L"\n%ls", vantor::win::Utf8ToWide(note).c_str());
            // The mesh and the breaklines are moved out of the record to avoid copying large data.
            // The name and description are still intact and are read from it afterwards.
            TinSurface definition = TinSurface::fromMesh(std::move(s.mesh));
            for (Polyline& line : s.breaklines)
                definition.addBreakline(std::move(line));
            NewSurface spec;
            spec.name = s.name;
            spec.description = s.description;
            AcDbObjectId id;
            if (addTinSurface(db_, spec, std::move(definition), id) != Acad::eOk)
                return E_FAIL;
            if (first.isNull())
                first = id;
        }
        return handOut(new TinSurfaceView(first), surface);
    }
    HRESULT Remove(VARIANT index) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        const HRESULT hr = findItem(surfaces(), index, nameOf<AeccDbSurfaceTin>, id);
        if (FAILED(hr))
            return hr;
        // The surface is erased through an object opened for write. If it does not open, the
        // status of that attempt is turned into the result, so the caller learns why.
        OpenedObject<AeccDbSurfaceTin> s(id, AcDb::kForWrite);
        if (!s)
            return hresultOfOpen(s.status());
        return hresultOf(s->erase());
    }

private:
    // The list is held in kept_ between calls, and the lambda gathers it when kept_ needs it, so a
    // loop over Count and Item need not search the drawing each time. Callers must have checked
    // databaseAlive first, because db_ is used here without a test.
    const std::vector<AcDbObjectId>& surfaces() { return kept_.of(db_, [&] { return surfacesOf(db_); }); }

    AcDbDatabase* db_;
    KeptItems kept_;
};

class SurfaceStyles final : public ComObject<IAeccSurfaceStyles> {
public:
    // Follows the same rule as the surfaces collection: the database is watched from construction
    // and tested in each method before the pointer is used. The list of styles is not kept here
    // but asked for anew on each call.
    explicit SurfaceStyles(AcDbDatabase* db) : db_(db) { watchDatabase(db); }
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(surfaceStylesOf(db_).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccSurfaceStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        const HRESULT hr = findItem(surfaceStylesOf(db_), index, nameOf<AeccDbSurfaceStyle>, id);
        return FAILED(hr) ? hr : handOut(newSurfaceStyle(id), style);
    }
    HRESULT Add(BSTR name, IAeccSurfaceStyle** style) override
    {
        if (!style)
            return E_POINTER;
        *style = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        surfaceStylesOf(db_); // "Standard" comes first
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addSurfaceStyle(db_, textOf(name), id));
        return FAILED(hr) ? hr : handOut(newSurfaceStyle(id), style);
    }

private:
    AcDbDatabase* db_;
};

} // namespace

// These functions are how code outside this unit gets the objects, since the classes themselves
// sit in the unnamed namespace.
IAeccSurfaces* newSurfaces(AcDbDatabase* db) { return new Surfaces(db); }
IAeccSurfaceStyles* newSurfaceStyles(AcDbDatabase* db) { return new SurfaceStyles(db); }
IAeccTinCreationData* newTinCreationData() { return new TinCreationData; }
IAeccTinVolumeCreationData* newTinVolumeCreationData() { return new TinVolumeCreationData; }

IAeccSurfaceStyle* newSurfaceStyle(AcDbObjectId style) { return new SurfaceStyle(style); }

// Ties the database class names to the functions that make their views. Each surface class has its
// own entry, so a volume surface gets the view with volume statistics. A new surface or style
// class needs a line here as well as its view class.
void registerSurfaceViews()
{
    registerObjectView(L"AeccDbSurfaceStyle", &surfaceStyleView);
    registerObjectView(L"AeccDbSurfaceTin", &tinSurfaceView);
    registerObjectView(L"AeccDbSurfaceTinVolume", &tinVolumeSurfaceView);
}

} // namespace vantor::civil::detail
