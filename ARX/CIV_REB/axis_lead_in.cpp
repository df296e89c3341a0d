/*
 * Decides whether an alignment starts with the short auxiliary element, and keeps the mark that
 * answers this later. The mark is one integer in the alignment's extended data, written by
 * MarkLeadIn and read back by LeadInOf. LeadInOf finds the first entity, rejects it on length, and
 * then lets the mark decide. Only an alignment without a mark is judged by its geometry, and that
 * result is flagged byShape.
 */
#include "axis_lead_in.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "acad/dbopen.h"
#include "acad/resbuf.h"
#include "com_walk.h"
#include "xdata_xrecord.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr const wchar_t* kMarkApp = L"REB_LEAD_IN";
// The lead-in's length as the host reports it, whatever the easting.
constexpr double kLengthTolerance = 1e-6;
// The spiral continues the lead-in as the host attached it.
constexpr double kAttached = 1e-9;
// A start radius above this counts as straight.
constexpr double kInfinite = 1e308;

// A failed call leaves the id null; opening it then fails, which the callers treat as no object.
AcDbObjectId IdOf(IAeccAlignment* alignment)
{
    LONG_PTR old = 0;
    AcDbObjectId id;
    if (SUCCEEDED(alignment->get_ObjectID(&old)))
        id.setFromOldId(old);
    return id;
}

// The entity the mark names; -1 when the alignment carries no mark.
long MarkedEntity(IAeccAlignment* alignment)
{
    // -1 (no mark) and 0 (marked as having no lead-in) must stay apart: LeadInOf tries the
    // geometry only for -1.
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, IdOf(alignment), AcDb::kForRead) != Acad::eOk)
        return -1;
    resbuf* data = object->xData(kMarkApp);
    object->close();
    long entity = -1;
    // The chain begins with the application name, so the value is the second link. The chain
    // belongs to the caller and is released below, after the number is copied.
    if (data && data->rbnext && data->rbnext->restype == 1071)
        entity = data->rbnext->resval.rlong;
    acutRelRb(data);
    return entity;
}

CComPtr<IAeccAlignmentEntity> EntityWithId(IAeccAlignmentEntities* entities, long id)
{
    CComPtr<IAeccAlignmentEntity> entity;
    // Emptied on failure, so callers need only test for null.
    if (FAILED(entities->EntityAtId(id, &entity)))
        entity.Release();
    return entity;
}

// The first entity in station order: the first one without a predecessor,
// as the geometry reader takes it.
CComPtr<IAeccAlignmentEntity> FirstEntity(IAeccAlignmentEntities* entities)
{
    long count = 0;
    entities->get_Count(&count);
    for (long k = 0; k < count; ++k) {
        CComPtr<IAeccAlignmentEntity> entity;
        long before = 0;
        // An entity that cannot be read is skipped; a predecessor id of 0 means there is none.
        if (SUCCEEDED(entities->Item(IndexVariant(k), &entity)) && entity &&
            SUCCEEDED(entity->get_EntityBefore(&before)) && before == 0)
            return entity;
    }
    return {};
}

CComPtr<IAeccAlignmentSubEntity> Part(IAeccAlignmentEntity* entity)
{
    CComPtr<IAeccAlignmentSubEntity> part;
    if (FAILED(entity->SubEntity(0, &part)))
        part.Release();
    return part;
}

// The getter's result is not looked at: the value starts as NaN, and if it stays so, every
// comparison with it is false and the shape test fails.
double Value(IAeccAlignmentSubEntity* part, HRESULT (IAeccAlignmentSubEntity::*getter)(double*))
{
    double value = std::numeric_limits<double>::quiet_NaN();
    (part->*getter)(&value);
    return value;
}

// A line or arc of 0.003 that a lone spiral continues from its curvature,
// turning the same way: what the import draws ahead of a leading spiral.
bool ShapedAsLeadIn(IAeccAlignmentEntities* entities, IAeccAlignmentEntity* first)
{
    long type = 0, after = 0, parts = 0;
    first->get_Type(&type);
    first->get_EntityAfter(&after);
    first->get_SubEntityCount(&parts);
    // Type 1 is the line and 2 the arc, as the radius test below treats them. An entity of several
    // parts, or one with nothing after it, cannot be a lead-in.
    if ((type != 1 && type != 2) || parts != 1 || after == 0)
        return false;
    CComPtr<IAeccAlignmentEntity> next = EntityWithId(entities, after);
    long nextType = 0, nextParts = 0;
    if (!next || FAILED(next->get_Type(&nextType)) || nextType != 3 || FAILED(next->get_SubEntityCount(&nextParts)) ||
        nextParts != 1)
        return false;
    CComPtr<IAeccAlignmentSubEntity> lead = Part(first), spiral = Part(next);
    if (!lead || !spiral)
        return false;
    const double turn = std::remainder(Value(spiral, &IAeccAlignmentSubEntity::get_StartDirection) -
                                           Value(lead, &IAeccAlignmentSubEntity::get_EndDirection),
                                       2.0 * std::numbers::pi);
    // Written as a negated <= so that NaN is rejected too; a plain > would let it through.
    if (!(std::fabs(turn) <= kAttached))
        return false;
    const double spiralRadius = Value(spiral, &IAeccAlignmentSubEntity::get_RadiusIn);
    // A line has no curvature, so the spiral must start straight as well.
    if (type == 1)
        return spiralRadius > kInfinite;
    const double radius = Value(lead, &IAeccAlignmentSubEntity::get_Radius);
    VARIANT_BOOL clockwise = VARIANT_FALSE;
    long spiralTurn = 0;
    lead->get_Clockwise(&clockwise);
    spiral->get_Direction(&spiralTurn);
    // The radius tolerance is relative: 500 allows a difference of 5e-7. The turning sense must
    // also match, where direction 2 of the spiral pairs with a clockwise arc.
    return std::fabs(spiralRadius - radius) <= 1e-9 * radius && (clockwise != VARIANT_FALSE) == (spiralTurn == 2);
}

}  // namespace

// Does nothing when the alignment cannot be opened for writing, so it must not be held open
// elsewhere at that time. The id is stored as a 32-bit integer, which is what group code 1071
// holds.
void MarkLeadIn(IAeccAlignment* alignment, long entity)
{
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, IdOf(alignment), AcDb::kForWrite) != Acad::eOk)
        return;
    resbuf* value = acutNewRb(1071);
    value->resval.rlong = static_cast<Adesk::Int32>(entity);
    SetEntityXData(object, kMarkApp, value, true);
    object->close();
}

LeadIn LeadInOf(IAeccAlignment* alignment)
{
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(alignment->get_Entities(&entities)) || !entities)
        return {};
    CComPtr<IAeccAlignmentEntity> first = FirstEntity(entities);
    if (!first)
        return {};
    double length = 0.0;
    first->get_Length(&length);
    // The length starts at 0, so a failed query is rejected here as well, before the mark is read.
    if (!(std::fabs(length - kLeadIn) <= kLengthTolerance))
        return {};
    const long marked = MarkedEntity(alignment);
    // An existing mark settles the question without the shape test. With mark 12, a first entity
    // 12 is the lead-in; a first entity 15 gives none, and so does mark 0.
    if (marked >= 0) {
        long id = 0;
        first->get_Id(&id);
        return marked != 0 && id == marked ? LeadIn{length, false} : LeadIn{};
    }
    return ShapedAsLeadIn(entities, first) ? LeadIn{length, true} : LeadIn{};
}

}  // namespace civreb
