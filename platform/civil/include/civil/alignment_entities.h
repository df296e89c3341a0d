#pragma once

#include "civil/alignment_geometry.h"

#include <vector>

namespace vantor::civil {

// One entity of an alignment as the host numbers it: its own id, the ids of
// its neighbours in station order (0 = none) and its element.
struct AlignmentEntity {
    int id = 0;
    int before = 0;
    int after = 0;
    AlignmentElement element;
};

// The entities of an alignment in order of creation (which is not station
// order: entities are chained through before/after ids). Adders answer the
// new entity's id, or 0 when the host would refuse the entity.
class AlignmentEntities {
public:
    int addFixedLine(Point2 start, Point2 end);
    // The minor arc from start to end; refused when the chord exceeds the diameter.
    int addFixedArc(Point2 start, Point2 end, double radius, bool clockwise);
    // Tangent continuations of an entity that has no successor yet.
    int addFloatingLine(int previousId, double length);
    int addFloatingArc(int previousId, double radius, double length, bool clockwise);
    // Clothoid from startRadius to endRadius (positive; 0 = infinite): entering
    // (0 to R), leaving (R to 0) or compound (between two radii).
    int addFloatingSpiral(int previousId, double startRadius, double endRadius, double length,
                          bool clockwise);
    bool removeAt(int index);

    int count() const { return static_cast<int>(entities_.size()); }
    const AlignmentEntity& at(int index) const { return entities_[static_cast<size_t>(index)]; }
    int indexOf(int id) const;

    // The chain from the first entity (the one with no predecessor), in
    // station order.
    AlignmentGeometry stationOrder(double startingStation) const;

private:
    int append(const AlignmentElement& element, int previousId);
    int openEndAt(Point2 p) const;

    std::vector<AlignmentEntity> entities_;
    int nextId_ = 1;
};

} // namespace vantor::civil
