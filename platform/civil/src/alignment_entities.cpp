/*
 * Keeps an alignment as a list of entities (lines, arcs, spirals and groups of them) chained by
 * the ids in their before and after fields, where 0 marks an open end. The adders check their
 * input, work out the geometry from the predecessor's end or from two lines to be joined, and pass
 * the parts to append, which gives out the id and links the predecessor. An adder returning 0 has
 * refused and left the list as it was. While trial_ is set the same checks run but nothing is
 * stored. stationOrder follows the links, not the list order, to produce the geometry.
 */
#include "civil/alignment_entities.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <unordered_map>

namespace vantor::civil {

namespace {

// Points closer than this count as one point; it is also the least length for a fixed line, an
// arc's chord or what remains of a tangent beside a free curve.
constexpr double kJoinTolerance = 1e-6;

} // namespace

// Returns a position in entities_, or -1 for an id that is not in the list. Positions shift when
// an entity is removed, so links store ids and look the position up anew.
int AlignmentEntities::indexOf(int id) const
{
    // Ids are handed out in ascending order and entities keep their order, so
    // a binary search finds them; the walk below covers any other order.
    const auto found = std::lower_bound(entities_.begin(), entities_.end(), id,
                                        [](const AlignmentEntity& e, int wanted) { return e.id < wanted; });
    if (found != entities_.end() && found->id == id)
        return static_cast<int>(found - entities_.begin());
    for (int i = 0; i < count(); ++i)
        if (entities_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// Id of an entity without successor whose end lies at p (0 = none).
int AlignmentEntities::openEndAt(Point2 p) const
{
    // Goes in list order, so if several open ends lie at p, the earliest entity in the list is
    // chosen.
    for (const AlignmentEntity& e : entities_) {
        if (e.after != 0)
            continue;
        const Point2 end = e.last().endPose().point;
        if (std::hypot(end.x - p.x, end.y - p.y) < kJoinTolerance)
            return e.id;
    }
    return 0;
}

// Replaces the list and the id counter together, because append relies on nextId_ lying above
// every id in use. Nothing is checked here; linkFault is the check for such a pair of values.
void AlignmentEntities::restore(std::vector<AlignmentEntity> entities, int nextId)
{
    entities_ = std::move(entities);
    nextId_ = nextId;
}

// Returns a description of the first fault found, or an empty string if ids, parts and links are
// consistent.
std::wstring AlignmentEntities::linkFault(const std::vector<AlignmentEntity>& entities, int nextId)
{
    // Filled completely before any link is examined, since a link may point to an entity further
    // on in the list.
    std::unordered_map<int, const AlignmentEntity*> byId;
    for (const AlignmentEntity& e : entities) {
        const std::wstring name = L"entity " + std::to_wstring(e.id);
        if (e.id <= 0)
            return name + L": ids start at 1";
        // append gives out nextId_ itself, so an id at or above it could come up twice: with a
        // next id of 4, entity 3 passes and entity 4 does not.
        if (e.id >= nextId)
            return name + L": not below the next id " + std::to_wstring(nextId);
        if (!byId.emplace(e.id, &e).second)
            return name + L" given twice";
        if (e.parts.empty())
            return name + L" has no elements";
    }
    // Each link must be answered by its neighbour, so that the chain walks
    // neither into a missing entity nor round in a circle past one.
    for (const AlignmentEntity& e : entities) {
        const std::wstring name = L"entity " + std::to_wstring(e.id);
        // Pairs each link with the neighbour's field that must answer it: if entity 3 has before =
        // 1, then entity 1 must have after = 3.
        for (const auto& [link, back, side] : {std::tuple{e.before, &AlignmentEntity::after, L"before"},
                                               std::tuple{e.after, &AlignmentEntity::before, L"after"}}) {
            if (link == 0)
                continue;
            const auto found = byId.find(link);
            if (found == byId.end() || link == e.id)
                return name + L": the entity " + side + L" it, " + std::to_wstring(link) +
                       L", is not another entity of the alignment";
            if (found->second->*back != e.id)
                return name + L": entity " + std::to_wstring(link) + L" does not link back to it";
        }
    }
    return {};
}

// Stores a finished entity at the end of the list and links it behind previousId, or behind
// nothing if that is 0. A nonzero previousId must exist and have an open end; the adders check
// this first.
int AlignmentEntities::append(int type, std::vector<AlignmentElement> parts, int previousId)
{
    // Must come before nextId_ is advanced: a trial run reports the id the entity would get and
    // changes nothing.
    if (trial_)
        return nextId_;
    AlignmentEntity entity{nextId_++, previousId, 0, type, std::move(parts)};
    if (previousId != 0)
        entities_[static_cast<size_t>(indexOf(previousId))].after = entity.id;
    entities_.push_back(entity);
    return entity.id;
}

int AlignmentEntities::addFixedLine(Point2 start, Point2 end)
{
    if (std::hypot(end.x - start.x, end.y - start.y) < kJoinTolerance)
        return 0;
    // A fixed entity has no named predecessor; it joins whichever open end lies at its start
    // point, or begins a chain of its own.
    return append(1, {AlignmentElement::line(start, end)}, openEndAt(start));
}

int AlignmentEntities::addFixedArc(Point2 start, Point2 end, double radius, bool clockwise)
{
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    // The negated comparison also refuses a NaN radius. A chord longer than the diameter fits no
    // circle and would push the asin argument above 1.
    if (!(radius > 0.0) || chord < kJoinTolerance || chord > 2 * radius)
        return 0;
    // Half the angle the arc turns through, at most a quarter turn, so the result is never more
    // than a semicircle. A chord of 10 with radius 10 gives asin(0.5) = 30 degrees and a length of
    // 10.47.
    const double half = std::asin(chord / (2 * radius));
    const double chordDirection = std::atan2(end.y - start.y, end.x - start.x);
    // The tangent at the start deviates from the chord by half the turn, to the right for a
    // left-hand arc. Clockwise arcs carry a negative radius.
    const double direction = clockwise ? chordDirection + half : chordDirection - half;
    return append(2, {AlignmentElement::arc(start, direction, clockwise ? -radius : radius, 2 * half * radius)},
                  openEndAt(start));
}

int AlignmentEntities::addFloatingLine(int previousId, double length)
{
    const int previous = indexOf(previousId);
    // Only an existing entity with an open end can be continued; otherwise its present successor
    // would lose its link.
    if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0 || !(length > 0.0))
        return 0;
    const ElementPose end = entities_[static_cast<size_t>(previous)].last().endPose();
    return append(1, {AlignmentElement::line(end.point, end.direction, length)}, previousId);
}

int AlignmentEntities::addFloatingArc(int previousId, double radius, double length, bool clockwise)
{
    const int previous = indexOf(previousId);
    // The length must stay below the full circumference, so the arc cannot close on itself or
    // overlap.
    if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0 || !(radius > 0.0) ||
        !(length > 0.0) || length >= 2 * std::numbers::pi * radius)
        return 0;
    const ElementPose end = entities_[static_cast<size_t>(previous)].last().endPose();
    return append(2, {AlignmentElement::arc(end.point, end.direction, clockwise ? -radius : radius, length)},
                  previousId);
}

int AlignmentEntities::addFloatingSpiral(int previousId, double startRadius, double endRadius,
                                         double length, bool clockwise)
{
    const int previous = indexOf(previousId);
    // A radius of 0 stands for a straight end. Equal radii are refused, as the curvature would not
    // change along the spiral; this covers 0 at both ends too.
    if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0 || !(length > 0.0) ||
        startRadius < 0.0 || endRadius < 0.0 || startRadius == endRadius)
        return 0;
    const double sign = clockwise ? -1.0 : 1.0;
    const ElementPose end = entities_[static_cast<size_t>(previous)].last().endPose();
    return append(3, {AlignmentElement::spiral(end.point, end.direction, sign * startRadius,
                                               sign * endRadius, length)},
                  previousId);
}

int AlignmentEntities::addElement(int previousId, const AlignmentElement& element)
{
    // With previousId 0 the element starts a new chain. Otherwise only the link is checked, not
    // whether the element begins at the predecessor's end.
    if (previousId != 0) {
        const int previous = indexOf(previousId);
        if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0)
            return 0;
    }
    const int type = element.kind() == ElementKind::Line ? 1 : element.kind() == ElementKind::Arc ? 2 : 3;
    return append(type, {element}, previousId);
}

int AlignmentEntities::addFloatingArcTo(int previousId, Point2 end)
{
    const int previous = indexOf(previousId);
    if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0)
        return 0;
    const ElementPose from = entities_[static_cast<size_t>(previous)].last().endPose();
    const double dx = end.x - from.point.x;
    const double dy = end.y - from.point.y;
    const double chord = std::hypot(dx, dy);
    // Side of the end point seen from the tangent: the arc's curvature is
    // 2 * side / chord^2 (left positive).
    const double side = -dx * std::sin(from.direction) + dy * std::cos(from.direction);
    // An end point straight ahead or straight behind has no finite radius, and the division below
    // would blow up.
    if (chord < kJoinTolerance || std::fabs(side) < 1e-9 * chord)
        return 0;
    const double radius = chord * chord / (2 * side);
    // The angle between tangent and chord is half the arc's turn. From the origin heading along x
    // to (10, 10): side 10, radius 200 / 20 = 10, half 45 degrees, length 15.7. A point behind the
    // start gives more than 90 degrees and so more than a semicircle.
    const double half = std::atan2(side, dx * std::cos(from.direction) + dy * std::sin(from.direction));
    const double length = std::fabs(2 * half * radius);
    return append(2, {AlignmentElement::arc(from.point, from.direction, radius, length)}, previousId);
}

namespace {

// Brings an angle into (-pi, pi]. fmod leaves less than a full turn either way, so one correction
// is enough: 350 degrees becomes -10.
double unitAngle(double a)
{
    a = std::fmod(a, 2 * std::numbers::pi);
    if (a <= -std::numbers::pi)
        a += 2 * std::numbers::pi;
    if (a > std::numbers::pi)
        a -= 2 * std::numbers::pi;
    return a;
}

} // namespace

int AlignmentEntities::addFreeCurve(int previousId, int nextId, double spiralIn, double radius,
                                    double spiralOut, bool largeAngle)
{
    const int p = indexOf(previousId);
    const int n = indexOf(nextId);
    if (p < 0 || n < 0 || p == n || !(radius > 0.0) || !(spiralIn >= 0.0) || !(spiralOut >= 0.0))
        return 0;
    AlignmentEntity& before = entities_[static_cast<size_t>(p)];
    AlignmentEntity& after = entities_[static_cast<size_t>(n)];
    // The two entities may be unlinked or already linked to each other, but not to a third. Both
    // facing parts must be lines, because they are trimmed or extended to meet the curve.
    if ((before.after != 0 && before.after != nextId) || (after.before != 0 && after.before != previousId) ||
        before.last().kind() != ElementKind::Line || after.first().kind() != ElementKind::Line)
        return 0;
    const AlignmentElement& in = before.last();
    const AlignmentElement& out = after.first();
    const double d1 = in.startDirection();
    const double d2 = out.startDirection();
    double turn = unitAngle(d2 - d1);
    if (std::fabs(turn) < 1e-12)
        return 0;
    // Goes round the other way: a left turn of 90 degrees becomes a right turn of 270.
    if (largeAngle)
        turn -= (turn > 0 ? 2.0 : -2.0) * std::numbers::pi;
    const double sense = turn > 0 ? 1.0 : -1.0;
    // The arc keeps what the spirals leave of the turn.
    const double arc = radius * (std::fabs(turn) - (spiralIn + spiralOut) / (2 * radius));
    // Each spiral uses up length / (2 * radius) of the turn. With radius 100, a 90 degree turn and
    // two spirals of 20, the arc keeps 100 * (1.5708 - 0.2) = 137.08; below zero the spirals alone
    // overshoot the turn.
    if (arc < -1e-9)
        return 0;
    const double r = sense * radius;
    // The curve built from the origin along d1; then shifted so that it starts
    // on the first line and ends on the second.
    std::vector<AlignmentElement> parts;
    Point2 at{0, 0};
    double direction = d1;
    auto add = [&](ElementKind kind, double length, double k0, double k1) {
        // A part without length is kept as an empty element, so a group with just one spiral still
        // has its three parts in their places.
        if (length <= 0.0)
            parts.push_back(AlignmentElement::empty(kind, at, direction, k0, k1));
        else if (kind == ElementKind::Arc)
            parts.push_back(AlignmentElement::arc(at, direction, r, length));
        else
            parts.push_back(AlignmentElement::spiral(at, direction, k0 == 0.0 ? 0.0 : 1 / k0,
                                                     k1 == 0.0 ? 0.0 : 1 / k1, length));
        const ElementPose end = parts.back().endPose();
        at = end.point;
        direction = end.direction;
    };
    const bool group = spiralIn > 0.0 || spiralOut > 0.0;
    if (group)
        add(ElementKind::Spiral, spiralIn, 0.0, 1 / r);
    add(ElementKind::Arc, std::max(arc, 0.0), 1 / r, 1 / r);
    if (group)
        add(ElementKind::Spiral, spiralOut, 1 / r, 0.0);
    // Start S = Q - t u1 on line 1 (Q its point, u1 its direction) and end
    // S + at on line 2: solve t u1 + s u2 = (Q - R) + at for t, s where R is
    // line 2's start; s is then how far line 2's start moves forward.
    const Point2 q = in.start();
    const Point2 rStart = out.start();
    const double u1x = std::cos(d1), u1y = std::sin(d1);
    const double u2x = std::cos(d2), u2y = std::sin(d2);
    const double det = u1x * -u2y - u1y * -u2x;
    // Opposite directions pass the turn test above but are parallel as well, so the lines have no
    // single intersection to solve for.
    if (std::fabs(det) < 1e-12)
        return 0;
    // Unknowns a (along line 1 from Q) and b (along line 2 from R):
    // Q + a u1 + at = R + b u2.
    const double cx = rStart.x - q.x - at.x;
    const double cy = rStart.y - q.y - at.y;
    const double a = (cx * -u2y - cy * -u2x) / det;
    const double b = (u1x * cy - u1y * cx) / det;
    const double keptIn = a;
    const double keptOut = out.length() - b;
    if (keptIn < kJoinTolerance || keptOut < kJoinTolerance)
        return 0;
    const Point2 start{q.x + a * u1x, q.y + a * u1y};
    std::vector<AlignmentElement> placed;
    for (const AlignmentElement& e : parts) {
        const Point2 s{e.start().x + start.x, e.start().y + start.y};
        placed.push_back(AlignmentElement::fromCurvatures(e.kind(), s, e.startDirection(), e.length(),
                                                          e.startCurvature(), e.endCurvature()));
    }
    // The last refusal lies behind, and the neighbours are changed from here on, so a trial has to
    // stop at this point.
    if (trial_)
        return nextId_;
    const Point2 end{rStart.x + b * u2x, rStart.y + b * u2y};
    before.parts.back() = AlignmentElement::line(q, d1, keptIn);
    after.parts.front() = AlignmentElement::line(end, d2, keptOut);
    before.after = 0;
    after.before = 0;
    const int id = append(group ? 4 : 2, std::move(placed), previousId);
    // Looked up again because append may have reallocated entities_, which leaves the references
    // before and after dangling.
    AlignmentEntity& linkedAfter = entities_[static_cast<size_t>(indexOf(nextId))];
    linkedAfter.before = id;
    entities_.back().after = nextId;
    return id;
}

bool AlignmentEntities::removeAt(int index)
{
    if (index < 0 || index >= count())
        return false;
    // A copy, since erase moves later entities into this slot while the links are still needed
    // below.
    const AlignmentEntity removed = entities_[static_cast<size_t>(index)];
    entities_.erase(entities_.begin() + index);
    // The neighbours become open ends and are not joined to each other, so removing a middle
    // entity splits the chain in two. nextId_ stays, so the id is not given out again.
    for (AlignmentEntity& e : entities_) {
        if (e.id == removed.before)
            e.after = 0;
        if (e.id == removed.after)
            e.before = 0;
    }
    return true;
}

AlignmentGeometry AlignmentEntities::stationOrder(double startingStation) const
{
    AlignmentGeometry g;
    g.setStartingStation(startingStation);
    // Starts at the first entity in the list without predecessor; entities on other chains do not
    // appear in the result.
    int next = 0;
    for (const AlignmentEntity& e : entities_)
        if (e.before == 0) {
            next = e.id;
            break;
        }
    for (int guard = 0; next != 0 && guard < count(); ++guard) {
        const AlignmentEntity& e = entities_[static_cast<size_t>(indexOf(next))];
        for (const AlignmentElement& part : e.parts)
            g.append(part);
        next = e.after;
    }
    return g;
}

} // namespace vantor::civil
