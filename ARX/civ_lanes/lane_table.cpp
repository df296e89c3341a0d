#include "lane_table.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <vector>

#include "KeluaXrecord.h"
#include "acad/dbdatabase.h"
#include "acad/dbopen.h"
#include "alignment_data.h"
#include "civ_lib.h"
#include "civil_connection.h"
#include "entity_access.h"
#include "roadway_application.h"
#include "stored_handle.h"
#include "stored_number.h"
#include "win/atlcom.h"
#include "xrecord_chain.h"

namespace {

// Keys of design category strings 0 to 6.
const wchar_t* const kCategoryKeys[7] = {L"ROAD_CATEGORY", L"TERRAIN_TYPE", L"ROAD_TYPE",
                                         L"CLIMATIC_ZONE", L"CROSSSLOPE_TYPE", L"NUM_LANES",
                                         L"PROJECT_SPEED"};
// What the lane dialog takes for a lane's width.
constexpr FieldLimits kLaneWidthLimits{FieldFloor::AboveZero, 50.0};

// One lane of LANES as stored: name (1), width (40), number (70), flag (70).
struct StoredLane {
    CString name;
    double width;
    int number;
    int flag;
};

// The first lane whose stored value the lanes cannot be drawn from, named
// with the record, the lane and the value; false when every lane can be
// drawn. Widths as the dialog takes them; the flag 1 or 0; the numbers
// -1, -2, ... on the left and 1, 2, ... on the right, each once, as the
// dialog numbers them.
bool NameUnusableLane(const wchar_t* handle, const std::vector<StoredLane>& lanes)
{
    const CString source = L"W\u00f6rterbuch " + LaneDataDictionary(handle);
    const CString kept = L"die Spuren bleiben, wie sie sind";
    auto lane = [&](const StoredLane& l, const wchar_t* what) {
        CString key;
        key.Format(L"LANES, Spur \"%s\" %s", l.name.GetString(), what);
        return StoredKey{source, key};
    };
    auto whole = [](int value) {
        CString text;
        text.Format(L"%d", value);
        return text;
    };
    int left = 0;
    int right = 0;
    for (const StoredLane& l : lanes)
        (l.number < 0 ? left : right) += 1;
    for (size_t i = 0; i < lanes.size(); ++i) {
        const StoredLane& l = lanes[i];
        if (!StoredRealWithin(l.width, kLaneWidthLimits)) {
            NameRefusedValue(lane(l, L"Breite (40)"), StoredRealText(l.width), NumberRangeText(kLaneWidthLimits),
                             kept);
            return true;
        }
        bool twice = false;
        for (size_t k = 0; k < i; ++k)
            twice = twice || lanes[k].number == l.number;
        if (l.number == 0 || l.number < -left || l.number > right || twice) {
            CString reason;
            reason.Format(L"keine Spurnummer von -%d bis -1 oder 1 bis %d, jede einmal", left, right);
            NameRefusedValue(lane(l, L"Nummer (70)"), whole(l.number), reason, kept);
            return true;
        }
        if (l.flag != 0 && l.flag != 1) {
            NameRefusedValue(lane(l, L"Schalter (70)"), whole(l.flag), CodeListText({0, 1}), kept);
            return true;
        }
    }
    return false;
}

// The items of one lane in LANES, in order.
struct LaneItem {
    int code;
    const wchar_t* what;
    const wchar_t* kept;  // why an item of another kind is none
};
const LaneItem kLaneItems[4] = {{1, L"Name (1)", L"kein Text"},
                                {40, L"Breite (40)", kNoNumberKept},
                                {70, L"Nummer (70)", kNoWholeNumberKept},
                                {70, L"Schalter (70)", kNoWholeNumberKept}};

// A lane's item that is missing (the record ends) or of another kind, named
// with the record and the lane's place in it; the lanes stay as drawn.
void NameMalformedLane(const wchar_t* handle, int lane, const LaneItem& item, const resbuf* found)
{
    const CString source = L"W\u00f6rterbuch " + LaneDataDictionary(handle);
    CString key;
    key.Format(L"LANES, Spur %d %s", lane, item.what);
    const CString kept = L"die Spuren bleiben, wie sie sind";
    if (found == nullptr) {
        NameStoredFault(source, MissingKeyFault(key), kept);
        return;
    }
    CString shown;
    if (found->restype == 1 || found->restype == 1000)
        shown = found->resval.rstring != nullptr ? found->resval.rstring : L"";
    else if (found->restype == 40)
        shown = StoredRealText(found->resval.rreal);
    else if (found->restype == 70)
        shown.Format(L"%d", found->resval.rint);
    else
        shown.Format(L"(Gruppe %d)", found->restype);
    NameRefusedValue({source, key}, shown, item.kept, kept);
}

// The order in which the category is written.
const int kWriteOrder[7] = {0, 1, 2, 3, 4, 6, 5};

void InsertLane(CStringArray* laneSet, const CString& name, double width, int number, int flag)
{
    int k = 0;
    const int size = static_cast<int>(laneSet[0].GetSize());
    while (k < size && _wtoi(laneSet[0][k]) <= number)
        ++k;
    CString text;
    text.Format(L"%d", number);
    laneSet[0].InsertAt(k, text);
    laneSet[1].InsertAt(k, name);
    text.Format(L"%f", width);
    laneSet[2].InsertAt(k, text);
    text.Format(L"%d", flag);
    laneSet[3].InsertAt(k, text);
}

IAeccAlignment* AlignmentOfHandle(const CString& handle)
{
    IAeccDocument* document = nullptr;
    if (kelua_c3d_aeccObject(&document, nullptr) < 1 || document == nullptr)
        return nullptr;
    const AcDbObjectId id = ObjectIdOfHandle(handle);
    if (id.isNull())
        return nullptr;
    CComPtr<IDispatch> object;
    if (FAILED(document->ObjectIdToObject(id.asOldId(), &object)) || !object)
        return nullptr;
    return AsAlignment(object);
}

}  // namespace

AcDbObjectId ObjectIdOfHandle(const CString& handle)
{
    AcDbObjectId id;
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || handle.IsEmpty())
        return id;
    if (db->getAcDbObjectId(id, false, AcDbHandle(static_cast<const wchar_t*>(handle))) != Acad::eOk)
        id = AcDbObjectId();
    return id;
}

CString HandleTextOf(AcDbObjectId id)
{
    return EntityHandleText(id);
}

int ReadLanes(const wchar_t* handle, CStringArray* laneSet)
{
    ChainHolder chain;
    const int status = ReadXrecordChain(LaneDataDictionary(handle), L"LANES", chain.out());
    if (status < 0)
        return status;
    std::vector<StoredLane> lanes;
    const resbuf* rb = chain.get();
    int lane = 0;
    while (rb != nullptr) {
        ++lane;
        // Each lane is its name, width, number and flag, in this order: an
        // item missing or of another kind would shift every lane after it.
        const resbuf* item[4] = {rb, nullptr, nullptr, nullptr};
        for (int k = 1; k < 4 && item[k - 1] != nullptr; ++k)
            item[k] = item[k - 1]->rbnext;
        for (int k = 0; k < 4; ++k)
            if (item[k] == nullptr || item[k]->restype != kLaneItems[k].code) {
                NameMalformedLane(handle, lane, kLaneItems[k], item[k]);
                return -6;
            }
        lanes.push_back({item[0]->resval.rstring, item[1]->resval.rreal, item[2]->resval.rint, item[3]->resval.rint});
        rb = item[3]->rbnext;
    }
    if (NameUnusableLane(handle, lanes))
        return -6;
    for (const StoredLane& l : lanes)
        InsertLane(laneSet, l.name, l.width, l.number, l.flag);
    return static_cast<int>(lanes.size());
}

int WriteLanes(const wchar_t* handle, const CStringArray* laneSet)
{
    resbuf head{};
    resbuf* tail = &head;
    const int size = static_cast<int>(laneSet[0].GetSize());
    for (int i = 0; i < size; ++i) {
        tail = tail->rbnext = acutBuildList(1, static_cast<const wchar_t*>(laneSet[1][i]), 40,
                                            _wtof(laneSet[2][i]), 70, _wtoi(laneSet[0][i]), 70,
                                            _wtoi(laneSet[3][i]), 0);
        while (tail->rbnext != nullptr)
            tail = tail->rbnext;
    }
    ChainHolder chain(head.rbnext);
    const int result = WriteXrecordChain(LaneDataDictionary(handle), L"LANES", chain.get());
    return result == 1 ? size : result;
}

void ReadAlignmentCategory(const wchar_t* handle, DesignParameterRecord* record)
{
    double speed = 0.0;
    if (IAeccAlignment* alignment = AlignmentOfHandle(handle)) {
        speed = GetAlignmentDesignSpeed(alignment);
        alignment->Release();
    }
    CString text;
    text.Format(L"%.3f", speed);
    text.TrimRight(L'0');
    text.TrimRight(L'.');
    (*record)[7] = text;
    const CString dictionary = LaneDataDictionary(handle);
    for (int i = 0; i < 7; ++i) {
        KeluaXrecord xrecord(dictionary, kCategoryKeys[i], AcDb::kForRead);
        CString value;
        if (!xrecord.Get(1, &value, 0))
            value.Empty();
        (*record)[i] = value;
    }
}

int StoredCategoryIndex(const CString& text, int last, const CString& handle, const CString& first)
{
    long long index = 0;
    if (text.IsEmpty() || WholeNumber(text, 0, last, index))
        return static_cast<int>(index);
    CString reason;
    // Without a last category (an index past the list is reported as unknown) only the floor stands.
    if (last == INT_MAX)
        reason = L"keine ganze Zahl ab 0";
    else
        reason.Format(L"keine Kategorie von 0 bis %d", last);
    NameUnusableValue({L"W\u00f6rterbuch " + LaneDataDictionary(handle), kCategoryKeys[0]}, text, reason,
                      L"0 (" + first + L")");
    return 0;
}

void WriteAlignmentCategory(const wchar_t* handle, DesignParameterRecord* record)
{
    if (!(*record)[7].IsEmpty()) {
        if (IAeccAlignment* alignment = AlignmentOfHandle(handle)) {
            SetAlignmentDesignSpeed(alignment, _wtof((*record)[7]));
            alignment->Release();
        }
    }
    const CString dictionary = LaneDataDictionary(handle);
    for (int i : kWriteOrder) {
        if ((*record)[i].IsEmpty())
            continue;
        KeluaXrecord xrecord(dictionary, kCategoryKeys[i], AcDb::kForWrite);
        xrecord.Set(1, (*record)[i]);
    }
}
