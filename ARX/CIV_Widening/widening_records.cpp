#include "widening_records.h"

#include <cmath>

#include "KeluaXdata.h"
#include "acad/dbopen.h"
#include "entity_access.h"
#include "stored_number.h"

namespace {

template <class T>
void Read(KeluaXdata& data, const ACHAR* key, T& field, T fallback)
{
    if (!data.GetValue(key, &field, 0))
        field = fallback;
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
    data.SetValue(L"WID_TYPE1", w.type1);
    data.SetValue(L"WID_TYPE2", w.type2);
    data.SetValue(L"WID_TYPE3", w.type3);
    data.SetValue(L"WID_ANCHOR", w.anchor);
    data.SetValue(L"WID_DEFINITION", w.definition & 1);
    data.SetValue(L"WID_SIDE", w.side);
    data.SetValue(L"WID_DIRECTION", w.direction);
    data.SetValue(L"WID_STATION0", w.station0);
    data.SetValue(L"WID_STATION1", w.station1);
    data.SetValue(L"WID_OFFSET", w.offset);
    // Hand-entered lengths are marked by a speed of -1.
    data.SetValue(L"WID_SPEED", (w.definition & 2) ? -1.0 : w.speed);
    data.SetValue(L"WID_LENGTH1", w.length1);
    data.SetValue(L"WID_LENGTH2", w.length2);
    data.SetValue(L"WID_MIDLENGTH", w.midLength);
    data.SetValue(L"WID_R1", w.r1);
    data.SetValue(L"WID_R2", w.r2);
    data.SetValue(L"WID_R3", w.r3);
    data.SetValue(L"WID_R4", w.r4);
    data.SetValue(L"WID_P0", w.p0);
    data.SetValue(L"WID_P1", w.p1);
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
    data.SetValue(L"BUS_ANCHOR", b.anchor);
    data.SetValue(L"BUS_SIDE", b.side);
    data.SetValue(L"BUS_DIRECTION", b.direction);
    data.SetValue(L"BUS_STATION", b.station);
    data.SetValue(L"BUS_T", b.t);
    data.SetValue(L"BUS_A", b.a);
    data.SetValue(L"BUS_L", b.l);
    data.SetValue(L"BUS_B", b.b);
    data.SetValue(L"BUS_R1", b.r1);
    data.SetValue(L"BUS_R2", b.r2);
    data.SetValue(L"BUS_R3", b.r3);
    data.SetValue(L"BUS_R4", b.r4);
    data.SetValue(L"BUS_P0", b.p0);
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
    Read(data, L"WID_TYPE1", w.type1, 0);
    Read(data, L"WID_TYPE2", w.type2, 0);
    Read(data, L"WID_TYPE3", w.type3, 0);
    Read(data, L"WID_ANCHOR", w.anchor, 0);
    Read(data, L"WID_DEFINITION", w.definition, 0);
    Read(data, L"WID_SIDE", w.side, 0);
    Read(data, L"WID_DIRECTION", w.direction, 0);
    Read(data, L"WID_STATION0", w.station0, 0.0);
    Read(data, L"WID_STATION1", w.station1, 0.0);
    Read(data, L"WID_OFFSET", w.offset, 3.0);
    Read(data, L"WID_SPEED", w.speed, 130.0);
    Read(data, L"WID_LENGTH1", w.length1, 50.0);
    Read(data, L"WID_LENGTH2", w.length2, 50.0);
    Read(data, L"WID_MIDLENGTH", w.midLength, 50.0);
    Read(data, L"WID_R1", w.r1, 50.0);
    Read(data, L"WID_R2", w.r2, 50.0);
    Read(data, L"WID_R3", w.r3, 50.0);
    Read(data, L"WID_R4", w.r4, 50.0);
    Read(data, L"WID_P0", w.p0, AcGePoint3d());
    Read(data, L"WID_P1", w.p1, AcGePoint3d());
    if (w.speed < 0.0) {
        w.speed = 130.0;
        w.definition |= 2;
    }
    if (mainHandle && !data.GetValue(L"C3D_MAINHANDLE", mainHandle, 0))
        mainHandle->Empty();
    record = w;
    return true;
}

namespace {

CString Fault(const wchar_t* key, double value, const FieldLimits& limits)
{
    CString text;
    text.Format(L"%s %g: ", key, value);
    return text + NumberRangeText(limits);
}

bool Within(double value, const FieldLimits& limits)
{
    CString text;
    text.Format(L"%.17g", value);
    return std::isfinite(FieldNumber(text, limits));
}

}  // namespace

CString StoredWideningFault(const twidening& w)
{
    const FieldLimits size{FieldFloor::AboveZero, kMaxDimension};
    const FieldLimits position{FieldFloor::None, kMaxPosition};
    if (!Within(w.offset, size))
        return Fault(L"WID_OFFSET", w.offset, size);
    // A straight part "to the end of the base" is stored as 1e15.
    const FieldLimits straight{FieldFloor::AboveZero, 1e15};
    const struct {
        bool used;
        const wchar_t* key;
        double value;
        FieldLimits limits;
    } parts[] = {
        {w.type1 >= 0, L"WID_LENGTH1", w.length1, size},
        {w.type2 >= 0, L"WID_LENGTH2", w.length2, size},
        {w.type3 >= 0 && (w.definition & 1) == 0, L"WID_MIDLENGTH", w.midLength, straight},
        {w.anchor == 0, L"WID_STATION0", w.station0, position},
        {w.anchor == 0 && (w.definition & 1) != 0, L"WID_STATION1", w.station1, position},
    };
    for (const auto& part : parts)
        if (part.used && !Within(part.value, part.limits))
            return Fault(part.key, part.value, part.limits);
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
    Read(data, L"BUS_ANCHOR", b.anchor, 0);
    Read(data, L"BUS_SIDE", b.side, 0);
    Read(data, L"BUS_DIRECTION", b.direction, 0);
    Read(data, L"BUS_STATION", b.station, 0.0);
    Read(data, L"BUS_T", b.t, 3.0);
    Read(data, L"BUS_A", b.a, 16.0);
    Read(data, L"BUS_L", b.l, 12.0);
    Read(data, L"BUS_B", b.b, 12.0);
    Read(data, L"BUS_R1", b.r1, 40.0);
    Read(data, L"BUS_R2", b.r2, 30.0);
    Read(data, L"BUS_R3", b.r3, 20.0);
    Read(data, L"BUS_R4", b.r4, 40.0);
    Read(data, L"BUS_P0", b.p0, AcGePoint3d());
    if (mainHandle && !data.GetValue(L"C3D_MAINHANDLE", mainHandle, 0))
        mainHandle->Empty();
    record = b;
    return true;
}
