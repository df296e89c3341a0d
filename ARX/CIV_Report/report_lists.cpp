#include "report_lists.h"

#include "civil_walk.h"
#include "report_msg.h"

using namespace report;

namespace {

talignment2* AlignmentRecord(IAeccAlignment* a)
{
    auto* record = new talignment2;
    record->name = TextOf(a, &IAeccAlignment::get_Name);
    record->description = TextOf(a, &IAeccAlignment::get_Description);
    record->handle = EntityHandleText(ObjectIdOf(a));
    CComPtr<IAeccSampleLineGroups> groups;
    if (SUCCEEDED(a->get_SampleLineGroups(&groups)))
        ForEachItem<IAeccSampleLineGroup>(groups.p, [&](IAeccSampleLineGroup* g) {
            auto* group = new tslgroup;
            group->name = TextOf(g, &IAeccSampleLineGroup::get_Name);
            group->description = TextOf(g, &IAeccSampleLineGroup::get_Description);
            group->handle = EntityHandleText(ObjectIdOf(g));
            record->sampleLineGroups.Add(group);
            return true;
        });
    return record;
}

void AddAlignments(IAeccAlignments* alignments, CTypedPtrArray<CPtrArray, talignment2*>& list)
{
    ForEachItem<IAeccAlignment>(alignments, [&](IAeccAlignment* a) {
        list.Add(AlignmentRecord(a));
        return true;
    });
}

}  // namespace

int ListAlignments(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database,
                   CTypedPtrArray<CPtrArray, talignment2*>& list)
{
    FreeAlignmentList(list);
    CComPtr<IAeccAlignments> siteless;
    if (document && SUCCEEDED(document->get_AlignmentsSiteless(&siteless)))
        AddAlignments(siteless, list);
    CComPtr<IAeccSites> sites;
    if (database && SUCCEEDED(database->get_Sites(&sites)))
        ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* site) {
            CComPtr<IAeccAlignments> alignments;
            if (SUCCEEDED(site->get_Alignments(&alignments)))
                AddAlignments(alignments, list);
            return true;
        });
    return 0;
}

int ListPointGroups(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> /*database*/,
                    CTypedPtrArray<CPtrArray, tptgroup*>& list)
{
    FreePointGroupList(list);
    CComPtr<IAeccPointGroups> groups;
    if (document && SUCCEEDED(document->get_PointGroups(&groups)))
        ForEachItem<IAeccPointGroup>(groups.p, [&](IAeccPointGroup* g) {
            auto* group = new tptgroup;
            group->name = TextOf(g, &IAeccPointGroup::get_Name);
            long count = 0;
            if (SUCCEEDED(g->get_NumberOfPoints(&count)))
                group->pointCount = static_cast<int>(count);
            list.Add(group);
            return true;
        });
    auto* picked = new tptgroup;
    picked->name = GetMsg(kReportContext, ReportMsg::kPickedPoints);
    list.Add(picked);
    return 1;
}
