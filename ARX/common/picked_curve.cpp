#include "picked_curve.h"

#include <cwchar>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/world_curve.h"
#include "entity_access.h"

namespace {

bool HasDxfName(const AcDbEntity* entity, const wchar_t* name)
{
    const ACHAR* dxf = entity->isA() != nullptr ? entity->isA()->dxfName() : nullptr;
    return dxf != nullptr && std::wcscmp(dxf, name) == 0;
}

unsigned KindOf(const AcDbEntity* entity)
{
    if (AcDbLine::cast(entity))
        return kPickLine;
    if (AcDbArc::cast(entity))
        return kPickArc;
    if (AcDbPolyline::cast(entity))
        return kPickLwPolyline;
    if (AcDb2dPolyline::cast(entity))
        return kPick2dPolyline;
    if (AcDb3dPolyline::cast(entity))
        return kPick3dPolyline;
    if (HasDxfName(entity, L"AECC_ALIGNMENT"))
        return kPickAlignment;
    if (HasDxfName(entity, L"AECC_FEATURE_LINE"))
        return kPickFeatureLine;
    return 0;
}

}  // namespace

CString PickedEntityName(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    const CString name = CString(vantor::curves::kindName(entity).c_str()) + L" " + HandleToText(id.handle());
    entity->close();
    return name;
}

PickedCurveCheck CheckPickedCurve(const AcDbEntity* entity, unsigned kinds)
{
    PickedCurveCheck check;
    if (entity == nullptr)
        return check;
    check.kind = vantor::curves::kindName(entity).c_str();
    check.handle = HandleToText(entity->objectId().handle());
    if ((KindOf(entity) & kinds) == 0)
        check.fault = PickedCurveFault::kWrongKind;
    else if (vantor::curves::isNotInPlan(entity))
        check.fault = PickedCurveFault::kNotInPlan;
    else if (const wchar_t* why = vantor::curves::noPathReason(entity)) {
        check.fault = PickedCurveFault::kNoPath;
        check.why = why;
    }
    return check;
}
