/*
 * Places REB points and breaklines in the drawing. Points go in one by one through the Civil COM
 * interface, and the numbers the drawing gives them are collected to define the point group at the
 * end. Breaklines become 3D polylines, filtered by horizon code. Both functions make the requested
 * layer first and return how many entities they counted as made.
 */
#include "point_placement.h"

#include <array>
#include <string_view>
#include <string>

#include "acad/acedads.h"
#include "acad/dbdatabase.h"
#include "civil/point_numbers.h"
#include "civil/points_drawing.h"
#include "civil_connection.h"
#include "com_walk.h"
#include "drawing_entities.h"
#include "drawing_helpers.h"
#include "message_table.h"
#include "surface_builder.h"
#include "win/atlcom.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr int kProgressStep = 1024;

// Packs the coordinates as a one-dimensional array of three doubles. The variant owns the array,
// so the caller has to release it with VariantClear.
VARIANT Location(const std::array<double, 3>& xyz)
{
    VARIANT location;
    VariantInit(&location);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&xyz[i]));
    location.vt = VT_ARRAY | VT_R8;
    location.parray = array;
    return location;
}

CComPtr<IAeccPointGroup> GroupNamed(IAeccDatabase* database, const CString& name)
{
    CComPtr<IAeccPointGroup> group;
    CComPtr<IAeccPointGroups> groups;
    if (FAILED(database->get_PointGroups(&groups)) || !groups)
        return group;
    // Attach takes over the reference FirstNamed returns without adding another. If the group can
    // be neither found nor added, the result is null and the points are styled one by one.
    group.Attach(FirstNamed<IAeccPointGroup>(static_cast<IAeccPointGroups*>(groups),
                                             std::wstring(static_cast<const wchar_t*>(name))));
    if (!group)
        groups->Add(CComBSTR(static_cast<const wchar_t*>(name)), &group);
    return group;
}

}  // namespace

int CreatePointsAndGroup(const CString& groupName, const CString& pointLabelStyle,
                         const CString& pointStyle, const reb::CompactPoints& source,
                         const wchar_t* pointLayer, const std::vector<bool>* skip)
{
    IAeccDatabase* database = CivilDatabase();
    if (source.empty() || !database)
        return 0;
    if (pointLayer)
        EnsureLayer(pointLayer, kNewLayerColor);
    // The group is made whatever the number of points: the dialog insisted
    // on its name.
    CComPtr<IAeccPointGroup> group;
    if (!groupName.IsEmpty())
        group = GroupNamed(database, groupName);
    CComPtr<IAeccPoints> points;
    if (FAILED(database->get_Points(&points)) || !points)
        return 0;

    const INT_PTR count = static_cast<INT_PTR>(source.size());
    // The early returns lie above this line, so a meter once shown is always taken down by
    // acedRestoreStatusBar.
    acedSetStatusBarProgressMeter(GetMessageText(167), 0, static_cast<int>(count));
    std::vector<long> numbers;
    numbers.reserve(static_cast<size_t>(count));
    int placed = 0;
    for (INT_PTR i = 0; i < count; ++i) {
        // The meter moves at 0, 1024, 2048 and so on; the test stands before the skip, so
        // passed-over points count as progress too.
        if (i % kProgressStep == 0)
            acedSetStatusBarProgressMeterPos(static_cast<int>(i));
        // skip may be shorter than the point list; points beyond its end are placed.
        if (skip && static_cast<size_t>(i) < skip->size() && (*skip)[static_cast<size_t>(i)])
            continue;
        VARIANT location = Location(source.Coordinates(static_cast<size_t>(i)));
        CComPtr<IAeccPoint> point;
        const HRESULT added = points->Add(location, &point);
        // Released before the result is tested, so a point that cannot be added does not leak its
        // array.
        VariantClear(&location);
        if (FAILED(added) || !point)
            continue;
        // After the first point the drawing has its point list: size it and
        // model space once for the rest rather than letting them double.
        if (placed == 0)
            vantor::civil::reservePoints(acdbHostApplicationServices()->workingDatabase(),
                                         static_cast<size_t>(count - i - 1));
        // The number read names the point and describes it.
        const std::wstring_view read = source.Name(static_cast<size_t>(i));
        const CString description(read.data(), static_cast<int>(read.size()));
        CString name = description;
        // A nameless point is named by its place in the source, skipped and failed points
        // included: the third one becomes "3", while its description stays empty.
        if (name.IsEmpty())
            name.Format(L"%d", static_cast<int>(i + 1));
        point->put_Name(CComBSTR(static_cast<const wchar_t*>(name)));
        point->put_Description(CComBSTR(static_cast<const wchar_t*>(description)));
        // The group's query works with the numbers the drawing assigned, which need not match the
        // names read from the source.
        long number = 0;
        point->get_Number(&number);
        numbers.push_back(number);
        // Points of a group get no styles of their own here; the group's overrides below supply
        // them.
        if (!group) {
            point->put_Style(CComBSTR(static_cast<const wchar_t*>(pointStyle)));
            point->put_LabelStyle(CComBSTR(static_cast<const wchar_t*>(pointLabelStyle)));
            if (pointLayer)
                point->put_Layer(CComBSTR(pointLayer));
        }
        ++placed;
    }
    acedSetStatusBarProgressMeterPos(static_cast<int>(count));
    // Set once after the loop, when all numbers are known. The list is moved into the formatter
    // and must not be used afterwards. The query is assigned without reading what an existing
    // group held.
    if (group) {
        CComPtr<IAeccPointGroupQueryBuilder> query;
        if (SUCCEEDED(group->get_QueryBuilder(&query)) && query)
            query->put_IncludeNumbers(
                CComBSTR(vantor::civil::formatPointNumbers(std::move(numbers)).c_str()));
        group->put_PointStyleOverride(VARIANT_TRUE);
        group->put_LabelStyleOverride(VARIANT_TRUE);
        group->put_LabelStyle(CComBSTR(static_cast<const wchar_t*>(pointLabelStyle)));
        group->put_PointStyle(CComBSTR(static_cast<const wchar_t*>(pointStyle)));
    }
    acedRestoreStatusBar();
    return placed;
}

int DrawBreaklines(CString horizonCode, const reb::CompactPoints& points,
                   const reb::BreaklineArray& breaklines, const wchar_t* layer)
{
    if (layer)
        EnsureLayer(layer, kNewLayerColor);
    int drawn = 0;
    for (INT_PTR b = 0; b < breaklines.GetSize(); ++b) {
        const reb::tbreakline& line = *breaklines[b];
        // The code must match exactly, including case and blanks.
        if (line.code != horizonCode)
            continue;
        AcGePoint3dArray vertices = BreaklineVertices(points, line);
        // A line needs two vertices; shorter ones are neither drawn nor counted.
        if (vertices.length() < 2)
            continue;
        Create3dPolyline(&vertices, layer ? layer : L"0");
        ++drawn;
    }
    return drawn;
}

}  // namespace civreb
