#include "report_records.h"

namespace {

template <class T>
void deleteAll(CTypedPtrArray<CPtrArray, T*>& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete list.GetAt(i);
    list.RemoveAll();
}

}  // namespace

talignment2::~talignment2()
{
    deleteAll(sampleLineGroups);
}

GlsData::~GlsData()
{
    FreeGlsData(*this);
}

void FreeAlignmentList(CTypedPtrArray<CPtrArray, talignment2*>& list)
{
    deleteAll(list);
}

void FreePointGroupList(CTypedPtrArray<CPtrArray, tptgroup*>& list)
{
    deleteAll(list);
}

void FreeSectionList(CTypedPtrArray<CPtrArray, tsl*>& list)
{
    deleteAll(list);
}

void FreePointList(CTypedPtrArray<CPtrArray, tpoint*>& list)
{
    deleteAll(list);
}

void FreeGlsData(GlsData& data)
{
    deleteAll(data.rows);
    deleteAll(data.verElems);
    deleteAll(data.horElems);
    data.horBoundaryRows.RemoveAll();
    data.pviRows.RemoveAll();
}
