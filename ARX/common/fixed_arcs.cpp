#include "fixed_arcs.h"

#include <cmath>
#include <numbers>

#include "civil/variant_arrays.h"
#include "win/atlcom.h"

namespace fixedarcs {

namespace {

// Pieces of at most this sweep keep well clear of the half turn, where a
// fixed arc's direction hangs on the last digits of its chord.
constexpr double kLongestPiece = 2.0 * std::numbers::pi / 3.0;

CComVariant PointVariant(const AcGePoint2d& p)
{
    CComVariant v;
    vantor::civil::doubleArrayOut({p.x, p.y, 0.0}, &v);
    return v;
}

// Far below the files' millimetre, far above a double's rounding at
// national-grid coordinates.
constexpr double kSame = 1e-6;

AcGePoint2d Centre(const reb::taxel& arc)
{
    return {arc.startX - arc.radius * std::sin(arc.startDirection),
            arc.startY + arc.radius * std::cos(arc.startDirection)};
}

// b goes on from a as a piece of the same arc.
bool Continues(const reb::taxel& a, const reb::taxel& b)
{
    return a.type == reb::kElementArc && b.type == reb::kElementArc && a.radius != 0.0 &&
           std::fabs(a.radius - b.radius) <= kSame && Centre(a).distanceTo(Centre(b)) <= kSame &&
           std::hypot(a.endX - b.startX, a.endY - b.startY) <= kSame;
}

}  // namespace

void JoinSplitArcs(reb::ElementArray& elements)
{
    for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
        INT_PTR j = i;
        double length = elements[i]->length;
        while (j + 1 < elements.GetSize() && Continues(*elements[j], *elements[j + 1]))
            length += elements[++j]->length;
        if (j == i || length <= std::fabs(elements[i]->radius) * std::numbers::pi)
            continue;
        reb::taxel& arc = *elements[i];
        const reb::taxel& last = *elements[j];
        arc.endX = last.endX;
        arc.endY = last.endY;
        arc.endDirection = last.endDirection;
        arc.length = length;
        for (INT_PTR k = j; k > i; --k) {
            delete elements[k];
            elements.RemoveAt(k);
        }
    }
}

std::vector<AcGePoint2d> Joints(const AcGePoint2d& start, const AcGePoint2d& end, double radius, double bulge)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double chord = std::hypot(dx, dy);
    if (std::fabs(bulge) <= 1.0 || chord == 0.0 || !std::isfinite(bulge))
        return {start, end};
    const double sweep = 4.0 * std::atan(std::fabs(bulge));
    const int pieces = static_cast<int>(std::ceil(sweep / kLongestPiece));
    const double turn = bulge > 0.0 ? 1.0 : -1.0;
    // The radius as given: taken from the short chord of a loop of nearly a
    // whole turn it would carry the chord's rounding many times over.
    const double r = radius != 0.0 ? std::fabs(radius) : chord * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const double startDirection = std::atan2(dy, dx) - turn * sweep / 2.0;
    std::vector<AcGePoint2d> joints{start};
    for (int k = 1; k < pieces; ++k) {
        // The chord from start to the point a part of the sweep along.
        const double part = sweep * k / pieces;
        const double length = 2.0 * r * std::sin(part / 2.0);
        const double direction = startDirection + turn * part / 2.0;
        joints.emplace_back(start.x + length * std::cos(direction), start.y + length * std::sin(direction));
    }
    joints.push_back(end);
    return joints;
}

double BulgeOf(double length, double signedRadius)
{
    if (signedRadius == 0.0)
        return 0.0;
    return std::copysign(std::tan(std::fabs(length / signedRadius) / 4.0), signedRadius);
}

HRESULT AddFixedArcs(IAeccAlignmentEntities* entities, const AcGePoint2d& start, const AcGePoint2d& end,
                     double radius, double bulge, IAeccAlignmentEntity** last)
{
    if (last != nullptr)
        *last = nullptr;
    if (entities == nullptr)
        return E_POINTER;
    const std::vector<AcGePoint2d> joints = Joints(start, end, radius, bulge);
    const VARIANT_BOOL clockwise = bulge < 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
    CComPtr<IAeccAlignmentEntity> piece;
    for (size_t k = 0; k + 1 < joints.size(); ++k) {
        piece.Release();
        CComVariant from = PointVariant(joints[k]), to = PointVariant(joints[k + 1]);
        const HRESULT hr = entities->AddFixedArc(from, to, std::fabs(radius), clockwise, &piece);
        if (FAILED(hr))
            return hr;
        if (!piece)
            return E_FAIL;
    }
    if (last != nullptr)
        *last = piece.Detach();
    return S_OK;
}

}  // namespace fixedarcs
