/*
 * Finds lane boundaries and hatches through the extended data attached to them, and erases those
 * of one alignment. The drawing-wide selection filters by application name only, so its callers
 * open the hits and compare the alignment handle themselves. Ids are collected first and opened
 * afterwards, one object at a time.
 */
#include "lane_entities.h"

#include "KeluaXdata.h"
#include "KeluaXrecord.h"
#include "acad/acedads.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "entity_access.h"

CString TaggedAlignmentHandle(AcDbObject* object)
{
    KeluaXdata xdata(object);
    CString handle;
    if (!xdata.GetValue(kAlignmentHandleTag, &handle, 0))
        handle.Empty();
    return handle;
}

int TaggedLaneNumber(AcDbObject* object)
{
    KeluaXdata xdata(object);
    int number = 0;
    if (!xdata.GetValue(kLaneTag, &number, 0))
        number = 0;
    return number;
}

std::vector<AcDbObjectId> SelectTagged(const wchar_t* tagApp)
{
    resbuf* filter = acutBuildList(-3, 1001, tagApp, -3, 1001, kAlignmentHandleTag, 0);
    std::vector<AcDbObjectId> ids = SelectAllMatching(filter);
    acutRelRb(filter);
    return ids;
}

std::vector<AcDbObjectId> SelectTaggedFor(const wchar_t* tagApp, const CString& handle)
{
    std::vector<AcDbObjectId> matching;
    for (const AcDbObjectId& id : SelectTagged(tagApp)) {
        AcDbObject* object = nullptr;
        if (acdbOpenAcDbObject(object, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (TaggedAlignmentHandle(object) == handle)
            matching.push_back(id);
        object->close();
    }
    return matching;
}

int EraseLaneEntities(const wchar_t* handle)
{
    // Without a readable, non-empty NAME nothing is selected or erased, so this has to run while
    // the lane data still exists.
    KeluaXrecord name(LaneDataDictionary(handle), L"NAME", AcDb::kForRead);
    CString text;
    if (!name.Get(1, &text, 0) || text.IsEmpty())
        return 0;
    int erased = 0;
    for (const wchar_t* tag : {kLaneHatchTag, kLaneTag}) {
        for (const AcDbObjectId& id : SelectTagged(tag)) {
            AcDbObject* object = nullptr;
            if (acdbOpenAcDbObject(object, id, AcDb::kForWrite) != Acad::eOk)
                continue;
            // The handle is compared first, so objects of other alignments are not erased. A
            // failed erase is not counted, and the object is closed either way.
            if (TaggedAlignmentHandle(object) == handle && object->erase() == Acad::eOk)
                ++erased;
            object->close();
        }
    }
    return erased;
}
