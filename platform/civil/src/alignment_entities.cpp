#include "civil/alignment_entities.h"

#include <cmath>
#include <numbers>

namespace vantor::civil {

namespace {

constexpr double kJoinTolerance = 1e-6;

} // namespace

int AlignmentEntities::indexOf(int id) const
{
    for (int i = 0; i < count(); ++i)
        if (entities_[static_cast<size_t>(i)].id == id)
            return i;
    return -1;
}

// Id of an entity without successor whose end lies at p (0 = none).
int AlignmentEntities::openEndAt(Point2 p) const
{
    for (const AlignmentEntity& e : entities_) {
        if (e.after != 0)
            continue;
        const Point2 end = e.last().endPose().point;
        if (std::hypot(end.x - p.x, end.y - p.y) < kJoinTolerance)
            return e.id;
    }
    return 0;
}

void AlignmentEntities::restore(std::vector<AlignmentEntity> entities, int nextId)
{
    entities_ = std::move(entities);
    nextId_ = nextId;
}

int AlignmentEntities::append(int type, std::vector<AlignmentElement> parts, int previousId)
{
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
    return append(1, {AlignmentElement::line(start, end)}, openEndAt(start));
}

int AlignmentEntities::addFixedArc(Point2 start, Point2 end, double radius, bool clockwise)
{
    const double chord = std::hypot(end.x - start.x, end.y - start.y);
    if (!(radius > 0.0) || chord < kJoinTolerance || chord > 2 * radius)
        return 0;
    const double half = std::asin(chord / (2 * radius));
    const double chordDirection = std::atan2(end.y - start.y, end.x - start.x);
    const double direction = clockwise ? chordDirection + half : chordDirection - half;
    return append(2, {AlignmentElement::arc(start, direction, clockwise ? -radius : radius, 2 * half * radius)},
                  openEndAt(start));
}

int AlignmentEntities::addFloatingLine(int previousId, double length)
{
    const int previous = indexOf(previousId);
    if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0 || !(length > 0.0))
        return 0;
    const ElementPose end = entities_[static_cast<size_t>(previous)].last().endPose();
    return append(1, {AlignmentElement::line(end.point, end.direction, length)}, previousId);
}

int AlignmentEntities::addFloatingArc(int previousId, double radius, double length, bool clockwise)
{
    const int previous = indexOf(previousId);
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
    if (previousId != 0) {
        const int previous = indexOf(previousId);
        if (previous < 0 || entities_[static_cast<size_t>(previous)].after != 0)
            return 0;
    }
    const int type = element.kind() == ElementKind::Line ? 1 : element.kind() == ElementKind::Arc ? 2 : 3;
    return append(type, {element}, previousId);
}

bool AlignmentEntities::removeAt(int index)
{
    if (index < 0 || index >= count())
        return false;
    const AlignmentEntity removed = entities_[static_cast<size_t>(index)];
    entities_.erase(entities_.begin() + index);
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
