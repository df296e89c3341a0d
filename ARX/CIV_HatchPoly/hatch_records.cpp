#include "hatch_records.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <set>
#include <vector>

#include "KeluaXdata.h"
#include "KeluaXrecord.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbentity.h"
#include "acad/dbhandle.h"
#include "acad/dbhatch.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/dbopen.h"
#include "acad/dbxrecord.h"
#include "acad/resbuf.h"
#include "acad/acutads.h"
#include "entity_access.h"
#include "hatch_poly.h"
#include "hatch_reactor.h"
#include "hatchpoly_msg.h"
#include "stored_handle.h"
#include "stored_number.h"

using namespace hatch_key;

namespace {

AcDbDatabase* WorkingDatabase() { return acdbHostApplicationServices()->workingDatabase(); }

// The keys of a hatching's settings, each with the group its writer keeps it
// in (the four points only for a hatching of four points).
struct SettingKey {
    const wchar_t* key;
    int code;
};
constexpr SettingKey kSettingKeys[] = {
    {kBoundaryType, 1}, {kEdgesUp, 1},         {kEdgesDown, 1},    {kPointsHolder, 1}, {kPoints, 10},
    {kHatchType, 1},    {kLayer, 1},           {kDensity, 1},      {kVariableDensity, 1}, {kPerpendicular, 1},
    {kBisectors, 1},    {kScaleLong, 1},       {kScaleShort, 1},   {kPatternLines, 1}, {kPatternSolid, 1},
    {kSolidColor, 90}};

// Defaults of a drawing without last-used record.
constexpr const wchar_t* kDefaultDensity = L"2.0";
constexpr const wchar_t* kDefaultLong = L"100";
constexpr const wchar_t* kDefaultShort = L"50";
constexpr int kDefaultSolidColor = 82;

CString FlagText(int value) { return value ? L"1" : L"0"; }

// Replaces the xrecord key of the dictionary (open for write) by the chain,
// which stays the caller's.
bool SetXrecord(AcDbDictionary* dict, const wchar_t* key, const resbuf* chain)
{
    AcDbObject* found = nullptr;
    if (dict->getAt(key, found, AcDb::kForWrite) == Acad::eOk) {
        auto* xrecord = AcDbXrecord::cast(found);
        const bool ok = xrecord != nullptr && xrecord->setFromRbChain(*chain) == Acad::eOk;
        found->close();
        return ok;
    }
    auto* xrecord = new AcDbXrecord;
    AcDbObjectId id;
    if (xrecord->setFromRbChain(*chain) != Acad::eOk || dict->setAt(key, xrecord, id) != Acad::eOk) {
        delete xrecord;
        return false;
    }
    xrecord->close();
    return true;
}

bool SetText(AcDbDictionary* dict, const wchar_t* key, const CString& text)
{
    resbuf* chain = acutBuildList(1, text.GetString(), 0);
    const bool ok = chain != nullptr && SetXrecord(dict, key, chain);
    acutRelRb(chain);
    return ok;
}

bool SetPoints(AcDbDictionary* dict, const wchar_t* key, const AcGePoint3dArray& points)
{
    resbuf head{};
    resbuf* tail = &head;
    for (int i = 0; i < points.length(); ++i) {
        tail->rbnext = acutNewRb(10);
        tail = tail->rbnext;
        tail->resval.rpoint[0] = points[i].x;
        tail->resval.rpoint[1] = points[i].y;
        tail->resval.rpoint[2] = points[i].z;
    }
    const bool ok = head.rbnext != nullptr && SetXrecord(dict, key, head.rbnext);
    acutRelRb(head.rbnext);
    return ok;
}

// Keys 1 to 16 of the hatch into the record dictionary (open for write), in
// record order; false when one failed (the others are written all the same).
// Written straight into the open dictionary: a drawing with thousands of
// hatchings would be searched for it once per key otherwise.
bool WriteSettings(CHatchPoly& hatch, AcDbDictionary* dict)
{
    bool ok = true;
    auto text = [&](const wchar_t* key, const CString& value) { ok = SetText(dict, key, value) && ok; };
    text(kBoundaryType, hatch.m_boundaryType);
    text(kEdgesUp, hatch.m_holderHandlesEdgesUp);
    text(kEdgesDown, hatch.m_holderHandlesEdgesDown);
    text(kPointsHolder, hatch.m_holderHandle4BoundingPoints);
    if (hatch.m_boundingPoints.length() > 0)
        ok = SetPoints(dict, kPoints, hatch.m_boundingPoints) && ok;
    text(kHatchType, hatch.m_cut ? L"CUT" : L"FILL");
    text(kLayer, hatch.m_layer);
    text(kDensity, hatch.m_hatchDensity);
    text(kVariableDensity, FlagText(hatch.m_variableHatchDensity));
    text(kPerpendicular, FlagText(hatch.m_perpendicularLines));
    text(kBisectors, FlagText(hatch.m_considerAngleBisectors));
    text(kScaleLong, hatch.m_scaleLongLines);
    text(kScaleShort, hatch.m_scaleShortLines);
    text(kPatternLines, FlagText(hatch.m_patternLines));
    text(kPatternSolid, FlagText(hatch.m_patternSolid));
    resbuf* color = acutBuildList(90, hatch.m_solidColor, 0);
    ok = color != nullptr && SetXrecord(dict, kSolidColor, color) && ok;
    acutRelRb(color);
    return ok;
}

// The first text of an xrecord of the dictionary (open for read), or false.
bool FirstText(AcDbDictionary* dict, const wchar_t* key, CString& text)
{
    AcDbObject* found = nullptr;
    if (dict->getAt(key, found, AcDb::kForRead) != Acad::eOk)
        return false;
    bool ok = false;
    if (auto* xrecord = AcDbXrecord::cast(found)) {
        resbuf* chain = nullptr;
        if (xrecord->rbChain(&chain) == Acad::eOk && chain != nullptr && chain->restype == 1) {
            text = chain->resval.rstring ? chain->resval.rstring : L"";
            ok = true;
        }
        acutRelRb(chain);
    }
    found->close();
    return ok;
}

// Whether one of the pieces SplitText makes of text at ";" is handle, without
// making them: the search of a pass reads every record.
bool ListHolds(const CString& text, const CString& handle)
{
    const wchar_t* c = text.GetString();
    const wchar_t* end = c + text.GetLength();
    const size_t length = size_t(handle.GetLength());
    while (c < end) {
        const wchar_t* stop = std::find(c, end, L';');
        const wchar_t* first = c;
        const wchar_t* last = stop;
        while (first < last && iswspace(*first))
            ++first;
        while (last > first && iswspace(last[-1]))
            --last;
        if (size_t(last - first) == length && std::equal(first, last, handle.GetString()))
            return true;
        c = stop + 1;
    }
    return false;
}

// Whether the record holds handle in its list under key (list receives the
// pieces of a list that was read).
bool RecordHolds(AcDbObjectId recordId, const CString& key, const CString& handle, CStringArray* list)
{
    AcDbDictionary* record = nullptr;
    if (acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk)
        return false;
    bool holds = false;
    CString text;
    if (FirstText(record, key, text)) {
        if (list) {
            CStringArray pieces;
            SplitText(text, L";", &pieces);
            for (INT_PTR i = 0; i < pieces.GetSize() && !holds; ++i)
                holds = pieces[i] == handle;
            list->Copy(pieces);
        } else {
            holds = ListHolds(text, handle);
        }
    }
    record->close();
    return holds;
}

struct NumberedRecord {
    int n;
    AcDbObjectId id;
};

// The number of a record name "<name>_<n>" (prefix compared ignoring case, as
// the dictionary does), or -1.
int RecordNumber(const wchar_t* entry, const CString& name)
{
    const size_t length = size_t(name.GetLength());
    if (entry == nullptr || _wcsnicmp(entry, name.GetString(), length) != 0 || entry[length] != L'_')
        return -1;
    const wchar_t* digits = entry + length + 1;
    // RecordName writes no leading zeros, so "_01" is no record of number 1.
    if (digits[0] < L'0' || digits[0] > L'9' || (digits[0] == L'0' && digits[1] != 0))
        return -1;
    long long n = 0;
    for (const wchar_t* c = digits; *c; ++c) {
        if (*c < L'0' || *c > L'9' || n > 100000000)
            return -1;
        n = n * 10 + (*c - L'0');
    }
    return int(n);
}

// The records "<name>_<n>" with first <= n < the entry count, by number. One
// walk of the dictionary: looking each number up would cost a walk each.
std::vector<NumberedRecord> NumberedRecords(AcDbDictionary* named, const CString& name, int first)
{
    std::vector<NumberedRecord> out;
    const int count = int(named->numEntries());
    AcDbDictionaryIterator* it = named->newIterator();
    for (; it != nullptr && !it->done(); it->next()) {
        const int n = RecordNumber(it->name(), name);
        if (n >= first && n < count)
            out.push_back({n, it->objectId()});
    }
    delete it;
    std::sort(out.begin(), out.end(), [](const NumberedRecord& a, const NumberedRecord& b) { return a.n < b.n; });
    return out;
}

StoredKey HatchKey(const CString& dictionary, const wchar_t* key)
{
    return {L"W\u00f6rterbuch " + dictionary, key};
}

// A flag is "1" or "0"; another text is named and the field keeps what it
// held (its default).
bool ReadFlag(KeluaXrecord& record, const CString& dictionary, const wchar_t* key, int& field)
{
    CString text;
    if (!record.Get(key, 1, &text, 0))
        return false;
    field = StoredFlag(HatchKey(dictionary, key), text, field != 0) ? 1 : 0;
    return true;
}

// A stored density or line length, as the dialog's field takes it (the
// stored text stays as written, "2,5" is read at the run as 2.5); another
// text is named and the field keeps what it held.
enum class HatchValue { Density, LineLength };
void TakeHatchValue(const CString& dictionary, const wchar_t* key, HatchValue kind, const CString& text,
                    CString& field)
{
    const bool density = kind == HatchValue::Density;
    if (density ? std::isfinite(FieldNumber(text, kHatchDensityLimits)) : HatchLineLength(text) > 0) {
        field = text;
        return;
    }
    NameUnusableValue(HatchKey(dictionary, key), text,
                      density ? NumberRangeText(kHatchDensityLimits) : CString(L"keine ganze Zahl von 1 bis 100"),
                      field);
}

// What each text key of a hatching's record takes, and the default put in
// place of a text it cannot take: a flag "1" or "0", a word of its list, a
// density or a line length as the dialog's fields take them.
enum class HatchText { Flag, Word, Density, LineLength };
struct HatchTextRule {
    const wchar_t* key;
    HatchText kind;
    const wchar_t* fallback;
    std::initializer_list<const wchar_t*> words = {};
};
const HatchTextRule kHatchTextRules[] = {
    {kBoundaryType, HatchText::Word, L"EDGES", {L"EDGES", L"4BOUNDING_POINTS"}},
    {kHatchType, HatchText::Word, L"FILL", {L"CUT", L"FILL"}},
    {kDensity, HatchText::Density, kDefaultDensity},
    {kVariableDensity, HatchText::Flag, L"0"},
    {kPerpendicular, HatchText::Flag, L"0"},
    {kBisectors, HatchText::Flag, L"1"},
    {kScaleLong, HatchText::LineLength, kDefaultLong},
    {kScaleShort, HatchText::LineLength, kDefaultShort},
    {kPatternLines, HatchText::Flag, L"1"},
    {kPatternSolid, HatchText::Flag, L"1"},
};

// Empty when the rule takes text, else the reason it does not.
CString HatchTextFault(const HatchTextRule& rule, const CString& text)
{
    switch (rule.kind) {
    case HatchText::Flag:
        return text == L"1" || text == L"0" ? CString() : CString(L"kein Schalter \"1\" oder \"0\"");
    case HatchText::Word: {
        CString list;
        for (const wchar_t* word : rule.words) {
            if (text == word)
                return CString();
            list += (list.IsEmpty() ? L"keiner der Werte \"" : L", \"") + CString(word) + L"\"";
        }
        return list;
    }
    case HatchText::Density:
        return std::isfinite(FieldNumber(text, kHatchDensityLimits)) ? CString() : NumberRangeText(kHatchDensityLimits);
    case HatchText::LineLength:
        break;
    }
    return HatchLineLength(text) > 0 ? CString() : CString(L"keine ganze Zahl von 1 bis 100");
}

bool ReadText(KeluaXrecord& record, const wchar_t* key, CString& field)
{
    CString text;
    if (!record.Get(key, 1, &text, 0))
        return false;
    field = text;
    return true;
}

}  // namespace

CString RecordName(const CString& name, int n)
{
    CString text;
    text.Format(L"%s_%d", name.GetString(), n);
    return text;
}

CString LastUsedName(const CString& name)
{
    CString text;
    text.Format(L"%s_LDD", name.GetString());
    return text;
}

bool CHatchPoly::copyToDCT_N()
{
    m_recordNumber = 0;
    if (auto& store = HatchLinks().storeRecord)
        return store(*this);
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return false;
    // Numbers of deleted hatchings are taken again.
    std::set<int> used;
    for (const NumberedRecord& record : NumberedRecords(named, m_name, 1))
        used.insert(record.n);
    int n = 1;
    // Numbers at or above the entry count were not listed: ask for those.
    while (used.count(n) || (n >= int(named->numEntries()) && named->has(RecordName(m_name, n))))
        ++n;
    auto* record = new AcDbDictionary;
    AcDbObjectId id;
    if (named->setAt(RecordName(m_name, n), record, id) != Acad::eOk) {
        delete record;
        named->close();
        return false;
    }
    named->close();
    m_recordNumber = n;
    bool ok = WriteSettings(*this, record);
    ok = SetText(record, kHandles, m_handles) && ok;
    record->close();
    return ok;
}

bool CHatchPoly::copyToDCT_LDD()
{
    if (auto& store = HatchLinks().storeLastUsed)
        return store(*this);
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return false;
    const CString dictName = LastUsedName(m_name);
    AcDbDictionary* record = nullptr;
    AcDbObject* found = nullptr;
    if (named->getAt(dictName, found, AcDb::kForWrite) == Acad::eOk) {
        record = AcDbDictionary::cast(found);
        if (record == nullptr)
            found->close();
    } else {
        auto* made = new AcDbDictionary;
        AcDbObjectId id;
        if (named->setAt(dictName, made, id) == Acad::eOk)
            record = made;
        else
            delete made;
    }
    named->close();
    if (record == nullptr)
        return false;
    const bool ok = WriteSettings(*this, record);
    record->close();
    return ok;
}

bool CHatchPoly::copyFromDCT_LDD()
{
    m_holderHandlesEdgesUp.Empty();
    m_holderHandlesEdgesDown.Empty();
    m_holderHandle4BoundingPoints.Empty();
    m_cut = 0;
    m_layer = DefaultHatchLayer(false);
    m_solidColor = kDefaultSolidColor;
    m_hatchDensity = kDefaultDensity;
    m_scaleLongLines = kDefaultLong;
    m_scaleShortLines = kDefaultShort;
    m_considerAngleBisectors = 1;
    m_patternLines = 1;
    m_patternSolid = 1;
    m_boundaryType = L"EDGES";

    // Defaults of the older software, honoured only when they name a colour.
    KeluaXrecord older(L"KELUA_QZ", AcDb::kForRead);
    if (older.HasValue(L"FC_FILLCLR")) {
        CString text;
        if (older.Get(L"FC_LAYER_FILL", 1, &text, 0))
            m_layer = text;
        // A colour index: ByBlock (0) and ByLayer (256) are no fill colour.
        if (older.Get(L"FC_FILLCLR", 1, &text, 0))
            m_solidColor = StoredWhole(HatchKey(L"KELUA_QZ", L"FC_FILLCLR"), text, 1, 255, kDefaultSolidColor);
        if (older.Get(L"FC_DELTA", 1, &text, 0))
            TakeHatchValue(L"KELUA_QZ", L"FC_DELTA", HatchValue::Density, text, m_hatchDensity);
        if (older.Get(L"FC_LONG", 1, &text, 0))
            TakeHatchValue(L"KELUA_QZ", L"FC_LONG", HatchValue::LineLength, text, m_scaleLongLines);
        if (older.Get(L"FC_SHORT", 1, &text, 0))
            TakeHatchValue(L"KELUA_QZ", L"FC_SHORT", HatchValue::LineLength, text, m_scaleShortLines);
        ReadFlag(older, L"KELUA_QZ", L"FC_SIMET", m_considerAngleBisectors);
        ReadFlag(older, L"KELUA_QZ", L"FC_FILLHATCH", m_patternLines);
        ReadFlag(older, L"KELUA_QZ", L"FC_FILLCOL", m_patternSolid);
    }

    KeluaXrecord last(LastUsedName(m_name), AcDb::kForRead);
    if (!last.HasValue(kBoundaryType))
        return false;
    // A key that cannot be read leaves its field as the steps above set it.
    bool ok = ReadText(last, kBoundaryType, m_boundaryType);
    ok = ReadText(last, kEdgesUp, m_holderHandlesEdgesUp) && ok;
    ok = ReadText(last, kEdgesDown, m_holderHandlesEdgesDown) && ok;
    ok = ReadText(last, kPointsHolder, m_holderHandle4BoundingPoints) && ok;
    m_boundingPoints.removeAll();
    AcGePoint3dArray points;
    if (last.Get(kPoints, 10, points))
        for (int i = 0; i < points.length() && i < 4; ++i)
            m_boundingPoints.append(points[i]);
    const CString lastName = LastUsedName(m_name);
    if (m_boundaryType != L"EDGES" && m_boundaryType != L"4BOUNDING_POINTS") {
        NameUnusableValue(HatchKey(lastName, kBoundaryType), m_boundaryType,
                          L"keiner der Werte \"EDGES\", \"4BOUNDING_POINTS\"", L"EDGES");
        m_boundaryType = L"EDGES";
    }
    CString type;
    if (ReadText(last, kHatchType, type)) {
        if (type != L"CUT" && type != L"FILL")
            NameUnusableValue(HatchKey(lastName, kHatchType), type, L"keiner der Werte \"CUT\", \"FILL\"",
                              L"FILL");
        m_cut = type == L"CUT" ? 1 : 0;
    } else
        ok = false;
    ok = ReadText(last, kLayer, m_layer) && ok;
    CString value;
    if (ReadText(last, kDensity, value))
        TakeHatchValue(lastName, kDensity, HatchValue::Density, value, m_hatchDensity);
    else
        ok = false;
    ok = ReadFlag(last, lastName, kVariableDensity, m_variableHatchDensity) && ok;
    ok = ReadFlag(last, lastName, kPerpendicular, m_perpendicularLines) && ok;
    ok = ReadFlag(last, lastName, kBisectors, m_considerAngleBisectors) && ok;
    if (ReadText(last, kScaleLong, value))
        TakeHatchValue(lastName, kScaleLong, HatchValue::LineLength, value, m_scaleLongLines);
    else
        ok = false;
    if (ReadText(last, kScaleShort, value))
        TakeHatchValue(lastName, kScaleShort, HatchValue::LineLength, value, m_scaleShortLines);
    else
        ok = false;
    ok = ReadFlag(last, lastName, kPatternLines, m_patternLines) && ok;
    ok = ReadFlag(last, lastName, kPatternSolid, m_patternSolid) && ok;
    int color = 0;
    if (last.Get(kSolidColor, 90, &color, 0)) {
        CString stored;
        stored.Format(L"%d", color);
        m_solidColor = StoredWhole(HatchKey(lastName, kSolidColor), stored, 1, 255, m_solidColor);
    } else
        ok = false;
    return ok;
}

bool FindRecordByHandle(CString name, int first, CString key, CString handle, CStringArray* list, int* found)
{
    *found = -1;
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return false;
    const std::vector<NumberedRecord> records = NumberedRecords(named, name, first);
    named->close();
    for (const NumberedRecord& record : records) {
        if (list)
            list->RemoveAll();
        if (RecordHolds(record.id, key, handle, list)) {
            *found = record.n;
            break;
        }
    }
    return *found != -1;
}

std::vector<int> RecordNumbers(const CString& name)
{
    std::vector<int> numbers;
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return numbers;
    for (const NumberedRecord& record : NumberedRecords(named, name, 1))
        numbers.push_back(record.n);
    named->close();
    return numbers;
}

void FindAllRecordsByHandle(const CString& name, std::initializer_list<const wchar_t*> keys, const CString& handle,
                            CArray<int>& found)
{
    found.RemoveAll();
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return;
    const std::vector<NumberedRecord> records = NumberedRecords(named, name, 0);
    named->close();
    std::vector<std::vector<int>> perKey(keys.size());
    for (const NumberedRecord& record : records) {
        AcDbDictionary* dict = nullptr;
        if (acdbOpenObject(dict, record.id, AcDb::kForRead) != Acad::eOk)
            continue;
        size_t k = 0;
        for (const wchar_t* key : keys) {
            CString text;
            if (FirstText(dict, key, text) && ListHolds(text, handle))
                perKey[k].push_back(record.n);
            ++k;
        }
        dict->close();
    }
    std::set<int> taken;
    for (const std::vector<int>& numbers : perKey)
        for (int n : numbers)
            if (taken.insert(n).second)
                found.Add(n);
}

bool CopyRecordToLdd(CString name, int n)
{
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return false;
    AcDbObject* found = nullptr;
    AcDbDictionary* from = nullptr;
    if (named->getAt(RecordName(name, n), found, AcDb::kForRead) == Acad::eOk && (from = AcDbDictionary::cast(found)) == nullptr)
        found->close();
    AcDbDictionary* to = nullptr;
    const CString lastUsed = LastUsedName(name);
    if (named->getAt(lastUsed, found, AcDb::kForWrite) == Acad::eOk) {
        if ((to = AcDbDictionary::cast(found)) == nullptr)
            found->close();
    } else {
        auto* made = new AcDbDictionary;
        AcDbObjectId id;
        if (named->setAt(lastUsed, made, id) == Acad::eOk)
            to = made;
        else
            delete made;
    }
    named->close();
    bool ok = from != nullptr && to != nullptr;
    for (const auto& [key, code] : kSettingKeys) {
        resbuf* chain = nullptr;
        AcDbObject* entry = nullptr;
        if (from != nullptr && from->getAt(key, entry, AcDb::kForRead) == Acad::eOk) {
            if (auto* xrecord = AcDbXrecord::cast(entry))
                xrecord->rbChain(&chain);
            entry->close();
        }
        // A value the hatching cannot be built from is named where it is
        // kept, and its default goes into the last-used record instead.
        if (chain != nullptr && chain->restype == 1) {
            const CString text = chain->resval.rstring != nullptr ? chain->resval.rstring : L"";
            for (const HatchTextRule& rule : kHatchTextRules) {
                const CString fault = rule.key == key ? HatchTextFault(rule, text) : CString();
                if (fault.IsEmpty())
                    continue;
                NameUnusableValue(HatchKey(RecordName(name, n), key), text, fault, rule.fallback);
                acutRelRb(chain);
                chain = acutBuildList(1, rule.fallback, 0);
            }
        } else if (chain != nullptr && chain->restype == 90 && (chain->resval.rlong < 1 || chain->resval.rlong > 255)) {
            CString text;
            text.Format(L"%d", static_cast<int>(chain->resval.rlong));
            NameUnusableValue(HatchKey(RecordName(name, n), key), text, L"keine ganze Zahl von 1 bis 255", L"82");
            chain->resval.rlong = kDefaultSolidColor;
        }
        if (chain == nullptr || chain->restype != code || to == nullptr) {
            ok = false;
        } else {
            // The points after the fourth are no boundary points.
            if (code == 10) {
                resbuf* item = chain;
                for (int i = 1; i < 4 && item->rbnext != nullptr && item->rbnext->restype == 10; ++i)
                    item = item->rbnext;
                acutRelRb(item->rbnext);
                item->rbnext = nullptr;
            } else {
                acutRelRb(chain->rbnext);
                chain->rbnext = nullptr;
            }
            ok = SetXrecord(to, key, chain) && ok;
        }
        acutRelRb(chain);
    }
    if (from != nullptr)
        from->close();
    if (to != nullptr)
        to->close();
    return ok;
}

bool RemoveRecord(const CString& name, int n)
{
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk)
        return false;
    AcDbObjectId removed;
    const bool taken = named->remove(RecordName(name, n), removed) == Acad::eOk;
    named->close();
    // Out of the dictionary the record would stay in the drawing unowned.
    AcDbObject* record = nullptr;
    if (taken && acdbOpenAcDbObject(record, removed, AcDb::kForWrite) == Acad::eOk) {
        record->erase();
        record->close();
    }
    return taken;
}

AcDbObjectId ObjectOfHandle(const CString& handle)
{
    AcDbObjectId id;
    AcDbDatabase* db = WorkingDatabase();
    if (db == nullptr || handle.IsEmpty() || db->getAcDbObjectId(id, false, AcDbHandle(handle.GetString())) != Acad::eOk)
        return AcDbObjectId();
    return id;
}

bool EraseEntityById(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk)
        return false;
    const bool erased = entity->erase() == Acad::eOk;
    entity->close();
    return erased;
}

bool EraseEntitiesByHandles(const CStringArray& handles)
{
    bool ok = true;
    for (INT_PTR i = 0; i < handles.GetSize(); ++i)
        ok = EraseEntityById(ObjectOfHandle(handles[i])) && ok;
    return ok;
}

void MarkDrawnEntities(const CString& name, int n, const CStringArray& handles)
{
    const CString record = RecordName(name, n);
    for (INT_PTR i = 0; i < handles.GetSize(); ++i) {
        KeluaXdata data(ObjectOfHandle(handles[i]), AcDb::kForWrite);
        if (data.IsValid())
            data.SetValue(name, record.GetString());
    }
}

namespace {

bool IsHolderPolygon(const AcDbObject* object) { return AcDbPolyline::cast(object) != nullptr; }

// Whether a handle text names an entity erased since the drawing was opened.
bool ErasedSince(const CString& handle)
{
    const AcDbObjectId id = ObjectOfHandle(handle);
    return !id.isNull() && id.isErased();
}

// What hatching n expects of an entity it lists as drawn: its mark, or for a
// hatching drawn before there was one, a line or hatch of its layer that
// carries no extended data at all.
HandleExpectation DrawnByHatching(const CString& name, int n, const CString& layer)
{
    HandleExpectation drawn;
    drawn.markApp = name;
    drawn.markValue = RecordName(name, n);
    drawn.ownedUnmarked = [layer](const AcDbObject* object) {
        return (AcDbLine::cast(object) != nullptr || AcDbHatch::cast(object) != nullptr) &&
               CarriesNoExtendedData(object) && OnLayer(object, layer);
    };
    return drawn;
}

// What a record expects of a holder: an edge, or the four-point polygon,
// that carries the hatchings' notifier.
HandleExpectation Holder(const wchar_t* key)
{
    HandleExpectation holder;
    const bool polygon = std::wcscmp(key, kPointsHolder) == 0;
    holder.takes = polygon ? IsHolderPolygon : IsPathCurve;
    holder.kindText = polygon ? L"kein Polygon" : L"keine Kante";
    holder.notifierKey = KELUACIV_HatchPolyReactor::kKey;
    return holder;
}

// The first group of the xrecord key of the record: its code (0 when the key
// is missing or holds nothing) and, for a text, the text.
int FirstGroup(AcDbDictionary* record, const wchar_t* key, CString& text)
{
    AcDbObject* found = nullptr;
    if (record->getAt(key, found, AcDb::kForRead) != Acad::eOk)
        return 0;
    int code = 0;
    if (auto* xrecord = AcDbXrecord::cast(found)) {
        resbuf* chain = nullptr;
        if (xrecord->rbChain(&chain) == Acad::eOk && chain != nullptr) {
            code = chain->restype;
            if (code == 1 && chain->resval.rstring != nullptr)
                text = chain->resval.rstring;
        }
        acutRelRb(chain);
    }
    found->close();
    return code;
}

}  // namespace

CString HatchRecordFault(const CString& name, int n)
{
    AcDbDatabase* db = WorkingDatabase();
    AcDbDictionary* named = nullptr;
    if (db == nullptr || db->getNamedObjectsDictionary(named, AcDb::kForRead) != Acad::eOk)
        return CString();
    AcDbObject* found = nullptr;
    const bool has = named->getAt(RecordName(name, n), found, AcDb::kForRead) == Acad::eOk;
    named->close();
    if (!has)
        return CString();
    AcDbDictionary* record = AcDbDictionary::cast(found);
    if (record == nullptr) {
        found->close();
        return CString();
    }
    // Every key the writer writes, with the group it writes.
    std::map<const wchar_t*, CString> texts;
    CString fault;
    CString boundary;
    FirstGroup(record, kBoundaryType, boundary);
    const bool fourPoints = boundary == L"4BOUNDING_POINTS";
    std::vector<SettingKey> keys(std::begin(kSettingKeys), std::end(kSettingKeys));
    keys.push_back({kHandles, 1});
    for (const auto& [key, expected] : keys) {
        if (key == kPoints && !fourPoints)
            continue;
        CString text;
        const int code = FirstGroup(record, key, text);
        if (code == 0) {
            fault = MissingKeyFault(key);
            break;
        }
        if (code != expected) {
            fault.Format(L"%s: %s", key,
                         expected == 1 ? L"kein Text" : expected == 10 ? kNoPointKept : kNoWholeNumberKept);
            break;
        }
        texts[key] = text;
    }
    record->close();
    if (!fault.IsEmpty())
        return fault;
    // The holders: the edges of the boundary kind, each once.
    std::vector<std::pair<const wchar_t*, CString>> holders;
    const std::vector<const wchar_t*> holderKeys =
        fourPoints ? std::vector<const wchar_t*>{kPointsHolder} : std::vector<const wchar_t*>{kEdgesUp, kEdgesDown};
    for (const wchar_t* key : holderKeys) {
        CStringArray pieces;
        SplitText(texts[key], L";", &pieces);
        if (pieces.GetSize() == 0 || (fourPoints && pieces.GetSize() != 1))
            return StoredValueFault(key, texts[key], fourPoints ? L"kein Polygon" : L"keine Kante");
        for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
            for (const auto& [other, handle] : holders)
                if (handle == pieces[i])
                    return StoredValueFault(key, pieces[i], SameObjectAs(other));
            // An edge erased since is followed by its erase, never built on.
            CString reason;
            if (ResolveStoredHandle(pieces[i], Holder(key), reason).isNull() &&
                !NamesErasedOwn(pieces[i], Holder(key)))
                return StoredValueFault(key, pieces[i], reason);
            holders.emplace_back(key, pieces[i]);
        }
    }
    // What it drew: its own entities, or the holder polygon it lists too. An
    // entity erased since is passed over by the erase; a handle of nothing
    // may stand for one of its entities under another number.
    CStringArray drawn;
    SplitText(texts[kHandles], L";", &drawn);
    const HandleExpectation own = DrawnByHatching(name, n, texts[kLayer]);
    for (INT_PTR i = 0; i < drawn.GetSize(); ++i) {
        bool holder = false;
        for (const auto& [key, handle] : holders) {
            if (handle != drawn[i])
                continue;
            if (key != kPointsHolder)
                return StoredValueFault(kHandles, drawn[i], SameObjectAs(key));
            holder = true;
        }
        CString reason;
        if (!holder && ResolveStoredHandle(drawn[i], own, reason).isNull() && !NamesErasedOwn(drawn[i], own))
            return StoredValueFault(kHandles, drawn[i], reason);
    }
    return CString();
}

HatchingDrawn ReadHatchingDrawn(const CString& name, int n)
{
    HatchingDrawn drawn;
    drawn.name = name;
    drawn.n = n;
    KeluaXrecord record(RecordName(name, n), AcDb::kForRead);
    record.Get(kLayer, 1, &drawn.layer, 0);
    record.Get(kPointsHolder, 1, &drawn.holder, 0);
    CString text;
    CStringArray pieces;
    if (record.Get(kHandles, 1, &text, 0))
        SplitText(text, L";", &pieces);
    for (INT_PTR i = 0; i < pieces.GetSize(); ++i)
        drawn.handles.push_back(pieces[i]);
    return drawn;
}

int EraseHatchingDrawn(const HatchingDrawn& drawn, bool withHolder)
{
    const HandleExpectation own = DrawnByHatching(drawn.name, drawn.n, drawn.layer);
    int erased = 0;
    for (const CString& handle : drawn.handles) {
        const bool holder = !drawn.holder.IsEmpty() && handle == drawn.holder;
        if (holder && !withHolder)
            continue;
        CString reason;
        // The holder polygon goes with its hatching as one it drew.
        const AcDbObjectId id = ResolveStoredHandle(handle, holder ? Holder(kPointsHolder) : own, reason);
        if (!id.isNull() && EraseEntityById(id)) {
            ++erased;
            continue;
        }
        // An entity erased since leaves nothing to do.
        if (!ErasedSince(handle))
            NameRefusedValue({L"W\u00f6rterbuch " + RecordName(drawn.name, drawn.n), kHandles}, handle, reason,
                             L"nicht gel\u00f6scht");
    }
    // One carrying its mark that the list lost (emptied, or a handle of
    // nothing in its place) goes too, so that nothing is drawn twice.
    resbuf* filter = acutBuildList(-3, 1001, drawn.name.GetString(), 0);
    const std::vector<AcDbObjectId> marked = SelectAllMatching(filter);
    acutRelRb(filter);
    for (const AcDbObjectId& id : marked) {
        const CString handle = HandleToText(id.handle());
        CString reason;
        if (handle != drawn.holder && !ResolveStoredHandle(handle, own, reason).isNull() && EraseEntityById(id))
            ++erased;
    }
    return erased;
}

