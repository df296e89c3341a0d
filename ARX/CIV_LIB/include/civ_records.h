#pragma once
// Plain records of the civil objects that the library hands to the plug-ins
// in typed pointer arrays: the site tree, horizontal elements and polygon
// vertices. The library allocates them; the receiver deletes them (a site
// tree through kelua_c3d_relsites).

#include "win/mfc.h"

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

// Design category and limits of an alignment, filled by the lanes plug-in
// (0 to 7) and the design-standard check (8 to 17); empty after loading.
struct DesignParameterRecord {
    static constexpr int kCount = 18;
    CString values[kCount];
    CString& operator[](int i) { return values[i]; }
    const CString& operator[](int i) const { return values[i]; }
};

struct tprofile {
    int flag = 0;
    int kind = 0;  // 0 host profile type 1, 1 type 2
    CString name;
    CString description;
    CString handle;  // entity handle as hexadecimal text, empty when it cannot be opened
};

struct tprofileview {
    int flag = 0;
    CString name;
    CString description;
};

struct talignment {
    int flag = 0;
    CString name;
    CString description;
    CString handle;
    CTypedPtrArray<CPtrArray, tprofile*> profiles;
    CTypedPtrArray<CPtrArray, tprofileview*> profileViews;
    // Filled by the lanes plug-in.
    CString predefinedLanes;
    CStringArray laneData[4];  // lane number, name, width, flag
    DesignParameterRecord designParameters;
};

// A site, or (first in the tree, empty name) the alignments of no site.
struct tsite {
    int flag = 0;
    CString name;
    CString description;
    CTypedPtrArray<CPtrArray, talignment*> alignments;
};
