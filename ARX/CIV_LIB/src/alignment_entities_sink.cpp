/*
 * Draws alignments into the host's drawing through one sink class. Each exported function passes
 * its list to buildAlignment, which has createAlignment make the empty alignment, wraps its entity
 * collection in a HostEntities and lets the given callback fill it. The add methods share one
 * member, made_, which receives the new entity and from which idOf reads the id that later calls
 * use to attach to it. A result of 0 stands for failure throughout.
 */
#include "alignment_creation.h"
#include "civ_lib.h"
#include "com_walk.h"
#include "entity_sink.h"
#include "variants.h"

#include "win/atlcom.h"

namespace civlib {

namespace {

// The entity sink over an alignment's entity collection.
class HostEntities final : public EntitySink {
public:
    // The collection is borrowed, with no reference taken, so the caller must keep it alive as
    // long as the sink. buildAlignment does so by declaring its smart pointer before the sink.
    explicit HostEntities(IAeccAlignmentEntities* entities) : entities_(entities) {}

    int fixedLine(XY start, XY end) override
    {
        Points p(start, end);
        return idOf(entities_->AddFixedLine(p.a, p.b, out()));
    }
    int fixedArc(XY start, XY end, double radius, bool clockwise) override
    {
        Points p(start, end);
        return idOf(entities_->AddFixedArc(p.a, p.b, radius, flag(clockwise), out()));
    }
    int attachedLine(int previous, double length) override
    {
        return idOf(entities_->AddFloatingLine(previous, length, out()));
    }
    int attachedArc(int previous, double radius, double length, bool clockwise) override
    {
        return idOf(entities_->AddFloatingArc(previous, radius, 2, length, flag(clockwise), out()));
    }
    // previousEnd and pi travel as point variants beside the id of the entity to attach to.
    // addElementEntities passes directionCode 1 for a record of type 2 and 2 for one of type 3,
    // and gives the radius without its sign, since the turn goes in clockwise.
    int attachedSpiral(int previous, XY previousEnd, XY pi, double radius, double length, int directionCode,
                       bool clockwise) override
    {
        Points p(previousEnd, pi);
        return idOf(entities_->AddFloatingSpiral(previous, p.a, p.b, radius, length, directionCode,
                                                 flag(clockwise), 1, out()));
    }
    int attachedCompoundSpiral(int previous, XY previousEnd, XY pi, double startRadius, double endRadius,
                               double length, bool clockwise) override
    {
        Points p(previousEnd, pi);
        return idOf(entities_->AddFloatingSpiralCompound(previous, p.a, p.b, startRadius, endRadius, length,
                                                         flag(clockwise), 1, out()));
    }
    bool remove(int entity) override
    {
        return comwalk::RemoveItemWithId<IAeccAlignmentEntity>(entities_, entity);
    }
    // Reads the end from the entity's last sub-entity, at index count - 1 because indexes start at
    // 0. Use end and direction only after a true result: a getter that fails midway can leave end
    // half written.
    bool endOf(int entity, XY& end, double& direction) override
    {
        CComPtr<IAeccAlignmentEntity> e;
        long count = 0;
        if (FAILED(entities_->EntityAtId(entity, &e)) || !e || FAILED(e->get_SubEntityCount(&count)) || count < 1)
            return false;
        CComPtr<IAeccAlignmentSubEntity> last;
        double bearing = 0.0;
        if (FAILED(e->SubEntity(count - 1, &last)) || !last || FAILED(last->get_EndEasting(&end.x)) ||
            FAILED(last->get_EndNorthing(&end.y)) || FAILED(last->get_EndDirection(&bearing)))
            return false;
        direction = directionFromHostBearing(bearing);
        return true;
    }
    bool freeArc(int before, int after, double radius, bool largeAngle) override
    {
        return idOf(entities_->AddFreeArc(before, after, 1, radius, flag(largeAngle), 1, out())) != 0;
    }
    bool freeSpiralArcSpiral(int before, int after, double spiralIn, double radius, double spiralOut,
                             bool largeAngle) override
    {
        return idOf(entities_->AddFreeSpiralArcSpiral(before, after, spiralIn, radius, spiralOut, flag(largeAngle),
                                                      1, out())) != 0;
    }

private:
    // Holds the two point variants of one host call and clears them when the calling method
    // returns, also on failure. Do not copy it: a VARIANT is copied bit by bit, so both copies
    // would clear the same contents.
    struct Points {
        VARIANT a, b;
        Points(XY p, XY q) : a(pointVariant(p.x, p.y)), b(pointVariant(q.x, q.y)) {}
        ~Points()
        {
            VariantClear(&a);
            VariantClear(&b);
        }
    };
    // VARIANT_TRUE is -1, not 1, so a bool must be mapped and not merely cast.
    static VARIANT_BOOL flag(bool on) { return on ? VARIANT_TRUE : VARIANT_FALSE; }
    // Empties made_ before the host writes to it. Without the release the former entity's
    // reference would leak, and a call that yields nothing would leave the old entity for idOf to
    // report as new.
    IAeccAlignmentEntity** out()
    {
        made_.Release();
        return &made_;
    }
    // Runs after the host call, since that call is its argument, so made_ already holds the
    // result. A failed call, an absent entity or an unreadable id all give 0.
    int idOf(HRESULT hr)
    {
        long id = 0;
        if (FAILED(hr) || !made_ || FAILED(made_->get_Id(&id)))
            return 0;
        return static_cast<int>(id);
    }

    IAeccAlignmentEntities* entities_;
    CComPtr<IAeccAlignmentEntity> made_;
};

// Creates the alignment (the host decides whether the name may be used) and
// hands its entity collection to build.
template <class Build>
int buildAlignment(const wchar_t* site, const wchar_t* name, double station, const wchar_t* style,
                   const wchar_t* labelSet, const wchar_t* layer, Build build)
{
    CComPtr<IAeccAlignment> alignment;
    if (createAlignment(site, name, station, style, labelSet, layer, false, &alignment) != 1)
        return 0;
    CComPtr<IAeccAlignmentEntities> entities;
    if (FAILED(alignment->get_Entities(&entities)) || !entities)
        return 0;
    HostEntities sink(entities);
    return build(sink);
}

}  // namespace

}  // namespace civlib

using namespace civlib;

// The alignment is made before the list is looked at, so a null list returns 0 with an empty
// alignment already created.
extern "C" int kelua_c3d_drawhelem(const wchar_t* site, const wchar_t* name, double startStation,
                                   CPtrArray* elements, const wchar_t* style, const wchar_t* labelSet,
                                   const wchar_t* layer)
{
    return buildAlignment(site, name, startStation, style, labelSet, layer, [&](EntitySink& sink) {
        return elements ? addElementEntities(*elements, sink) : 0;
    });
}

extern "C" int kelua_c3d_drawhelempoly(const wchar_t* site, const wchar_t* name, double startStation,
                                       CPtrArray* vertices, const wchar_t* style, const wchar_t* labelSet,
                                       const wchar_t* layer)
{
    return buildAlignment(site, name, startStation, style, labelSet, layer, [&](EntitySink& sink) {
        return vertices ? addPolygonEntities(*vertices, sink) : 0;
    });
}
