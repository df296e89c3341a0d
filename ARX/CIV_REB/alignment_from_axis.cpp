#include <cmath>

#include "acad/acutads.h"
#include "alignment_construction.h"
#include "axis_lead_in.h"
#include "com_walk.h"
#include "fixed_arcs.h"
#include "style_choice.h"
#include "tangent_polygon.h"

namespace civreb {

using namespace comwalk;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTangent = 0.0001;
constexpr int kEntering = 1;
constexpr int kLeaving = 2;
constexpr int kClothoid = 1;
constexpr int kArcLength = 2;

VARIANT_BOOL Clockwise(double radius) { return radius <= 0.0 ? VARIANT_TRUE : VARIANT_FALSE; }

struct Chain {
    IAeccAlignmentEntities* entities;
    long previous = 0;
    double endX = 0.0;
    double endY = 0.0;

    // Takes the new entity's id and its end as the host placed it, where the
    // next entity has to start.
    bool Took(IAeccAlignmentEntity* entity)
    {
        if (!entity)
            return false;
        entity->get_Id(&previous);
        EntityEnd(entity, endX, endY);
        entity->Release();
        return true;
    }

    bool FixedLine(double x1, double y1, double x2, double y2)
    {
        VARIANT a = PointVariant(x1, y1), b = PointVariant(x2, y2);
        IAeccAlignmentEntity* entity = nullptr;
        if (FAILED(entities->AddFixedLine(a, b, &entity)))
            entity = nullptr;
        VariantClear(&a);
        VariantClear(&b);
        return Took(entity);
    }

    bool FixedArc(double x1, double y1, double x2, double y2, double radius, VARIANT_BOOL clockwise)
    {
        VARIANT a = PointVariant(x1, y1), b = PointVariant(x2, y2);
        IAeccAlignmentEntity* entity = nullptr;
        if (FAILED(entities->AddFixedArc(a, b, radius, clockwise, &entity)))
            entity = nullptr;
        VariantClear(&a);
        VariantClear(&b);
        return Took(entity);
    }

    // The element moved to start where the chain ends: a line in its own
    // bearing, an arc between its own points.
    bool FixedFromEnd(const reb::taxel& e)
    {
        const double x = endX + e.endX - e.startX;
        const double y = endY + e.endY - e.startY;
        if (e.type == reb::kElementLine)
            return FixedLine(endX, endY, x, y);
        // In pieces when it turns more than half a turn, which one fixed arc
        // cannot.
        IAeccAlignmentEntity* entity = nullptr;
        if (FAILED(fixedarcs::AddFixedArcs(entities, AcGePoint2d(endX, endY), AcGePoint2d(x, y), e.radius,
                                           fixedarcs::BulgeOf(e.length, e.radius), &entity)))
            entity = nullptr;
        return Took(entity);
    }
};

enum class Drawn { kOk, kRefused, kParallelSpiral };

Drawn DrawSpiral(Chain& chain, const reb::taxel& e)
{
    const double line1[3] = {e.startX, e.startY, e.startDirection};
    const double line2[3] = {e.endX, e.endY, e.endDirection};
    double t[3];
    // Parallel ends have no tangent intersection to hand on.
    if (IntersectLines(line1, line2, t) != 1)
        return Drawn::kParallelSpiral;
    t[0] += chain.endX - e.startX;
    t[1] += chain.endY - e.startY;
    VARIANT start = PointVariant(chain.endX, chain.endY), pi = PointVariant(t[0], t[1]);
    IAeccAlignmentEntity* entity = nullptr;
    HRESULT hr;
    if (e.radius2 == 0.0) {
        hr = chain.entities->AddFloatingSpiral(chain.previous, start, pi, std::fabs(e.radius), e.length,
                                               e.type == reb::kElementSpiralIn ? kEntering : kLeaving,
                                               Clockwise(e.radius), kClothoid, &entity);
    } else {
        const bool entering = e.type == reb::kElementSpiralIn;
        hr = chain.entities->AddFloatingSpiralCompound(
            chain.previous, start, pi, std::fabs(entering ? e.radius2 : e.radius),
            std::fabs(entering ? e.radius : e.radius2), e.length, Clockwise(e.radius), kClothoid, &entity);
    }
    VariantClear(&start);
    VariantClear(&pi);
    if (FAILED(hr))
        entity = nullptr;
    return chain.Took(entity) ? Drawn::kOk : Drawn::kRefused;
}

// A fixed line that ends where pose starts, in its direction, for the next
// entity to attach to, and taken away again once that stands.
long Guide(Chain& chain, const leadin::Pose& pose)
{
    const leadin::Pose from = leadin::GuideStart(pose);
    return chain.FixedLine(from.x, from.y, pose.x, pose.y) ? chain.previous : 0;
}

// A first arc turning more than 200 gon, which no arc between two points
// can be, continues a guide.
bool DrawLeadingMajorArc(Chain& chain, const reb::taxel& e)
{
    const long guide = Guide(chain, {e.startX, e.startY, e.startDirection});
    if (!guide)
        return false;
    IAeccAlignmentEntity* entity = nullptr;
    if (FAILED(chain.entities->AddFloatingArc(guide, std::fabs(e.radius), kArcLength, e.length, Clockwise(e.radius),
                                              &entity)))
        entity = nullptr;
    const bool made = chain.Took(entity);
    // A guide left behind would be a kilometre of axis nobody asked for.
    return RemoveItemWithId<IAeccAlignmentEntity>(chain.entities, guide) && made;
}

// The lead-in of 0.003 before a leading spiral, ending at its start in its
// start direction: a line before a spiral from a straight, else an arc of
// the radius the spiral starts with. It continues a guide, so the spiral
// takes its bearing from the file and not from two points 3 mm apart.
bool DrawLeadIn(Chain& chain, const reb::taxel& e)
{
    const bool straight = e.type == reb::kElementSpiralIn && e.radius2 == 0.0;
    const double rho = std::fabs(e.type == reb::kElementSpiralIn ? e.radius2 : e.radius);
    const long guide =
        Guide(chain, leadin::Start(e.startX, e.startY, e.startDirection, straight ? 0.0 : e.radius > 0 ? rho : -rho));
    if (!guide)
        return false;
    IAeccAlignmentEntity* entity = nullptr;
    const HRESULT hr = straight ? chain.entities->AddFloatingLine(guide, kLeadIn, &entity)
                                : chain.entities->AddFloatingArc(guide, rho, kArcLength, kLeadIn, Clockwise(e.radius),
                                                                 &entity);
    if (FAILED(hr))
        entity = nullptr;
    const bool made = chain.Took(entity);
    return RemoveItemWithId<IAeccAlignmentEntity>(chain.entities, guide) && made;
}

// The first element, or a lead-in of 0.003 for a leading spiral; the index
// the main loop starts from, -1 when nothing could be started.
int DrawFirst(Chain& chain, const reb::taxel& e)
{
    switch (e.type) {
    case reb::kElementArc:
        if (e.length > std::fabs(e.radius) * kPi)
            return DrawLeadingMajorArc(chain, e) ? 1 : -1;
        [[fallthrough]];
    case reb::kElementLine: {
        const bool made = e.type == reb::kElementLine
                              ? chain.FixedLine(e.startX, e.startY, e.endX, e.endY)
                              : chain.FixedArc(e.startX, e.startY, e.endX, e.endY, std::fabs(e.radius),
                                               Clockwise(e.radius));
        return made ? 1 : -1;
    }
    case reb::kElementSpiralIn:
    case reb::kElementSpiralOut:
        return DrawLeadIn(chain, e) ? 0 : -1;
    default:
        return -1;
    }
}

}  // namespace

void EntityEnd(IAeccAlignmentEntity* entity, double& x, double& y)
{
    CComPtr<IAeccAlignmentSubEntity> last;
    long count = 0;
    entity->get_SubEntityCount(&count);
    if (count > 0 && SUCCEEDED(entity->SubEntity(count - 1, &last)) && last) {
        last->get_EndEasting(&x);
        last->get_EndNorthing(&y);
    }
}

BuildStatus CreateAlignmentFromAxis(const wchar_t* site, const wchar_t* name, const wchar_t* style,
                                    const wchar_t* labelSet, double startStation,
                                    const reb::ElementArray& elements, const wchar_t* layer)
{
    CComPtr<IAeccAlignment> alignment;
    alignment.Attach(AddAlignment(site, name, style, labelSet, startStation, layer));
    if (!alignment) {
        acutPrintf(L"\nAlignment %s could not be created.\n", name);
        return BuildStatus::kNotCreated;
    }
    return DrawAxisEntities(alignment, name, startStation, elements);
}

BuildStatus DrawAxisEntities(IAeccAlignment* alignment, const wchar_t* name, double startStation,
                             const reb::ElementArray& elements)
{
    // The lead-in before a leading spiral lies ahead of the file's first
    // station, so the spiral's start keeps that station.
    const bool leadIn = !elements.IsEmpty() && (elements[0]->type == reb::kElementSpiralIn ||
                                                elements[0]->type == reb::kElementSpiralOut);
    alignment->put_StartingStation(leadIn ? startStation - kLeadIn : startStation);
    const INT_PTR n = elements.GetSize();
    CComPtr<IAeccAlignmentEntities> entities;
    alignment->get_Entities(&entities);
    if (!entities)
        return n == 0 ? BuildStatus::kBuilt : BuildStatus::kPartial;
    // An alignment drawn before in another way starts over.
    entities->RemoveAll();
    if (n == 0) {
        MarkLeadIn(alignment, 0);
        return BuildStatus::kBuilt;
    }
    Chain chain{entities};
    INT_PTR i = DrawFirst(chain, *elements[0]);
    MarkLeadIn(alignment, i == 0 ? chain.previous : 0);
    if (i < 0) {
        acutPrintf(L"\nAlignment %s: element 1 of %d could not be drawn; the alignment stays empty.\n",
                   name, static_cast<int>(n));
        return BuildStatus::kPartial;
    }
    for (; i < n; ++i) {
        const reb::taxel& e = *elements[i];
        const bool tangent =
            i > 0 && std::fabs(std::remainder(elements[i - 1]->endDirection - e.startDirection, 2 * kPi)) <= kTangent;
        Drawn drawn = Drawn::kOk;
        IAeccAlignmentEntity* entity = nullptr;
        if (e.type == reb::kElementLine) {
            // Always in its own bearing: a line handed the direction the
            // curve before it ended in would carry that curve's rounding on.
            drawn = chain.FixedFromEnd(e) ? Drawn::kOk : Drawn::kRefused;
        } else if (e.type == reb::kElementArc) {
            if (tangent) {
                if (FAILED(entities->AddFloatingArc(chain.previous, std::fabs(e.radius), kArcLength, e.length,
                                                    Clockwise(e.radius), &entity)))
                    entity = nullptr;
                drawn = chain.Took(entity) ? Drawn::kOk : Drawn::kRefused;
            } else {
                drawn = chain.FixedFromEnd(e) ? Drawn::kOk : Drawn::kRefused;
            }
        } else if (e.type > reb::kElementArc) {
            drawn = DrawSpiral(chain, e);
        } else {
            continue;  // not understood by the reader: the next one attaches to the last entity
        }
        if (drawn == Drawn::kParallelSpiral) {
            acutPrintf(L"\nAlignment %s: the spiral of element %d of %d starts and ends parallel; "
                       L"construction ended.\n",
                       name, static_cast<int>(i + 1), static_cast<int>(n));
            return BuildStatus::kPartial;
        }
        if (drawn == Drawn::kRefused) {
            acutPrintf(L"\nAlignment %s: element %d of %d could not be drawn; the elements after it "
                       L"are left out.\n",
                       name, static_cast<int>(i + 1), static_cast<int>(n));
            return BuildStatus::kPartial;
        }
    }
    return BuildStatus::kBuilt;
}

}  // namespace civreb
