/*
 * Tests picked entities and words their refusals. CheckPickedCurve tests kind, plane and path in
 * that order, and the first test that fails sets the fault. PickedObjectRefusal does the same job
 * for picks by DXF class, and PickRefusalText joins a name to a message.
 */
#include "picked_curve.h"

#include <cwchar>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/dbopen.h"
#include "acad/dbpolyline.h"
#include "acad/world_curve.h"
#include "checked_format.h"
#include "entity_access.h"

namespace {

// Gives one bit of PickedCurveKind, or 0 for other entities, which no mask of kinds can match.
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

CString EntityName(const AcDbEntity* entity)
{
    return CString(vantor::curves::kindName(entity).c_str()) + L" " + HandleToText(entity->objectId().handle());
}

}  // namespace

CString PickedEntityName(AcDbObjectId id)
{
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk)
        return CString();
    const CString name = EntityName(entity);
    entity->close();
    return name;
}

CString PickedObjectRefusal(const AcDbEntity* entity, std::initializer_list<const wchar_t*> dxfNames)
{
    // An empty result means accepted, so an empty list of names refuses every entity.
    for (const wchar_t* name : dxfNames)
        if (HasDxfName(entity, name))
            return CString();
    return EntityName(entity);
}

CString PickRefusalText(const CString& message, const CString& entityName)
{
    // A message file of before the name was given keeps its words.
    if (message.Find(L'%') < 0)
        return message + L" (" + entityName + L")";
    CString text;
    text.Format(CheckedFormat(message, L"%s"), entityName.GetString());
    return text;
}

PickedCurveCheck CheckPickedCurve(const AcDbEntity* entity, unsigned kinds)
{
    PickedCurveCheck check;
    // A null entity comes back with kNone, so Refused() is false and the caller has to test for
    // null itself.
    if (entity == nullptr)
        return check;
    check.kind = vantor::curves::kindName(entity).c_str();
    check.handle = HandleToText(entity->objectId().handle());
    // With lines and arcs allowed the mask is 1 + 2 = 3; a lightweight polyline gives 4, and 4 & 3
    // is 0, a wrong kind.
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
