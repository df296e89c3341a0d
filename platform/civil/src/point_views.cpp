/*
 * Exposes the points and point groups of a drawing as COM automation objects. The two collections
 * hold a database pointer and create views on demand, while the views for single objects keep just
 * an object id and open the object anew for each call. Errors from the database layer are turned
 * into HRESULTs on the way out. Work that goes beyond one object, such as renumbering, renaming or
 * listing a group's numbers, goes to free functions that take the id or the database. The
 * factories at the end create the views, and registerPointViews ties two of them to class names.
 */
#include "point_views.h"

#include "automation_helpers.h"
#include "automation_objects.h"
#include "collection_items.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/object_view.h"
#include "civil/point_numbers.h"
#include "civil/points_drawing.h"
#include "civil/variant_arrays.h"

#include <algorithm>
#include <cmath>

namespace vantor::civil::detail {

namespace {

// View of one point, built around its object id. Property methods are thin: they pass a getter or
// setter of AeccDbCogoPoint to the private helpers, which do the null checks, the opening and the
// conversion of strings and results.
class Point final : public AcadEntityView<IAeccPoint> {
public:
    using AcadEntityView::AcadEntityView;

    HRESULT get_Number(long* number) override
    {
        return get([](const AeccDbCogoPoint& p) { return p.number(); }, number);
    }
    HRESULT put_Number(long number) override
    {
        // The empty read reports an object that can't be opened as a point before renumberPoint is
        // tried. The renumbering takes the id, not an open object, and so stays outside the read.
        const HRESULT hr = read<AeccDbCogoPoint>([](const AeccDbCogoPoint&) { return S_OK; });
        return FAILED(hr) ? hr : hresultOf(renumberPoint(objectId(), number));
    }
    HRESULT get_Name(BSTR* name) override { return text(&AeccDbCogoPoint::name, name); }
    HRESULT put_Name(BSTR name) override { return setText(&AeccDbCogoPoint::setName, name); }
    // The parameter hides the member function of the same name, hence the this-> here and in the
    // full description getter.
    HRESULT get_RawDescription(BSTR* text) override { return this->text(&AeccDbCogoPoint::rawDescription, text); }
    HRESULT put_RawDescription(BSTR text) override { return setText(&AeccDbCogoPoint::setRawDescription, text); }
    HRESULT get_FullDescription(BSTR* text) override { return this->text(&AeccDbCogoPoint::fullDescription, text); }
    // Description is a second name for the raw description, in both directions; the full
    // description can only be read.
    HRESULT get_Description(BSTR* text) override { return get_RawDescription(text); }
    HRESULT put_Description(BSTR text) override { return put_RawDescription(text); }
    HRESULT get_Easting(double* value) override { return coordinate(0, value); }
    HRESULT put_Easting(double value) override { return setCoordinate(0, value); }
    HRESULT get_Northing(double* value) override { return coordinate(1, value); }
    HRESULT put_Northing(double value) override { return setCoordinate(1, value); }
    HRESULT get_Elevation(double* value) override { return coordinate(2, value); }
    HRESULT put_Elevation(double value) override { return setCoordinate(2, value); }
    HRESULT get_Location(VARIANT* location) override
    {
        if (!location)
            return E_POINTER;
        return read<AeccDbCogoPoint>([&](const AeccDbCogoPoint& p) {
            // The array order is x, y, z, which matches easting, northing and elevation as axes 0,
            // 1 and 2 below.
            const AcGePoint3d at = p.location();
            return doubleArrayOut({at.x, at.y, at.z}, location);
        });
    }
    HRESULT get_Style(BSTR* style) override { return text(&AeccDbCogoPoint::styleName, style); }
    HRESULT put_Style(BSTR style) override { return setText(&AeccDbCogoPoint::setStyleName, style); }
    HRESULT get_LabelStyle(BSTR* style) override { return text(&AeccDbCogoPoint::labelStyleName, style); }
    HRESULT put_LabelStyle(BSTR style) override { return setText(&AeccDbCogoPoint::setLabelStyleName, style); }

private:
    template <class F, class T>
    HRESULT get(F&& f, T* out)
    {
        if (!out)
            return E_POINTER;
        // T comes from the caller's out pointer, so the getter's result is converted to the type
        // the interface asks for.
        return read<AeccDbCogoPoint>([&](const AeccDbCogoPoint& p) { return valueOut<T>(f(p), out); });
    }
    HRESULT text(const std::wstring& (AeccDbCogoPoint::*field)() const, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbCogoPoint>([&](const AeccDbCogoPoint& p) { return textOut((p.*field)(), out); });
    }
    HRESULT setText(Acad::ErrorStatus (AeccDbCogoPoint::*setter)(const std::wstring&), BSTR value)
    {
        // The BSTR is converted before the point is opened for write, so the open lasts no longer
        // than the setter call.
        const std::wstring text = textOf(value);
        return write<AeccDbCogoPoint>([&](AeccDbCogoPoint& p) { return hresultOf((p.*setter)(text)); });
    }
    HRESULT coordinate(int axis, double* out)
    {
        return get([axis](const AeccDbCogoPoint& p) { return p.location()[axis]; }, out);
    }
    HRESULT setCoordinate(int axis, double value)
    {
        // NaN and infinity are turned away before the point is opened for write.
        if (!std::isfinite(value))
            return E_INVALIDARG;
        return write<AeccDbCogoPoint>([&](AeccDbCogoPoint& p) {
            // The location is set as a whole, so the current one is read first and one axis
            // replaced. Setting northing to 50 on (10, 20, 3) stores (10, 50, 3). Both steps
            // happen under the same write open.
            AcGePoint3d at = p.location();
            at[axis] = value;
            return hresultOf(p.setLocation(at));
        });
    }
};

// Collection of the points in one database. Methods that return a point set the out pointer to
// null before doing anything that can fail, so a caller never sees a stale pointer next to an
// error.
class Points final : public ComObject<IAeccPoints> {
public:
    explicit Points(AcDbDatabase* db) : db_(db) {}
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(pointCount(db_)), count);
    }
    HRESULT Item(VARIANT index, IAeccPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        size_t at = 0;
        // Item goes by position in the collection; Find and Remove take the point number instead.
        if (!itemIndex(index, pointCount(db_), at))
            return E_INVALIDARG;
        return handOut(newPoint(pointAt(db_, at)), point);
    }
    HRESULT Add(VARIANT location, IAeccPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        std::vector<double> xyz;
        // Two or three finite values are accepted. With two, the elevation becomes 0, so {100,
        // 200} is added as (100, 200, 0).
        if (!doublesOf(location, xyz) || xyz.size() < 2 || xyz.size() > 3 ||
            !std::all_of(xyz.begin(), xyz.end(), [](double v) { return std::isfinite(v); }))
            return E_INVALIDARG;
        AcDbObjectId id;
        const HRESULT hr = hresultOf(addPoint(db_, AcGePoint3d(xyz[0], xyz[1], xyz.size() == 3 ? xyz[2] : 0.0), id));
        return FAILED(hr) ? hr : handOut(newPoint(id), point);
    }
    HRESULT Find(long number, IAeccPoint** point) override
    {
        if (!point)
            return E_POINTER;
        *point = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        const AcDbObjectId id = findPoint(db_, number);
        // The null id has to be caught here, because newPoint wraps whatever id it is given
        // without checking it.
        return id.isNull() ? E_INVALIDARG : handOut(newPoint(id), point);
    }
    HRESULT Remove(long number) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        // An unknown number yields an id that won't open, which ends in E_INVALIDARG; a point that
        // opens but refuses to be erased gives E_FAIL.
        OpenedObject<AeccDbCogoPoint> point(findPoint(db_, number), AcDb::kForWrite);
        if (!point)
            return E_INVALIDARG;
        return point->erase() == Acad::eOk ? S_OK : E_FAIL;
    }

private:
    // Not owned. The database can go away while a script still holds the collection, so every
    // method asks databaseAlive before using the pointer.
    AcDbDatabase* db_;
};

// Reads and writes the number text of one group. It keeps the group's id rather than the
// PointGroup view it came from, so it goes on working after that view is released.
class QueryBuilder final : public ComObject<IAeccPointGroupQueryBuilder> {
public:
    explicit QueryBuilder(AcDbObjectId group) : group_(group) {}
    HRESULT get_IncludeNumbers(BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        OpenedObject<AeccDbPointGroup> group(group_, AcDb::kForRead);
        return group ? textOut(group->includeNumbers(), text) : hresultOfOpen(group.status());
    }
    HRESULT put_IncludeNumbers(BSTR text) override
    {
        const std::wstring numbers = textOf(text);
        // Checked before opening for write: a refusal notifies nobody.
        if (!PointNumberQuery::parse(numbers))
            return E_INVALIDARG;
        // The parsed query served only as a check. The group receives the text as typed, so "3,
        // 1-2" is handed over in that form and not as the merged range 1-3.
        OpenedObject<AeccDbPointGroup> group(group_, AcDb::kForWrite);
        return group ? hresultOf(group->setIncludeNumbers(numbers)) : hresultOfOpen(group.status());
    }

private:
    AcDbObjectId group_;
};

// View of one point group, built like Point. Membership is not cached here: the number methods ask
// pointGroupNumbers at each call.
class PointGroup final : public AcadObjectView<IAeccPointGroup> {
public:
    using AcadObjectView::AcadObjectView;

    HRESULT get_Name(BSTR* name) override { return text(&AeccDbPointGroup::name, name); }
    HRESULT put_Name(BSTR name) override
    {
        // Same pattern as renumbering a point: first make sure the group opens, then rename by id
        // through the free function.
        const HRESULT hr = read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
        return FAILED(hr) ? hr : hresultOf(renamePointGroup(objectId(), textOf(name)));
    }
    HRESULT get_Description(BSTR* text) override { return this->text(&AeccDbPointGroup::description, text); }
    HRESULT put_Description(BSTR text) override { return setText(&AeccDbPointGroup::setDescription, text); }
    HRESULT get_QueryBuilder(IAeccPointGroupQueryBuilder** query) override
    {
        // Checked up front because creating the builder opens nothing; without this, a group that
        // can't be opened would show up only at the builder's first use.
        const HRESULT hr = read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
        if (FAILED(hr)) {
            if (query)
                *query = nullptr;
            return hr;
        }
        return handOut(new QueryBuilder(objectId()), query);
    }
    HRESULT GetPointNumbers(VARIANT* numbers) override
    {
        if (!numbers)
            return E_POINTER;
        // The number list carries no status of its own, so this read is what lets an unreadable
        // group be told apart from an empty one. The count and the membership test below do the
        // same.
        const HRESULT hr = read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
        return FAILED(hr) ? hr : longArrayOut(pointGroupNumbers(objectId()), numbers);
    }
    HRESULT get_NumberOfPoints(long* count) override
    {
        if (!count)
            return E_POINTER;
        const HRESULT hr = read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
        return FAILED(hr) ? hr : valueOut(static_cast<long>(pointGroupNumbers(objectId()).size()), count);
    }
    HRESULT ContainsPoint(long number, VARIANT_BOOL* contained) override
    {
        if (!contained)
            return E_POINTER;
        const HRESULT hr = read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
        if (FAILED(hr))
            return hr;
        // The binary search depends on pointGroupNumbers returning ascending numbers; in any other
        // order it could miss members.
        const auto numbers = pointGroupNumbers(objectId());
        *contained = std::binary_search(numbers.begin(), numbers.end(), number) ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    HRESULT get_PointStyleOverride(VARIANT_BOOL* on) override
    {
        return flag(&AeccDbPointGroup::pointStyleOverridden, on);
    }
    HRESULT put_PointStyleOverride(VARIANT_BOOL on) override
    {
        // Any value other than VARIANT_FALSE switches the override on, so a caller passing 1
        // instead of VARIANT_TRUE (-1) gets the expected result.
        return write<AeccDbPointGroup>(
            [&](AeccDbPointGroup& g) { return hresultOf(g.setPointStyleOverridden(on != VARIANT_FALSE)); });
    }
    HRESULT get_LabelStyleOverride(VARIANT_BOOL* on) override
    {
        return flag(&AeccDbPointGroup::labelStyleOverridden, on);
    }
    HRESULT put_LabelStyleOverride(VARIANT_BOOL on) override
    {
        return write<AeccDbPointGroup>(
            [&](AeccDbPointGroup& g) { return hresultOf(g.setLabelStyleOverridden(on != VARIANT_FALSE)); });
    }
    HRESULT get_PointStyle(BSTR* style) override { return text(&AeccDbPointGroup::pointStyleName, style); }
    HRESULT put_PointStyle(BSTR style) override { return setText(&AeccDbPointGroup::setPointStyleName, style); }
    HRESULT get_LabelStyle(BSTR* style) override { return text(&AeccDbPointGroup::labelStyleName, style); }
    HRESULT put_LabelStyle(BSTR style) override { return setText(&AeccDbPointGroup::setLabelStyleName, style); }
    HRESULT Update() override
    {
        // Reports only whether the group can be opened. This view holds no list that would need
        // refreshing.
        return read<AeccDbPointGroup>([](const AeccDbPointGroup&) { return S_OK; });
    }

private:
    HRESULT text(const std::wstring& (AeccDbPointGroup::*field)() const, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbPointGroup>([&](const AeccDbPointGroup& g) { return textOut((g.*field)(), out); });
    }
    HRESULT setText(Acad::ErrorStatus (AeccDbPointGroup::*setter)(const std::wstring&), BSTR value)
    {
        const std::wstring text = textOf(value);
        return write<AeccDbPointGroup>([&](AeccDbPointGroup& g) { return hresultOf((g.*setter)(text)); });
    }
    // Shared by both override getters. The explicit mapping matters because VARIANT_TRUE is -1,
    // while a plain bool would convert to 1.
    HRESULT flag(bool (AeccDbPointGroup::*field)() const, VARIANT_BOOL* out)
    {
        if (!out)
            return E_POINTER;
        return read<AeccDbPointGroup>([&](const AeccDbPointGroup& g) {
            *out = (g.*field)() ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        });
    }
};

// Collection of the point groups in one database, with the same liveness check and null-first out
// pointers as Points. Unlike there, Remove takes the same kind of index as Item.
class PointGroups final : public ComObject<IAeccPointGroups> {
public:
    explicit PointGroups(AcDbDatabase* db) : db_(db) {}
    HRESULT get_Count(long* count) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        return valueOut(static_cast<long>(pointGroupsOf(db_).size()), count);
    }
    HRESULT Item(VARIANT index, IAeccPointGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        const HRESULT hr = find(index, found);
        return FAILED(hr) ? hr : handOut(newPointGroup(found), group);
    }
    HRESULT Add(BSTR name, IAeccPointGroup** group) override
    {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId id;
        // No view is created unless the group was added; on failure the out pointer stays null.
        const HRESULT hr = hresultOf(addPointGroup(db_, textOf(name), id));
        return FAILED(hr) ? hr : handOut(newPointGroup(id), group);
    }
    HRESULT Remove(VARIANT index) override
    {
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        AcDbObjectId found;
        const HRESULT hr = find(index, found);
        if (FAILED(hr))
            return hr;
        OpenedObject<AeccDbPointGroup> group(found, AcDb::kForWrite);
        // Failing to open and failing to erase both end in E_FAIL here, since a bad index has
        // already been reported by find.
        return group && group->erase() == Acad::eOk ? S_OK : E_FAIL;
    }

private:
    HRESULT find(const VARIANT& index, AcDbObjectId& found)
    {
        // Item and Remove both resolve their index here, so they agree on which group an index
        // means. The group list is fetched afresh, so positions can shift after an Add or Remove.
        return findItem(pointGroupsOf(db_), index, nameOf<AeccDbPointGroup>, found);
    }

    AcDbDatabase* db_;
};

// Adapters with the IDispatch* return type needed for registration: a pointer to newPoint has a
// different function type and would not convert, although the returned pointer does.
IDispatch* pointView(AcDbObjectId id) { return newPoint(id); }
IDispatch* pointGroupView(AcDbObjectId id) { return newPointGroup(id); }

} // namespace

// The factories neither open nor check anything; a dead database or a bad id surfaces when a
// method of the view is called.
IAeccPoints* newPoints(AcDbDatabase* db) { return new Points(db); }
IAeccPoint* newPoint(AcDbObjectId point) { return new Point(point); }
IAeccPointGroups* newPointGroups(AcDbDatabase* db) { return new PointGroups(db); }
IAeccPointGroup* newPointGroup(AcDbObjectId group) { return new PointGroup(group); }

// Nothing is registered at load time, so this has to be called before views for these two class
// names can be obtained through the registry.
void registerPointViews()
{
    registerObjectView(L"AeccDbCogoPoint", &pointView);
    registerObjectView(L"AeccDbPointGroup", &pointGroupView);
}

} // namespace vantor::civil::detail
