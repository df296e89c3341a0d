#pragma once
// Plain records of alignment and profile geometry that the library hands to
// the plug-ins in typed pointer arrays; the receiver deletes them.

// One horizontal alignment element.
struct taxel {
    int type = 0;         // 0 line, 1 arc, 2 entering spiral, 3 leaving spiral
    int spiralType = 0;   // spirals: the host's definition code; 0 otherwise
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double startDirection = 0.0;  // radians counter-clockwise from +x, in [0, 2pi]
    double endDirection = 0.0;
    double radius = 0.0;   // signed: positive when the element turns left
    double length = 0.0;
    double radius2 = 0.0;  // spirals: radius at the other end, 0 = infinite
};

// One polygon vertex: a vertical point of intersection of a profile, or a
// point of intersection of an alignment's tangents. Each use fills its own fields.
struct tvert {
    int vertexType = 0;   // -1 first and last vertex, 0 interior
    int entityId = 0;     // horizontal: fixed tangent starting here
    int curveClass = -1;  // vertical: -1 none, 0 circular, 1 parabolic
    double x = 0.0;       // easting, or station
    double y = 0.0;       // northing, or elevation
    double spiralInRadius = 0.0;
    double spiralInLength = 0.0;
    double curveRadius = 0.0;
    double spiralOutLength = 0.0;
    double spiralOutRadius = 0.0;
    double inShare = 0.0;
    double outShare = 0.0;
    double largeAngle = 0.0;
    double verticalRadius = 0.0;
    double tangentLength = 0.0;
    double gradeIn = 0.0;
    double gradeOut = 0.0;
};
