/*
 * Converts computed geometry into the heap records that the library's list functions work on, so
 * such lists can be made without reading an alignment from a host. Elements keep their order, and
 * directions are brought into one turn first. The records belong to the caller, who has to delete
 * them.
 */
#pragma once
// taxel lists made from the civil layer's plain geometry, as the library
// would read them from an alignment.

#include "civ_records.h"
#include "civil/alignment_geometry.h"

#include <cmath>
#include <numbers>

inline double directionIn0To2Pi(double d)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    // fmod keeps the sign of its first argument, so -pi / 2 stays negative and needs a full turn
    // added to become 3 pi / 2.
    d = std::fmod(d, twoPi);
    return d < 0 ? d + twoPi : d;
}

inline taxel* taxelOf(const vantor::civil::AlignmentElement& e)
{
    using vantor::civil::ElementKind;
    auto* t = new taxel;
    const auto end = e.endPose();
    t->startX = e.start().x;
    t->startY = e.start().y;
    t->endX = end.point.x;
    t->endY = end.point.y;
    t->startDirection = directionIn0To2Pi(e.startDirection());
    t->endDirection = directionIn0To2Pi(end.direction);
    t->length = e.length();
    if (e.kind() == ElementKind::Arc) {
        t->type = 1;
        t->radius = e.startRadius();
    } else if (e.kind() == ElementKind::Spiral) {
        // A spiral that gets sharper is entering: from a straight end to radius 200 it is type 2,
        // the reverse type 3. radius takes the sharper end and radius2 the flatter one; equal
        // curvatures count as leaving.
        const bool entering = std::fabs(e.startCurvature()) < std::fabs(e.endCurvature());
        t->type = entering ? 2 : 3;
        t->radius = entering ? e.endRadius() : e.startRadius();
        t->radius2 = entering ? e.startRadius() : e.endRadius();
    }
    return t;
}

inline void appendTaxels(const vantor::civil::AlignmentGeometry& g, CPtrArray& out)
{
    for (const auto& e : g.elements())
        out.Add(taxelOf(e));
}
