#pragma once

#include "civil/alignment_geometry.h"

#include <string>
#include <vector>

namespace vantor::civil {

// One entity of an alignment as the host numbers it: its own id, the ids of
// its neighbours in station order (0 = none), its group type (1 line, 2 arc,
// 3 spiral, 4 spiral-arc-spiral, ... 14 spiral-spiral) and the elements of
// the group in station order.
struct AlignmentEntity {
    int id = 0;
    int before = 0;
    int after = 0;
    int type = 1;
    std::vector<AlignmentElement> parts;

    const AlignmentElement& first() const { return parts.front(); }
    const AlignmentElement& last() const { return parts.back(); }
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
    // The arc tangent to the end of previousId that ends at end; refused when
    // end lies on the tangent (a line) or at the start.
    int addFloatingArcTo(int previousId, Point2 end);
    // A curve fitted between two entities that end and start with lines
    // (previousId's last element, nextId's first): an arc of the radius
    // (spiralIn and spiralOut 0, type 2) or a spiral-arc-spiral group (type
    // 4; a vanished arc or spiral stays as an element of length 0). The lines
    // are trimmed to the tangent points and the curve is linked between the
    // two. largeAngle: the curve turns the long way (more than half a turn).
    // Refused when the lines are parallel, the spirals turn further than the
    // tangents, or either line would keep no length.
    int addFreeCurve(int previousId, int nextId, double spiralIn, double radius, double spiralOut,
                     bool largeAngle);
    bool removeAt(int index);
    void clear() { entities_.clear(); }
    // An entity of exactly this element (type 1, 2 or 3 by its kind) after
    // previousId (0: none); for fixtures that build chains directly. Refused
    // when previousId is unknown or already has a successor.
    int addElement(int previousId, const AlignmentElement& element);

    // Whether adder (a call of one of the adders above on these entities)
    // would take its entity; it runs as a trial that changes nothing.
    template <class Adder>
    bool accepts(Adder&& adder) const
    {
        // The adders check everything before they change anything; in a
        // trial they stop there.
        auto& self = const_cast<AlignmentEntities&>(*this);
        struct Trial {
            bool& flag;
            explicit Trial(bool& f) : flag(f) { flag = true; }
            ~Trial() { flag = false; }
        } trial(self.trial_);
        return adder(self) != 0;
    }

    int count() const { return static_cast<int>(entities_.size()); }
    const AlignmentEntity& at(int index) const { return entities_[static_cast<size_t>(index)]; }
    int indexOf(int id) const;
    int nextId() const { return nextId_; }

    // Filing: the entities as they were, with the id counter.
    void restore(std::vector<AlignmentEntity> entities, int nextId);
    // Why filed entities cannot be restored (empty when they can): ids must be
    // positive, distinct and below nextId, every entity must have elements,
    // and every link must name another entity that links back.
    static std::wstring linkFault(const std::vector<AlignmentEntity>& entities, int nextId);

    // The chain from the first entity (the one with no predecessor), in
    // station order.
    AlignmentGeometry stationOrder(double startingStation) const;

private:
    int append(int type, std::vector<AlignmentElement> parts, int previousId);
    int openEndAt(Point2 p) const;

    std::vector<AlignmentEntity> entities_;
    int nextId_ = 1;
    bool trial_ = false; // adders answer without changing anything
};

} // namespace vantor::civil
