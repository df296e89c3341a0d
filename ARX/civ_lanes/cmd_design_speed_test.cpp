// CIV_LANESTEST: design speed 100 at the start of a picked alignment.

#include "acad/acedads.h"
#include "acad/dbopen.h"
#include "civil_connection.h"
#include "lanes_commands.h"
#include "lanes_msg.h"
#include "picked_curve.h"
#include "win/atlcom.h"
#include "win/ui.h"

namespace {

VARIANT IndexVariant(long index)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = index;
    return v;
}

void SetSpeedAtStart(IAeccAlignment* alignment)
{
    double start = 0.0;
    CComPtr<IAeccDesignSpeeds> speeds;
    if (FAILED(alignment->get_StartingStation(&start)) || FAILED(alignment->get_DesignSpeeds(&speeds)) ||
        !speeds)
        return;
    long count = 0;
    speeds->get_Count(&count);
    if (count > 1)
        return;
    // The entries are kept in station order, so the old one is not always at
    // index 0 once the new one is in: it follows it when it lies further on.
    double oldStation = start;
    if (count == 1) {
        CComPtr<IAeccDesignSpeed> old;
        if (FAILED(speeds->Item(IndexVariant(0), &old)) || !old || FAILED(old->get_Station(&oldStation)))
            return;
    }
    CComPtr<IAeccDesignSpeed> added;
    if (FAILED(speeds->Add(start, &added)) || !added)
        return;
    added->put_Value(100.0);
    if (count == 1)
        speeds->Remove(IndexVariant(oldStation > start ? 1 : 0));
}

}  // namespace

void DesignSpeedTestCommand()
{
    ads_name name;
    ads_point point;
    if (acedEntSel(L"", name, point) != RTNORM)
        return;
    AcDbObjectId id;
    if (acdbGetObjectId(id, name) != Acad::eOk)
        return;
    CivilConnection connection(true, false);
    if (!connection.Ok())
        return;
    CComPtr<IDispatch> object;
    object.p = connection.ObjectOf(id);
    CComPtr<IAeccAlignment> alignment;
    alignment.p = AsAlignment(object);
    if (alignment)
        SetSpeedAtStart(alignment);
    else
        AfxMessageBox(PickRefusalText(GetMsg('D', 10040), PickedEntityName(id)), MB_OK | MB_ICONERROR);
}
