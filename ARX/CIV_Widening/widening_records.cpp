#include "widening_records.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "KeluaXdata.h"
#include "acad/dbopen.h"
#include "entity_access.h"
#include "outline_geometry.h"
#include "stored_handle.h"
#include "stored_number.h"

namespace {

const wchar_t* KindKept(int) { return kNoWholeNumberKept; }
const wchar_t* KindKept(double) { return kNoNumberKept; }
const wchar_t* KindKept(const AcGePoint3d&) { return kNoPointKept; }

// A key that is missing (or left without a value) or holds another kind of
// value (a text where a number is kept) takes its default and is named in
// unread, so that the rebuild leaves the element as drawn.
template <class T>
void Read(KeluaXdata& data, const ACHAR* key, T& field, T fallback, CString& unread)
{
    if (data.GetValue(key, &field, 0))
        return;
    field = fallback;
    if (!unread.IsEmpty())
        return;
    CString shown;
    if (data.GetShown(key, &shown))
        unread = StoredValueFault(key, shown, KindKept(fallback));
    else
        unread = MissingKeyFault(key);
}

}  // namespace

namespace {

// The keys of a record's extended data: the field each keeps and the value a
// missing key reads as. The writer and the reader both go through the table.
template <class Record>
struct StoredKeyOf {
    const wchar_t* key;
    std::variant<int Record::*, double Record::*, AcGePoint3d Record::*> field;
    double fallback = 0.0;  // a point's: the origin
};

const StoredKeyOf<twidening> kWideningKeys[] = {
    {L"WID_TYPE1", &twidening::type1},       {L"WID_TYPE2", &twidening::type2},
    {L"WID_TYPE3", &twidening::type3},       {L"WID_ANCHOR", &twidening::anchor},
    {L"WID_DEFINITION", &twidening::definition}, {L"WID_SIDE", &twidening::side},
    {L"WID_DIRECTION", &twidening::direction}, {L"WID_STATION0", &twidening::station0},
    {L"WID_STATION1", &twidening::station1}, {L"WID_OFFSET", &twidening::offset, 3.0},
    {L"WID_SPEED", &twidening::speed, 130.0}, {L"WID_LENGTH1", &twidening::length1, 50.0},
    {L"WID_LENGTH2", &twidening::length2, 50.0}, {L"WID_MIDLENGTH", &twidening::midLength, 50.0},
    {L"WID_R1", &twidening::r1, 50.0},       {L"WID_R2", &twidening::r2, 50.0},
    {L"WID_R3", &twidening::r3, 50.0},       {L"WID_R4", &twidening::r4, 50.0},
    {L"WID_P0", &twidening::p0},             {L"WID_P1", &twidening::p1},
};

const StoredKeyOf<tbusstop> kBusStopKeys[] = {
    {L"BUS_ANCHOR", &tbusstop::anchor},  {L"BUS_SIDE", &tbusstop::side},
    {L"BUS_DIRECTION", &tbusstop::direction}, {L"BUS_STATION", &tbusstop::station},
    {L"BUS_T", &tbusstop::t, 3.0},       {L"BUS_A", &tbusstop::a, 16.0},
    {L"BUS_L", &tbusstop::l, 12.0},      {L"BUS_B", &tbusstop::b, 12.0},
    {L"BUS_R1", &tbusstop::r1, 40.0},    {L"BUS_R2", &tbusstop::r2, 30.0},
    {L"BUS_R3", &tbusstop::r3, 20.0},    {L"BUS_R4", &tbusstop::r4, 40.0},
    {L"BUS_P0", &tbusstop::p0},
};

template <class Record, size_t N>
void WriteKeys(KeluaXdata& data, const StoredKeyOf<Record> (&keys)[N], const Record& record)
{
    for (const auto& k : keys)
        std::visit([&](auto member) { data.SetValue(k.key, record.*member); }, k.field);
}

template <class Record, size_t N>
void ReadKeys(KeluaXdata& data, const StoredKeyOf<Record> (&keys)[N], Record& record)
{
    for (const auto& k : keys)
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(record.*member)>;
                Field fallback{};
                if constexpr (!std::is_same_v<Field, AcGePoint3d>)
                    fallback = static_cast<Field>(k.fallback);
                Read(data, k.key, record.*member, fallback, record.unread);
            },
            k.field);
}

}  // namespace

bool WriteWideningData(AcDbObjectId element, AcDbObjectId base, const twidening& w)
{
    const CString handle = EntityHandleText(base);
    KeluaXdata data(element, AcDb::kForWrite);
    if (!data.IsValid())
        return false;
    data.SetValue(L"CIV_WIDENING", 0);
    data.SetValue(L"C3D_MAINHANDLE", static_cast<const ACHAR*>(handle));
    twidening stored = w;
    stored.definition = w.definition & 1;
    // Hand-entered lengths are marked by a speed of -1.
    if (w.definition & 2)
        stored.speed = -1.0;
    WriteKeys(data, kWideningKeys, stored);
    data.Close();
    return true;
}

bool WriteBusStopData(AcDbObjectId element, AcDbObjectId base, const tbusstop& b)
{
    const CString handle = EntityHandleText(base);
    KeluaXdata data(element, AcDb::kForWrite);
    if (!data.IsValid())
        return false;
    data.SetValue(L"C3D_BUSSTOP", 0);
    data.SetValue(L"C3D_MAINHANDLE", static_cast<const ACHAR*>(handle));
    WriteKeys(data, kBusStopKeys, b);
    data.Close();
    return true;
}

bool ReadWideningData(AcDbObjectId element, twidening& record, CString* mainHandle)
{
    KeluaXdata data(element, AcDb::kForRead);
    int mark = -1;
    if (!data.IsValid() || !data.GetValue(L"CIV_WIDENING", &mark, 0) || mark < 0)
        return false;
    twidening w;
    ReadKeys(data, kWideningKeys, w);
    w.storedDefinition = w.definition;
    // Only the writer's mark for lengths by hand; any other negative speed
    // is a bad value, named by the check.
    if (w.speed == -1.0) {
        w.speed = 130.0;
        w.definition |= 2;
    }
    if (mainHandle && !data.GetValue(L"C3D_MAINHANDLE", mainHandle, 0))
        mainHandle->Empty();
    record = w;
    return true;
}

namespace {

// One key of a widening's or bus bay's extended data as its use takes it:
// a code from a list, or a number within the limits its dialog or vehicle
// file applies (least: the smallest that still gives an outline, 0 none).
// A key its record does not use (a closing left out) is not looked at.
struct KeyRule {
    bool used;
    const wchar_t* key;
    double value;
    FieldLimits limits;
    double least = 0.0;
    std::initializer_list<int> codes = {};
};

CString Fault(const KeyRule& rule)
{
    CString text;
    text.Format(L"%s %s: ", rule.key, StoredRealText(rule.value).GetString());
    if (rule.codes.size() != 0)
        return text + CodeListText(rule.codes);
    if (rule.least > 0.0) {
        CString range;
        range.Format(L"keine Zahl von %g bis %g", rule.least, rule.limits.most);
        return text + range;
    }
    return text + NumberRangeText(rule.limits);
}

bool Takes(const KeyRule& rule)
{
    if (rule.codes.size() != 0) {
        for (int code : rule.codes)
            if (rule.value == code)
                return true;
        return false;
    }
    return StoredRealWithin(rule.value, rule.limits) && rule.value >= rule.least;
}

CString FirstFault(std::initializer_list<KeyRule> rules)
{
    for (const KeyRule& rule : rules)
        if (rule.used && !Takes(rule))
            return Fault(rule);
    return CString();
}

bool PointWithin(const AcGePoint3d& p, const FieldLimits& limits)
{
    return StoredRealWithin(p.x, limits) && StoredRealWithin(p.y, limits) &&
           (p.z == 0.0 || StoredRealWithin(p.z, limits));
}

constexpr FieldLimits kSize{FieldFloor::AboveZero, kMaxDimension};
constexpr FieldLimits kPosition{FieldFloor::None, kMaxPosition};

}  // namespace

CString StoredWideningFault(const twidening& w)
{
    // A straight part "to the end of the base" is stored as 1e15.
    const FieldLimits straight{FieldFloor::AboveZero, 1e15};
    const FieldLimits anyCode{FieldFloor::None, 1e9};
    const bool byStations = w.anchor == 0;
    const bool byEnds = (w.definition & 1) != 0;
    const bool byHand = (w.definition & 2) != 0;
    if (!w.unread.IsEmpty())
        return w.unread;
    return FirstFault({
        {true, L"WID_TYPE1", double(w.type1), anyCode, 0.0, {-1, 0, 1, 2, 3}},
        {true, L"WID_TYPE2", double(w.type2), anyCode, 0.0, {-1, 0, 1, 2, 3}},
        {true, L"WID_TYPE3", double(w.type3), anyCode, 0.0, {-1, 0}},
        {true, L"WID_ANCHOR", double(w.anchor), anyCode, 0.0, {0, 1}},
        {true, L"WID_DEFINITION", double(w.storedDefinition), anyCode, 0.0, {0, 1}},
        {true, L"WID_SIDE", double(w.side), anyCode, 0.0, {1, -1}},
        {true, L"WID_DIRECTION", double(w.direction), anyCode, 0.0, {0, 1}},
        {true, L"WID_OFFSET", w.offset, kSize},
        {!byHand, L"WID_SPEED", w.speed, {FieldFloor::Zero, kMaxDimension}},
        {w.type1 >= 0, L"WID_LENGTH1", w.length1, kSize},
        {w.type2 >= 0, L"WID_LENGTH2", w.length2, kSize},
        {w.type3 >= 0 && !byEnds, L"WID_MIDLENGTH", w.midLength, straight},
        {w.type1 >= 0, L"WID_R1", w.r1, kSize},
        {w.type1 >= 0, L"WID_R2", w.r2, kSize},
        {w.type2 >= 0, L"WID_R3", w.r3, kSize},
        {w.type2 >= 0, L"WID_R4", w.r4, kSize},
        {byStations, L"WID_STATION0", w.station0, kPosition},
        {byStations && byEnds, L"WID_STATION1", w.station1, kPosition},
        {!byStations, L"WID_P0", PointWithin(w.p0, kPosition) ? 0.0 : w.p0.x, kPosition},
        {!byStations && byEnds, L"WID_P1", PointWithin(w.p1, kPosition) ? 0.0 : w.p1.x, kPosition},
    });
}

CString StoredBusStopFault(const tbusstop& b)
{
    // As the vehicle file gives them: lengths and radii up to 1000 m, each
    // at least a millimetre but the bay's length, which may be 0.
    const FieldLimits dimension{FieldFloor::Zero, 1000.0};
    const FieldLimits anyCode{FieldFloor::None, 1e9};
    if (!b.unread.IsEmpty())
        return b.unread;
    const CString fault = FirstFault({
        {true, L"BUS_SIDE", double(b.side), anyCode, 0.0, {1, -1}},
        {true, L"BUS_DIRECTION", double(b.direction), anyCode, 0.0, {0, 1}},
        {true, L"BUS_ANCHOR", double(b.anchor), anyCode, 0.0, {0, 1}},
        {b.anchor == 0, L"BUS_STATION", b.station, kPosition},
        {b.anchor != 0, L"BUS_P0", PointWithin(b.p0, kPosition) ? 0.0 : b.p0.x, kPosition},
        {true, L"BUS_T", b.t, dimension, 0.001},
        {true, L"BUS_A", b.a, dimension, 0.001},
        {true, L"BUS_L", b.l, dimension},
        {true, L"BUS_B", b.b, dimension, 0.001},
        {true, L"BUS_R1", b.r1, dimension, 0.001},
        {true, L"BUS_R2", b.r2, dimension, 0.001},
        {true, L"BUS_R3", b.r3, dimension, 0.001},
        {true, L"BUS_R4", b.r4, dimension, 0.001},
    });
    if (!fault.IsEmpty())
        return fault;
    // The bay's length holds the arcs' ends beside it: shorter, the outline
    // would run back on itself.
    twidening w;
    BusStopToWideningRecord(b, w);
    if (!(w.midLength >= 0.0)) {
        CString text;
        text.Format(L"BUS_L %s: k\u00fcrzer als die Ausrundungen R2 und R3 an ihm (%s m)",
                    StoredRealText(b.l).GetString(), StoredRealText(b.l - w.midLength).GetString());
        return text;
    }
    return CString();
}

bool ReadBusStopData(AcDbObjectId element, tbusstop& record, CString* mainHandle)
{
    KeluaXdata data(element, AcDb::kForRead);
    int mark = -1;
    if (!data.IsValid() || !data.GetValue(L"C3D_BUSSTOP", &mark, 0) || mark < 0)
        return false;
    tbusstop b;
    b.vehicle = -1;
    ReadKeys(data, kBusStopKeys, b);
    if (mainHandle && !data.GetValue(L"C3D_MAINHANDLE", mainHandle, 0))
        mainHandle->Empty();
    record = b;
    return true;
}
