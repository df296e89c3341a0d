#include "civ_records.h"
#include "entity_sink.h"
#include "fixed_arcs.h"
#include "spiral_lead_in.h"

#include <cmath>
#include <vector>

namespace civlib {

namespace {

constexpr double kSameDirection = 1e-4;  // joints within this turn are attached, not fixed

XY startOf(const taxel& t) { return {t.startX, t.startY}; }
XY endOf(const taxel& t) { return {t.endX, t.endY}; }
bool clockwiseOf(const taxel& t) { return t.radius <= 0; }

struct Previous {
    int id = 0;
    XY end;
    double direction = 0.0;
};

// The lead-in of a spiral e that starts the list, ending at its start in its
// start direction: a line when r is 0, else an arc of radius r turning as e
// does. It continues a guide, so the spiral takes the records' bearing and
// not that of two points 3 mm apart.
int leadIn(const taxel& e, double r, EntitySink& sink)
{
    const leadin::Pose start = leadin::Start(e.startX, e.startY, e.startDirection, e.radius > 0 ? r : -r);
    const leadin::Pose from = leadin::GuideStart(start);
    const int guide = sink.fixedLine({from.x, from.y}, {start.x, start.y});
    if (guide == 0)
        return 0;
    const int id = r == 0.0 ? sink.attachedLine(guide, leadin::kLength)
                            : sink.attachedArc(guide, r, leadin::kLength, clockwiseOf(e));
    // A guide left behind would be a kilometre of axis nobody asked for.
    return sink.remove(guide) ? id : 0;
}

// The arc of record e from start to its end as fixed arcs: pieces when it
// turns more than half a turn, which one fixed arc cannot. The last piece's
// id (0 when the host refused one); pieces counts those made.
int fixedArcs(EntitySink& sink, XY start, const taxel& e, int& pieces)
{
    const std::vector<AcGePoint2d> joints = fixedarcs::Joints(
        AcGePoint2d(start.x, start.y), AcGePoint2d(e.endX, e.endY), e.radius, fixedarcs::BulgeOf(e.length, e.radius));
    int id = 0;
    for (size_t k = 0; k + 1 < joints.size(); ++k) {
        id = sink.fixedArc({joints[k].x, joints[k].y}, {joints[k + 1].x, joints[k + 1].y}, std::fabs(e.radius),
                           clockwiseOf(e));
        if (id == 0)
            return 0;
        ++pieces;
    }
    return id;
}

bool reported(EntitySink& sink, int id, Previous& prev)
{
    prev.id = id;
    return sink.endOf(id, prev.end, prev.direction);
}

}  // namespace

int addElementEntities(const CPtrArray& elements, EntitySink& sink)
{
    const int n = static_cast<int>(elements.GetSize());
    if (n == 0)
        return 0;
    auto record = [&](int i) -> const taxel& { return *static_cast<const taxel*>(elements.GetAt(i)); };

    const taxel& first = record(0);
    Previous prev;
    int count = 0;
    int next = 1;
    switch (first.type) {
    case 0:
        prev.id = sink.fixedLine(startOf(first), endOf(first));
        count = 1;
        break;
    case 1:
        prev.id = fixedArcs(sink, startOf(first), first, count);
        break;
    case 2:
        prev.id = leadIn(first, std::fabs(first.radius2) < 1e-9 ? 0.0 : std::fabs(first.radius2), sink);
        next = 0;
        break;
    case 3:
        prev.id = leadIn(first, std::fabs(first.radius), sink);
        next = 0;
        break;
    default:
        return 0;
    }
    if (prev.id == 0)
        return 0;
    if (next == 1) {
        prev.end = endOf(first);
        prev.direction = first.endDirection;
    } else {
        prev.end = startOf(first);
        prev.direction = first.startDirection;
    }

    for (int k = next; k < n; ++k) {
        const taxel& e = record(k);
        const bool turns = k > 0 && std::fabs(record(k - 1).endDirection - e.startDirection) > kSameDirection;
        int id = 0;
        if (e.type == 0) {
            if (turns) {
                id = sink.fixedLine(prev.end, endOf(e));
                prev = {id, endOf(e), e.endDirection};
            } else if ((id = sink.attachedLine(prev.id, distance(startOf(e), endOf(e)))) != 0) {
                reported(sink, id, prev);
            }
        } else if (e.type == 1) {
            if (turns) {
                int pieces = 0;
                id = fixedArcs(sink, prev.end, e, pieces);
                prev = {id, endOf(e), e.endDirection};
                count += pieces;
                if (id == 0)
                    break;
                continue;
            } else if ((id = sink.attachedArc(prev.id, std::fabs(e.radius), e.length, clockwiseOf(e))) != 0) {
                reported(sink, id, prev);
            }
        } else if (e.type == 2 || e.type == 3) {
            XY pi;
            intersectLines(prev.end, prev.direction, endOf(e), e.endDirection, pi);
            if (std::fabs(e.radius2) < 1e-9) {
                id = sink.attachedSpiral(prev.id, prev.end, pi, std::fabs(e.radius), e.length,
                                         e.type == 2 ? 1 : 2, clockwiseOf(e));
            } else {
                const double r1 = std::fabs(e.type == 2 ? e.radius2 : e.radius);
                const double r2 = std::fabs(e.type == 2 ? e.radius : e.radius2);
                id = sink.attachedCompoundSpiral(prev.id, prev.end, pi, r1, r2, e.length, clockwiseOf(e));
            }
            if (id != 0)
                reported(sink, id, prev);
        } else {
            continue;
        }
        if (id == 0)
            break;
        ++count;
    }
    return count;
}

}  // namespace civlib
