#pragma once
// What the alignment builders ask of an alignment's entity collection. Every
// adder answers the new entity's identifier, or 0 when the host refused it.

#include "plane_math.h"

#include "win/mfc.h"

namespace civlib {

class EntitySink {
public:
    virtual ~EntitySink() = default;

    virtual int fixedLine(XY start, XY end) = 0;
    virtual int fixedArc(XY start, XY end, double radius, bool clockwise) = 0;
    // Entities attached to the end of entity previous.
    virtual int attachedLine(int previous, double length) = 0;
    virtual int attachedArc(int previous, double radius, double length, bool clockwise) = 0;
    // From a tangent (directionCode 1: entering) or to a tangent (2: leaving);
    // previousEnd and pi are the points the host is given besides.
    virtual int attachedSpiral(int previous, XY previousEnd, XY pi, double radius, double length,
                               int directionCode, bool clockwise) = 0;
    virtual int attachedCompoundSpiral(int previous, XY previousEnd, XY pi, double startRadius,
                                       double endRadius, double length, bool clockwise) = 0;
    // Takes an entity away again; false when the host refuses.
    virtual bool remove(int entity) = 0;
    // The end point and end direction (radians counter-clockwise from +x)
    // that the host reports for an entity.
    virtual bool endOf(int entity, XY& end, double& direction) = 0;

    // Curves fitted between the tangent that ends where `before` ends and the
    // one that starts where `after` starts; false when they do not fit.
    virtual bool freeArc(int before, int after, double radius, bool largeAngle) = 0;
    virtual bool freeSpiralArcSpiral(int before, int after, double spiralIn, double radius,
                                     double spiralOut, bool largeAngle) = 0;
};

// Adds the entities of an element list; the number of entities made from
// the records (a lead-in before a starting spiral is not counted). The
// lead-in continues a guide laid in the spiral's start direction and taken
// away again, so the axis keeps the bearing the records give.
int addElementEntities(const CPtrArray& elements, EntitySink& sink);

// Adds the tangents of a PI polygon and fits the curves at its interior
// vertices; the number of curve insertions attempted.
int addPolygonEntities(CPtrArray& vertices, EntitySink& sink);

}  // namespace civlib
