// The entity collection of an alignment, its entities and their members, as
// views over the alignment's id.
#include "automation_objects.h"
#include "variant_arguments.h"

#include "civil/db_alignment.h"
#include "civil/object_view.h"

#include <cmath>
#include <map>

namespace vantor::civil::detail {

namespace {

// What the host reports for the radius at a tangent end of a spiral.
constexpr double kInfiniteRadius = HUGE_VAL;

// Sub-entity kinds of each group type, in station order.
const std::vector<ElementKind>& groupKinds(int type)
{
    using K = ElementKind;
    // Built once and kept for the life of the program, so the returned reference stays valid for
    // callers.
    static const std::map<int, std::vector<ElementKind>> kinds = {
        {1, {K::Line}},
        {2, {K::Arc}},
        {3, {K::Spiral}},
        {4, {K::Spiral, K::Arc, K::Spiral}},
        {5, {K::Spiral, K::Line, K::Spiral}},
        {6, {K::Spiral, K::Line}},
        {7, {K::Line, K::Spiral}},
        {8, {K::Spiral, K::Arc}},
        {9, {K::Arc, K::Spiral}},
        {10, {K::Spiral, K::Spiral, K::Arc}},
        {11, {K::Arc, K::Spiral, K::Spiral}},
        {12, {K::Spiral, K::Arc, K::Spiral, K::Arc, K::Spiral}},
        {13, {K::Spiral, K::Arc, K::Spiral, K::Spiral, K::Arc, K::Spiral}},
        {14, {K::Spiral, K::Spiral}},
    };
    // An unknown type gets this empty list, which makes the caller fall back on the element's own
    // kind.
    static const std::vector<ElementKind> none;
    const auto found = kinds.find(type);
    return found == kinds.end() ? none : found->second;
}

// Distance from the alignment's start to the start of each chained entity.
bool entityStart(const AlignmentEntities& entities, int id, double& distance)
{
    // Takes the same path as AlignmentEntities::stationOrder: from the first entity without
    // predecessor along the after links. With lengths of 100, 50 and 80 in chain order, the third
    // entity starts at 150. Returns false and leaves distance alone if the id is not on that
    // chain.
    int next = 0;
    for (int i = 0; i < entities.count(); ++i)
        if (entities.at(i).before == 0) {
            next = entities.at(i).id;
            break;
        }
    double at = 0.0;
    for (int guard = 0; next != 0 && guard < entities.count(); ++guard) {
        const AlignmentEntity& e = entities.at(entities.indexOf(next));
        if (e.id == id) {
            distance = at;
            return true;
        }
        for (const AlignmentElement& part : e.parts)
            at += part.length();
        next = e.after;
    }
    return false;
}

// Drops the sign, which the views report separately as the turning side: -0.01 gives 100. Zero
// curvature is a straight end and must not reach the division.
double radiusOut(double curvature)
{
    return curvature == 0.0 ? kInfiniteRadius : 1.0 / std::fabs(curvature);
}

// Reads one entity of the alignment (by its id) for a view.
class EntityReader {
public:
    // The view holds no open object, just ids and the database pointer. The database is put under
    // watch at once, so that read can later tell whether it still exists.
    EntityReader(AcDbObjectId alignment, int entityId)
        : alignment_(alignment), entityId_(entityId), db_(alignment.database())
    {
        watchDatabase(db_);
    }

    // Opens the alignment for read, finds the entity and passes both to f, whose result becomes
    // the member's result. The references are valid only during the call, so f has to copy out
    // what it needs.
    template <class F>
    HRESULT read(F&& f) const
    {
        // Comes before the open, because the object id belongs to a database that may have been
        // closed while a client still held the view.
        if (!databaseAlive(db_))
            return E_OBJECT_ERASED;
        OpenedObject<AeccDbAlignment> a(alignment_, AcDb::kForRead);
        if (!a)
            return hresultOfOpen(a.status());
        // Searched on each call, since the entity's position changes when an earlier one is
        // removed while its id does not.
        const int index = a->entities().indexOf(entityId_);
        if (index < 0)
            return E_OBJECT_ERASED; // removed from the alignment
        return f(*a, a->entities().at(index));
    }

protected:
    AcDbObjectId alignment_;
    int entityId_;
    AcDbDatabase* db_;
};

// One part of an entity, addressed by the entity's id and the part's index. Members that apply to
// any kind go through part, those for arcs or spirals only through kindPart; nothing is cached, so
// each call reads the alignment's present state.
class SubEntity final : public ComObject<IAeccAlignmentSubEntity>, private EntityReader {
public:
    SubEntity(AcDbObjectId alignment, int entityId, int index)
        : EntityReader(alignment, entityId), index_(index) {}

    HRESULT get_Type(long* type) override
    {
        // The group type decides the kind by position, and the element's own kind counts only
        // where the table has no entry. The codes are 1 for a line, 2 for an arc and 3 for a
        // spiral.
        return part(type, [](const AlignmentEntity& e, const AlignmentElement& p, size_t i, double) {
            const auto& kinds = groupKinds(e.type);
            const ElementKind kind = i < kinds.size() ? kinds[i] : p.kind();
            return kind == ElementKind::Line ? 1L : kind == ElementKind::Arc ? 2L : 3L;
        });
    }
    HRESULT get_Length(double* length) override
    {
        return part(length, [](auto&, const AlignmentElement& p, size_t, double) { return p.length(); });
    }
    HRESULT get_StartingStation(double* station) override
    {
        // The only member that passes true, since it is the only one that needs the entity's place
        // on the chain.
        return part(station, [](auto&, const AlignmentElement&, size_t, double s) { return s; }, true);
    }
    HRESULT get_StartEasting(double* v) override
    {
        return part(v, [](auto&, const AlignmentElement& p, size_t, double) { return p.start().x; });
    }
    HRESULT get_StartNorthing(double* v) override
    {
        return part(v, [](auto&, const AlignmentElement& p, size_t, double) { return p.start().y; });
    }
    HRESULT get_EndEasting(double* v) override
    {
        return part(v, [](auto&, const AlignmentElement& p, size_t, double) { return p.endPose().point.x; });
    }
    HRESULT get_EndNorthing(double* v) override
    {
        return part(v, [](auto&, const AlignmentElement& p, size_t, double) { return p.endPose().point.y; });
    }
    HRESULT get_StartDirection(double* bearing) override
    {
        return part(bearing, [](auto&, const AlignmentElement& p, size_t, double) {
            return bearingFromDirection(p.startDirection());
        });
    }
    HRESULT get_EndDirection(double* bearing) override
    {
        return part(bearing, [](auto&, const AlignmentElement& p, size_t, double) {
            return bearingFromDirection(p.endPose().direction);
        });
    }
    HRESULT get_Radius(double* radius) override
    {
        // The sign of the curvature holds the turning side, so it is dropped here and reported by
        // get_Clockwise.
        return kindPart(ElementKind::Arc, radius,
                        [](const AlignmentElement& p) { return std::fabs(1.0 / p.startCurvature()); });
    }
    HRESULT get_Clockwise(VARIANT_BOOL* clockwise) override
    {
        // Matches the adders, which build clockwise arcs with a negative radius and hence a
        // negative curvature.
        return kindPart(ElementKind::Arc, clockwise, [](const AlignmentElement& p) {
            return static_cast<VARIANT_BOOL>(p.startCurvature() < 0 ? VARIANT_TRUE : VARIANT_FALSE);
        });
    }
    HRESULT get_SpiralDefinition(long* definition) override
    {
        // Constant, in line with the adders below, which accept no spiral kind other than 1.
        return kindPart(ElementKind::Spiral, definition, [](const AlignmentElement&) { return 1L; });
    }
    HRESULT get_RadiusIn(double* radius) override
    {
        return kindPart(ElementKind::Spiral, radius,
                        [](const AlignmentElement& p) { return radiusOut(p.startCurvature()); });
    }
    HRESULT get_RadiusOut(double* radius) override
    {
        return kindPart(ElementKind::Spiral, radius,
                        [](const AlignmentElement& p) { return radiusOut(p.endCurvature()); });
    }
    HRESULT get_Direction(long* turn) override
    {
        // Either end may be straight with curvature 0, so the sum gives the side whichever end is
        // curved: 0 and -0.01 yield 2 for clockwise, 0 and 0.01 yield 1.
        return kindPart(ElementKind::Spiral, turn, [](const AlignmentElement& p) {
            return p.startCurvature() + p.endCurvature() < 0 ? 2L : 1L;
        });
    }
    HRESULT get_SpiralDirection(long* direction) override
    {
        // 1 means the spiral tightens along the alignment, 2 that it opens out; AddFloatingSpiral
        // takes the same two values.
        return kindPart(ElementKind::Spiral, direction, [](const AlignmentElement& p) {
            return std::fabs(p.endCurvature()) > std::fabs(p.startCurvature()) ? 1L : 2L;
        });
    }
    HRESULT get_Compound(VARIANT_BOOL* compound) override
    {
        // Compound means curved at both ends; a spiral with one straight end is a simple one.
        return kindPart(ElementKind::Spiral, compound, [](const AlignmentElement& p) {
            return static_cast<VARIANT_BOOL>(p.startCurvature() != 0.0 && p.endCurvature() != 0.0 ? VARIANT_TRUE
                                                                                                    : VARIANT_FALSE);
        });
    }

private:
    // f(entity, part, index, starting station of the part).
    template <class T, class F>
    HRESULT part(T* out, F&& f, bool withStation = false) const
    {
        // Reads the part at index_ and stores what f returns, converted to the output type. On
        // failure *out is not written.
        if (!out)
            return E_POINTER;
        return read([&](const AeccDbAlignment& a, const AlignmentEntity& e) {
            if (index_ < 0 || static_cast<size_t>(index_) >= e.parts.size())
                return E_OBJECT_ERASED;
            // Finding the station walks the chain: only the station asks for it.
            double start = 0.0;
            // An entity off the main chain has no distance from the start, so its parts are
            // counted from the alignment's starting station instead of failing as
            // Entity::get_StartingStation does.
            if (withStation && !entityStart(a.entities(), e.id, start))
                start = 0.0;
            // Adds the parts ahead of this one within the entity: in a group of spiral 20, arc
            // 137.08 and spiral 20, the last part starts 157.08 after the entity. Without
            // withStation the callers ignore this value.
            for (int i = 0; i < index_; ++i)
                start += e.parts[static_cast<size_t>(i)].length();
            *out = static_cast<T>(f(e, e.parts[static_cast<size_t>(index_)], static_cast<size_t>(index_),
                                    a.startingStation() + start));
            return S_OK;
        });
    }
    // Members of one kind of sub-entity.
    template <class T, class F>
    HRESULT kindPart(ElementKind kind, T* out, F&& f) const
    {
        // Tested here as well as in part, so that a null pointer gives E_POINTER before the kind
        // is looked at.
        if (!out)
            return E_POINTER;
        long type = 0;
        // Asks get_Type rather than the element, so the kind tested is the one the client sees.
        // The cast is needed because the interface getter is not const.
        const HRESULT hr = const_cast<SubEntity*>(this)->get_Type(&type);
        if (FAILED(hr))
            return hr;
        const long wanted = kind == ElementKind::Line ? 1 : kind == ElementKind::Arc ? 2 : 3;
        // A member that does not apply to this kind, such as the radius of a line, answers
        // E_NOTIMPL rather than a made-up value.
        if (type != wanted)
            return E_NOTIMPL;
        return part(out, [&](auto&, const AlignmentElement& p, size_t, double) { return f(p); });
    }

    int index_;
};

// View of one whole entity, found by its id on each call. The simple members go through field; a
// removed entity makes them return E_OBJECT_ERASED.
class Entity final : public ComObject<IAeccAlignmentEntity>, private EntityReader {
public:
    Entity(AcDbObjectId alignment, int entityId) : EntityReader(alignment, entityId) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        long type = 0;
        // Besides the common interfaces, the view answers to the one group interface that fits its
        // current type, with type 1 at index 0. If the type cannot be read, because the entity is
        // gone for example, the general lookup below still serves the common interfaces.
        if (SUCCEEDED(get_Type(&type)) && type >= 1 && type <= 14 && iid == kAlignmentEntityGroupIids[type - 1]) {
            *object = static_cast<IAeccAlignmentEntity*>(this);
            // A pointer handed out by QueryInterface carries its own reference, which the client
            // releases.
            AddRef();
            return S_OK;
        }
        return ComObject::QueryInterface(iid, object);
    }

    HRESULT get_Type(long* type) override
    {
        return field(type, [](const AeccDbAlignment&, const AlignmentEntity& e) { return e.type; });
    }
    HRESULT get_Id(long* id) override
    {
        return field(id, [](const AeccDbAlignment&, const AlignmentEntity& e) { return e.id; });
    }
    HRESULT get_EntityBefore(long* id) override
    {
        // An id, not a position: 0 means there is no entity before, otherwise the value suits
        // EntityAtId.
        return field(id, [](const AeccDbAlignment&, const AlignmentEntity& e) { return e.before; });
    }
    HRESULT get_EntityAfter(long* id) override
    {
        return field(id, [](const AeccDbAlignment&, const AlignmentEntity& e) { return e.after; });
    }
    HRESULT get_Length(double* length) override
    {
        return field(length, [](const AeccDbAlignment&, const AlignmentEntity& e) {
            // Empty parts add nothing, so a group with one missing spiral gives the sum of the
            // other two.
            double sum = 0.0;
            for (const AlignmentElement& p : e.parts)
                sum += p.length();
            return sum;
        });
    }
    HRESULT get_StartingStation(double* station) override
    {
        if (!station)
            return E_POINTER;
        // Uses read directly instead of field, because this member can fail after the entity has
        // been found.
        return read([&](const AeccDbAlignment& a, const AlignmentEntity& e) {
            double start = 0.0;
            if (!entityStart(a.entities(), e.id, start))
                return E_FAIL; // not on the chain from the alignment's start
            *station = a.startingStation() + start;
            return S_OK;
        });
    }
    HRESULT get_StartDirection(double* bearing) override
    {
        return field(bearing, [](const AeccDbAlignment&, const AlignmentEntity& e) {
            return bearingFromDirection(e.first().startDirection());
        });
    }
    HRESULT get_EndDirection(double* bearing) override
    {
        return field(bearing, [](const AeccDbAlignment&, const AlignmentEntity& e) {
            return bearingFromDirection(e.last().endPose().direction);
        });
    }
    HRESULT get_SubEntityCount(long* count) override
    {
        // Counts empty parts too: a spiral-arc-spiral group has three even if one spiral has no
        // length.
        return field(count, [](const AeccDbAlignment&, const AlignmentEntity& e) { return e.parts.size(); });
    }
    HRESULT SubEntity(long index, IAeccAlignmentSubEntity** subEntity) override
    {
        if (!subEntity)
            return E_POINTER;
        *subEntity = nullptr;
        // Checks the index against the present parts before a view is created. The new view stores
        // the index and tests it again on each read.
        const HRESULT hr = read([&](const AeccDbAlignment&, const AlignmentEntity& e) {
            return index >= 0 && static_cast<size_t>(index) < e.parts.size() ? S_OK : E_INVALIDARG;
        });
        if (FAILED(hr))
            return hr;
        // The word class is needed: inside Entity the plain name SubEntity finds this method,
        // which hides the type.
        return handOut(new class SubEntity(alignment_, entityId_, static_cast<int>(index)), subEntity);
    }

private:
    // Stores what f returns from the entity, converted to the output type; used where nothing can
    // fail once the entity is found.
    template <class T, class F>
    HRESULT field(T* out, F&& f) const
    {
        if (!out)
            return E_POINTER;
        return read([&](const AeccDbAlignment& a, const AlignmentEntity& e) {
            *out = static_cast<T>(f(a, e));
            return S_OK;
        });
    }
};

// Takes whether the change was accepted, so true gives S_OK and false E_INVALIDARG.
HRESULT refusal(bool accepted)
{
    return accepted ? S_OK : E_INVALIDARG;
}

// The collection itself. The adders turn COM arguments into a call on AlignmentEntities and pass
// it to add, which tries it before writing; each successful call hands out an Entity that knows
// just the alignment and the entity's id.
class Entities final : public ObjectView<IAeccAlignmentEntities> {
public:
    using ObjectView::ObjectView;

    HRESULT get_Count(long* count) override
    {
        if (!count)
            return E_POINTER;
        return read<AeccDbAlignment>([&](const AeccDbAlignment& a) { return valueOut<long>(a.entities().count(), count); });
    }
    HRESULT Item(VARIANT index, IAeccAlignmentEntity** entity) override
    {
        if (!entity)
            return E_POINTER;
        *entity = nullptr;
        int id = 0;
        // The position is turned into an id here, so the view stays with its entity even if others
        // are removed later.
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            long at = 0;
            if (!indexOf(index, a.entities().count(), at))
                return E_INVALIDARG;
            id = a.entities().at(static_cast<int>(at)).id;
            return S_OK;
        });
        return FAILED(hr) ? hr : handOut(new Entity(objectId(), id), entity);
    }
    HRESULT EntityAtId(long id, IAeccAlignmentEntity** entity) override
    {
        if (!entity)
            return E_POINTER;
        *entity = nullptr;
        // Confirms that the id exists now; otherwise the caller would get a view whose every
        // member fails.
        const HRESULT hr = read<AeccDbAlignment>(
            [&](const AeccDbAlignment& a) { return refusal(a.entities().indexOf(static_cast<int>(id)) >= 0); });
        return FAILED(hr) ? hr : handOut(new Entity(objectId(), static_cast<int>(id)), entity);
    }
    HRESULT AddFixedLine(VARIANT startPoint, VARIANT endPoint, IAeccAlignmentEntity** entity) override
    {
        Point2 start, end;
        if (!pointOf(startPoint, start) || !pointOf(endPoint, end))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) { return e.addFixedLine(start, end); });
    }
    HRESULT AddFixedArc(VARIANT startPoint, VARIANT endPoint, double radius, VARIANT_BOOL clockwise,
                        IAeccAlignmentEntity** entity) override
    {
        Point2 start, end;
        if (!pointOf(startPoint, start) || !pointOf(endPoint, end))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) {
            return e.addFixedArc(start, end, radius, clockwise != VARIANT_FALSE);
        });
    }
    HRESULT AddFloatingLine(long previousId, double length, IAeccAlignmentEntity** entity) override
    {
        return add(entity, [&](AlignmentEntities& e) { return e.addFloatingLine(static_cast<int>(previousId), length); });
    }
    HRESULT AddFloatingArc(long previousId, double radius, long parameterKind, double value,
                           VARIANT_BOOL clockwise, IAeccAlignmentEntity** entity) override
    {
        // Only kind 2 is supported, where value is the arc length and goes to addFloatingArc as
        // such.
        if (parameterKind != 2)
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) {
            return e.addFloatingArc(static_cast<int>(previousId), radius, value, clockwise != VARIANT_FALSE);
        });
    }
    HRESULT AddFloatingArcToPoint(long previousId, VARIANT endPoint, IAeccAlignmentEntity** entity) override
    {
        Point2 end;
        if (!pointOf(endPoint, end))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) { return e.addFloatingArcTo(static_cast<int>(previousId), end); });
    }
    HRESULT AddFloatingSpiral(long previousId, VARIANT, VARIANT, double radius, double length, long direction,
                              VARIANT_BOOL clockwise, long spiralKind, IAeccAlignmentEntity** entity) override
    {
        // The two unnamed arguments are not used: the spiral begins at the predecessor's end with
        // its direction. The radius must be positive, since 0 would mean a straight end to
        // addFloatingSpiral.
        if (spiralKind != 1 || (direction != 1 && direction != 2) || !(radius > 0.0))
            return refuse(entity);
        // With a radius of 200, direction 1 runs from straight to 200 and direction 2 from 200 to
        // straight.
        const double in = direction == 1 ? 0.0 : radius;
        const double out = direction == 1 ? radius : 0.0;
        return add(entity, [&](AlignmentEntities& e) {
            return e.addFloatingSpiral(static_cast<int>(previousId), in, out, length, clockwise != VARIANT_FALSE);
        });
    }
    HRESULT AddFloatingSpiralCompound(long previousId, VARIANT, VARIANT, double startRadius, double endRadius,
                                      double length, VARIANT_BOOL clockwise, long spiralKind,
                                      IAeccAlignmentEntity** entity) override
    {
        // Both ends have to be curved here; a spiral with a straight end goes through
        // AddFloatingSpiral. Equal radii are refused later by addFloatingSpiral.
        if (spiralKind != 1 || !(startRadius > 0.0) || !(endRadius > 0.0))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) {
            return e.addFloatingSpiral(static_cast<int>(previousId), startRadius, endRadius, length,
                                       clockwise != VARIANT_FALSE);
        });
    }
    HRESULT AddFreeArc(long previousId, long nextId, long parameterKind, double value, VARIANT_BOOL largeAngle,
                       long curveKind, IAeccAlignmentEntity** entity) override
    {
        // Kind 1 takes value as the radius, kind 2 as the arc length, from which the radius is
        // derived below.
        if (curveKind != 1 || (parameterKind != 1 && parameterKind != 2))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) {
            double radius = value;
            if (parameterKind == 2) {
                // The arc length fixes the radius through the tangents' deflection.
                const int p = e.indexOf(static_cast<int>(previousId));
                const int n = e.indexOf(static_cast<int>(nextId));
                // Needed before e.at, which is called with these positions; 0 is the adders' sign
                // for a refusal.
                if (p < 0 || n < 0)
                    return 0;
                // remainder gives the smaller turn between the two directions, within half a
                // circle either way. Only its size matters here, as addFreeCurve works out the
                // side itself.
                double turn = std::remainder(e.at(n).first().startDirection() - e.at(p).last().endPose().direction,
                                             2 * std::numbers::pi);
                if (largeAngle != VARIANT_FALSE)
                    turn = 2 * std::numbers::pi - std::fabs(turn);
                if (std::fabs(turn) < 1e-12)
                    return 0;
                // Length over turn: 157.08 across 90 degrees gives a radius of 100, and with
                // largeAngle, across 270 degrees, 33.3. A length that is not positive gives a
                // radius that addFreeCurve refuses.
                radius = value / std::fabs(turn);
            }
            return e.addFreeCurve(static_cast<int>(previousId), static_cast<int>(nextId), 0.0, radius, 0.0,
                                  largeAngle != VARIANT_FALSE);
        });
    }
    HRESULT AddFreeSpiralArcSpiral(long previousId, long nextId, double spiralInLength, double radius,
                                   double spiralOutLength, VARIANT_BOOL largeAngle, long spiralKind,
                                   IAeccAlignmentEntity** entity) override
    {
        // One spiral is enough, the other may be 0; with neither the result would be a plain arc,
        // which is what AddFreeArc makes. A negative length beside a positive one is refused by
        // addFreeCurve.
        if (spiralKind != 1 || (!(spiralInLength > 0.0) && !(spiralOutLength > 0.0)))
            return refuse(entity);
        return add(entity, [&](AlignmentEntities& e) {
            return e.addFreeCurve(static_cast<int>(previousId), static_cast<int>(nextId), spiralInLength, radius,
                                  spiralOutLength, largeAngle != VARIANT_FALSE);
        });
    }
    HRESULT Remove(VARIANT index) override
    {
        long at = 0;
        // The index is resolved in a read first, so a wrong one is refused without opening the
        // alignment for write.
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            return refusal(indexOf(index, a.entities().count(), at));
        });
        if (FAILED(hr))
            return hr;
        return write<AeccDbAlignment>([&](AeccDbAlignment& a) {
            return refusal(a.editEntities([&](AlignmentEntities& e) { return e.removeAt(static_cast<int>(at)); }));
        });
    }
    HRESULT RemoveAll() override
    {
        bool any = false;
        const HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            any = a.entities().count() > 0;
            return S_OK;
        });
        // An empty collection returns the S_OK of the read, so there is no write when there is
        // nothing to remove.
        if (FAILED(hr) || !any)
            return hr;
        return write<AeccDbAlignment>([](AeccDbAlignment& a) {
            return refusal(a.editEntities([](AlignmentEntities& e) {
                e.clear();
                return true;
            }));
        });
    }

private:
    // Refuses arguments before the alignment is touched. The output is set to null, as add does,
    // so a client never finds an old pointer in it.
    static HRESULT refuse(IAeccAlignmentEntity** entity)
    {
        if (!entity)
            return E_POINTER;
        *entity = nullptr;
        return E_INVALIDARG;
    }
    // Tries the adder on the entities read; only an accepted entity opens the
    // alignment for write, so a refusal notifies nobody.
    template <class F>
    HRESULT add(IAeccAlignmentEntity** entity, F&& adder)
    {
        if (!entity)
            return E_POINTER;
        *entity = nullptr;
        bool fits = false;
        HRESULT hr = read<AeccDbAlignment>([&](const AeccDbAlignment& a) {
            // The adder runs here as a trial and again in the write below, so it must give the
            // same answer twice and keep no state of its own between the runs.
            fits = a.entities().accepts(adder);
            return S_OK;
        });
        if (FAILED(hr))
            return hr;
        if (!fits)
            return E_INVALIDARG;
        int id = 0;
        // The real run. An id of 0 still counts as a refusal, so a view is created only for an
        // entity that was stored.
        hr = write<AeccDbAlignment>([&](AeccDbAlignment& a) {
            id = a.addEntity(adder);
            return refusal(id != 0);
        });
        return FAILED(hr) ? hr : handOut(new Entity(objectId(), id), entity);
    }
};

} // namespace

// Creates a new view on each call; the entities live in the alignment, so several views of it show
// the same list.
IAeccAlignmentEntities* newAlignmentEntities(AcDbObjectId alignment)
{
    return new Entities(alignment);
}

} // namespace vantor::civil::detail
