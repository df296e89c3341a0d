/*
 * Turns the numbers of a point group, or of a pick, into tpoint records with coordinates, texts,
 * and station and offset on one alignment. CollectPoints resolves the alignment first, takes the
 * numbers from GroupNumbers or from picked, then looks each one up in the document's points.
 * SortPointsByStation is a separate step on the filled list and relies on the onAlignment flag and
 * the zeroed stations set during collection.
 */
#include "point_collection.h"

#include <algorithm>
#include <vector>

#include "acad/acutads.h"
#include "civil_walk.h"
#include "report_msg.h"

using namespace report;

namespace {

std::vector<long> GroupNumbers(IAeccPointGroups* groups, const CString& name)
{
    std::vector<long> numbers;
    CComPtr<IAeccPointGroup> group;
    CComVariant key(static_cast<const wchar_t*>(name));
    // A missing group or a failed call gives an empty result, and CollectPoints then adds nothing.
    if (groups == nullptr || FAILED(groups->Item(key, &group)) || !group)
        return numbers;
    CComVariant array;
    std::vector<double> values;
    if (SUCCEEDED(group->GetPointNumbers(&array)) && ArrayValues(array, values))
        for (double v : values)
            numbers.push_back(static_cast<long>(v));
    return numbers;
}

}  // namespace

void CollectPoints(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                   CString alignmentName, CString pointGroup, const CArray<int, int>& picked, PointList& list)
{
    CComPtr<IAeccAlignment> alignment;
    if (!FindAlignment(document, database, site, alignmentName, &alignment))
        return;
    CComPtr<IAeccPointGroups> groups;
    CComPtr<IAeccPoints> points;
    document->get_PointGroups(&groups);
    document->get_Points(&points);
    if (!points)
        return;

    std::vector<long> numbers;
    if (pointGroup != GetMsg(kReportContext, ReportMsg::kPickedPoints))
        numbers = GroupNumbers(groups, pointGroup);
    else
        for (INT_PTR i = 0; i < picked.GetSize(); ++i)
            numbers.push_back(picked[i]);

    for (long number : numbers) {
        CComPtr<IAeccPoint> point;
        if (FAILED(points->Find(number, &point)) || !point) {
            acutPrintf(L"\n%s %ld", static_cast<const wchar_t*>(GetMsg(kReportContext, ReportMsg::kPointNotFound)),
                       number);
            continue;
        }
        // The list stores bare pointers and does not delete them, so the records live until the
        // holder of the list frees them.
        auto* record = new tpoint;
        record->number = static_cast<unsigned int>(number);
        point->get_Easting(&record->x);
        point->get_Northing(&record->y);
        point->get_Elevation(&record->elevation);
        record->name = TextOf(point.p, &IAeccPoint::get_Name);
        record->rawDescription = TextOf(point.p, &IAeccPoint::get_RawDescription);
        record->fullDescription = TextOf(point.p, &IAeccPoint::get_FullDescription);
        record->alignmentName = alignmentName;
        record->onAlignment =
            SUCCEEDED(alignment->StationOffset(record->x, record->y, &record->station, &record->offset));
        // Equal zeros make the points without a station tie in the sort, which keeps them in
        // collected order.
        if (!record->onAlignment)
            record->station = record->offset = 0.0;
        list.Add(record);
    }
}

void SortPointsByStation(PointList& list)
{
    // Stable: equal stations keep the order of the group or of the pick;
    // points off the alignment come last.
    std::stable_sort(list.GetData(), list.GetData() + list.GetSize(), [](const tpoint* a, const tpoint* b) {
        // A mixed pair is decided by the flag alone: stations 120, off, 80 come out as 80, 120,
        // off.
        return a->onAlignment != b->onAlignment ? a->onAlignment : a->station < b->station;
    });
}
