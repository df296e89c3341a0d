/*
 * Reads a horizontal alignment into taxel records and bulge-point vertices, and offers the result
 * as a record list or as a flat number array. The host's entities are first put in station order,
 * then each is split into sub-entities, which an ElementReader converts according to a table
 * indexed by entity type. Some types need a correcting rule after their last sub-entity. The
 * callers by name find the alignment and pass it on; the flat form opens and releases its own
 * connection around the reading.
 */
#include "civ_lib.h"
#include "com_walk.h"
#include "element_reader.h"
#include "flat_elements.h"
#include "lookups.h"

#include "civil/aecc_ids.h"

#include <climits>
#include <unordered_map>
#include <vector>

namespace civlib {

using namespace comwalk;

namespace {

enum class Role { Line, Arc, Entering, Leaving, General };
enum class Rule { None, Arc, Tangent, LastRadius };

// The position of a role in members is also the index by which the sub-entity is requested from
// the host.
struct Group {
    std::vector<Role> members;
    Rule rule = Rule::None;
};

// The converters of each entity type, in the order of its sub-entities.
const Group& groupOf(long type)
{
    using R = Role;
    // Entry type - 1 serves a type, so the order of the rows is fixed by the host's type numbers:
    // type 4 picks the fourth row, a spiral, arc and spiral followed by the arc rule. The caller
    // must keep type within 1 to 14.
    static const Group groups[14] = {
        {{R::Line}},
        {{R::Arc}},
        {{R::General}},
        {{R::Entering, R::Arc, R::Leaving}, Rule::Arc},
        {{R::Leaving, R::Line, R::Entering}, Rule::Tangent},
        {{R::Leaving, R::Line}},
        {{R::Line, R::Entering}},
        {{R::Entering, R::Arc}},
        {{R::Arc, R::Leaving}},
        {{R::Leaving, R::Entering, R::Arc}},
        {{R::Arc, R::Leaving, R::Entering}},
        {{R::Entering, R::Arc, R::General, R::Arc, R::Leaving}},
        {{R::Entering, R::Arc, R::Leaving, R::Entering, R::Arc, R::Leaving}, Rule::LastRadius},
        {{R::General, R::General}},
    };
    return groups[type - 1];
}

// The getter's status is ignored; one that fails without writing a value yields 0.0.
template <class Getter>
double valueOf(IAeccAlignmentSubEntity* s, Getter getter)
{
    double v = 0.0;
    (s->*getter)(&v);
    return v;
}

XY startOf(IAeccAlignmentSubEntity* s)
{
    return {valueOf(s, &IAeccAlignmentSubEntity::get_StartEasting),
            valueOf(s, &IAeccAlignmentSubEntity::get_StartNorthing)};
}

XY endOf(IAeccAlignmentSubEntity* s)
{
    return {valueOf(s, &IAeccAlignmentSubEntity::get_EndEasting),
            valueOf(s, &IAeccAlignmentSubEntity::get_EndNorthing)};
}

void convert(IAeccAlignmentSubEntity* s, Role role, ElementReader& reader)
{
    using S = IAeccAlignmentSubEntity;
    if (role == Role::Line) {
        double length = -1.0;
        // Set again on failure in case the getter wrote something, since a negative length is the
        // sign for "none reported".
        if (FAILED(s->get_Length(&length)))
            length = -1.0;
        reader.line({startOf(s), endOf(s), length});
        return;
    }
    if (role == Role::Arc) {
        HostArc arc;
        arc.start = startOf(s);
        arc.end = endOf(s);
        arc.startBearing = valueOf(s, &S::get_StartDirection);
        arc.endBearing = valueOf(s, &S::get_EndDirection);
        arc.radius = valueOf(s, &S::get_Radius);
        arc.length = valueOf(s, &S::get_Length);
        VARIANT_BOOL clockwise = VARIANT_FALSE;
        s->get_Clockwise(&clockwise);
        arc.clockwise = clockwise != VARIANT_FALSE;
        reader.arc(arc);
        return;
    }
    HostSpiral spiral;
    spiral.start = startOf(s);
    spiral.end = endOf(s);
    spiral.startBearing = valueOf(s, &S::get_StartDirection);
    spiral.endBearing = valueOf(s, &S::get_EndDirection);
    spiral.radiusIn = valueOf(s, &S::get_RadiusIn);
    spiral.radiusOut = valueOf(s, &S::get_RadiusOut);
    spiral.length = valueOf(s, &S::get_Length);
    spiral.startStation = valueOf(s, &S::get_StartingStation);
    long code = 0;
    s->get_SpiralDefinition(&code);
    spiral.definition = static_cast<int>(code);
    s->get_SpiralDirection(&code);
    spiral.direction = static_cast<int>(code);
    s->get_Direction(&code);
    spiral.turn = static_cast<int>(code);
    VARIANT_BOOL compound = VARIANT_FALSE;
    s->get_Compound(&compound);
    spiral.compound = compound != VARIANT_FALSE;
    reader.spiral(spiral, role == Role::Entering  ? SpiralRole::Entering
                          : role == Role::Leaving ? SpiralRole::Leaving
                                                  : SpiralRole::General);
}

// Holds the reference that keeps an entity alive. A before of 0 marks the first entity of the
// chain, an after of 0 the last.
struct Link {
    CComPtr<IAeccAlignmentEntity> entity;
    long id = 0, before = 0, after = 0;
};

// The collection's entities in station order, chained through the ids each
// reports; a broken chain ends the list early. Of entities that share an id
// the first in the collection not yet listed is next; each is found by its
// id, not by a walk of the collection, so a long alignment is put in order
// in time linear in its entities.
std::vector<IAeccAlignmentEntity*> stationOrder(const std::vector<Link>& links)
{
    // These are bare pointers borrowed from links, which therefore has to outlive the returned
    // list.
    std::vector<IAeccAlignmentEntity*> ordered;
    std::vector<bool> listed(links.size(), false);
    struct Holders {
        std::vector<size_t> at;  // in collection order
        size_t next = 0;         // those before it are listed
    };
    std::unordered_map<long, Holders> byId;
    for (size_t i = 0; i < links.size(); ++i)
        byId[links[i].id].at.push_back(i);
    long expected = 0;
    while (ordered.size() < links.size()) {
        int hit = -1;
        if (ordered.empty()) {
            // The chain starts at the first entity without a predecessor; if there is none, the
            // list stays empty.
            for (size_t i = 0; i < links.size() && hit < 0; ++i)
                if (links[i].before == 0)
                    hit = static_cast<int>(i);
        } else if (auto found = byId.find(expected); found != byId.end()) {
            Holders& holders = found->second;
            // The cursor only moves forward, so skipping listed entities costs linear time in
            // total. It also ends a circular chain: when the ids lead back to an entity already
            // listed, no holder remains and the loop stops.
            while (holders.next < holders.at.size() && listed[holders.at[holders.next]])
                ++holders.next;
            if (holders.next < holders.at.size())
                hit = static_cast<int>(holders.at[holders.next]);
        }
        if (hit < 0)
            break;
        listed[hit] = true;
        ordered.push_back(links[hit].entity);
        // With entity 7 pointing to 9, and 9 pointing to an id 8 that nobody holds, the list ends
        // after two entities.
        expected = links[hit].after;
        if (expected == 0)
            break;
    }
    return ordered;
}

}  // namespace

}  // namespace civlib

using namespace civlib;

// Returns the number of entities put in order, not the number of records: an entity of one type
// can give several records, and skipped ones still count.
extern "C" int kelua_c3d_gethelemp(IAeccAlignment* alignment, double* startStation, CPtrArray* elements,
                                   AcGePoint3dArray* points)
{
    // The list owns its records, so those of an earlier call are deleted before the pointers are
    // dropped.
    if (elements) {
        for (INT_PTR i = 0; i < elements->GetSize(); ++i)
            delete static_cast<taxel*>(elements->GetAt(i));
        elements->RemoveAll();
    }
    if (points)
        points->removeAll();
    if (!alignment)
        return 0;
    CComPtr<IAeccAlignmentEntities> entities;
    alignment->get_Entities(&entities);
    if (startStation)
        alignment->get_StartingStation(startStation);
    long count = 0;
    if (!entities || FAILED(entities->get_Count(&count)))
        return 0;

    std::vector<Link> links;
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        Link link;
        if (FAILED(entities->Item(index, &link.entity)) || !link.entity)
            return 0;  // a collection with a hole is not read at all
        link.entity->get_Id(&link.id);
        link.entity->get_EntityBefore(&link.before);
        link.entity->get_EntityAfter(&link.after);
        links.push_back(std::move(link));
    }
    const std::vector<IAeccAlignmentEntity*> ordered = stationOrder(links);

    ElementReader reader(elements, points, [alignment](double station, XY& at) {
        double bearing = 0.0;
        return SUCCEEDED(alignment->PointLocation(station, 0.0, 0.0, &at.x, &at.y, &bearing));
    });
    for (IAeccAlignmentEntity* entity : ordered) {
        long type = 0;
        entity->get_Type(&type);
        // Guards both tables indexed by type - 1, the interface identifiers and the groups.
        if (type < 1 || type > 14)
            continue;
        CComPtr<IAeccAlignmentEntity> group;
        if (FAILED(entity->QueryInterface(vantor::civil::kAlignmentEntityGroupIids[type - 1],
                                          reinterpret_cast<void**>(&group))) ||
            !group)
            continue;
        const Group& members = groupOf(type);
        for (size_t k = 0; k < members.members.size(); ++k) {
            CComPtr<IAeccAlignmentSubEntity> sub;
            if (SUCCEEDED(group->SubEntity(static_cast<long>(k), &sub)) && sub)
                convert(sub, members.members[k], reader);
        }
        // The rules work on the latest records, so they have to run before the next entity appends
        // its own.
        switch (members.rule) {
        case Rule::Arc: reader.arcRule(); break;
        case Rule::Tangent: reader.tangentRule(); break;
        case Rule::LastRadius: reader.lastRadiusRule(); break;
        case Rule::None: break;
        }
    }
    return static_cast<int>(ordered.size());
}

extern "C" int kelua_c3d_gethelem(const wchar_t* site, const wchar_t* name, double* startStation,
                                  CPtrArray* elements, AcGePoint3dArray* points)
{
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(findAlignment(site, name, true));
    if (!alignment)
        return 0;
    return kelua_c3d_gethelemp(alignment, startStation, elements, points);
}

// Returns the number of records, or minus the number of values needed when output is null or too
// small. Three records need 2 + 8 * 3 = 26 values, so a capacity of 20 gives -26 and nothing is
// written.
extern "C" int kelua_c3d_gethelem_dotNET2(const wchar_t* site, const wchar_t* name, double* output, int capacity)
{
    if (kelua_c3d_getAeccObject(nullptr, nullptr) != 1)
        return 0;
    CPtrArray elements;
    double startStation = 0.0;
    kelua_c3d_gethelem(site, name, &startStation, &elements, nullptr);
    // The records are plain copies, so the connection can be released before they are written out.
    kelua_c3d_releaseAeccObject();
    const INT_PTR n = elements.GetSize();
    int result = static_cast<int>(n);
    if (n > 0) {
        if (!output || flatSize(n) > capacity)
            result = -static_cast<int>(flatSize(n));
        else
            writeFlatElements(elements, startStation, output);
    }
    for (INT_PTR i = 0; i < n; ++i)
        delete static_cast<taxel*>(elements.GetAt(i));
    return result;
}

// The largest capacity lets the size check pass, yet a null output still answers with the negative
// size.
extern "C" int kelua_c3d_gethelem_dotNET(const wchar_t* site, const wchar_t* name, double* output)
{
    // The caller promises room for 2 + 8n values.
    return kelua_c3d_gethelem_dotNET2(site, name, output, INT_MAX);
}
