#pragma once
// The plain records of the REB exchange: the site tree offered by the
// exchange dialogs and the records of the REB record types. They are this
// plug-in family's own layouts; the namespace keeps them apart from the
// object-access library's records of the same names.
//
// Ownership: an array of pointers is owned by its record, the records it
// points to are not; whoever builds a tree deletes it bottom-up.

#include "win/carray.h"
#include "win/cstring.h"
#include "win/types.h"

#include <vector>

namespace reb {

struct tprofile {
    int flag = 0;
    CString name;
    CString description;
    int kind = 0;  // 1 when the host reports profile type 2
    INT64 id = 0;
};

struct tprofileview {
    int flag = 0;
    CString name;
    CString description;
    INT64 id = 0;
};

struct tsurface {
    int flag = 0;
    CString name;
    CString description;
    int kind = 0;
    INT64 id = 0;
};

struct talignment {
    int flag = 0;
    CString name;
    CString description;
    INT64 id = 0;
    CTypedPtrArray<CPtrArray, tprofile*> profiles;
    CTypedPtrArray<CPtrArray, tprofileview*> profileviews;
    CTypedPtrArray<CPtrArray, tsurface*> surfaces;
    int mark = 0;
};

struct tsite {
    int flag = 0;
    CString name;  // empty for the alignments that belong to no site
    CString description;
    INT64 id = 0;
    CTypedPtrArray<CPtrArray, talignment*> alignments;
};

// Element types of taxel::type.
constexpr int kElementUnclassified = -1;
constexpr int kElementLine = 0;
constexpr int kElementArc = 1;
constexpr int kElementSpiralIn = 2;   // radius falls along the element
constexpr int kElementSpiralOut = 3;  // radius grows along the element

// One horizontal element. Directions in radians counter-clockwise from the
// x axis; radii positive for a left turn, 0 for a straight (radius2 0: the
// spiral's other end is straight).
struct taxel {
    int type = 0;
    int spiralKind = 0;
    double startX = 0.0;  // easting
    double startY = 0.0;  // northing
    double endX = 0.0;
    double endY = 0.0;
    double startDirection = 0.0;
    double endDirection = 0.0;
    double radius = 0.0;  // a spiral's arc end, the smaller radius
    double length = 0.0;
    double radius2 = 0.0;
};

// A main point of an axis as its file gives it, the values of its record's
// fields: its station, the length of the element ending there (0 at the
// first), the radius (file sign) and spiral parameter A of the element
// starting there, its bearing in gon, easting and northing.
struct MainPointRecord {
    double station = 0.0;
    double length = 0.0;
    double radius = 0.0;
    double a = 0.0;
    double bearing = 0.0;
    double east = 0.0;
    double north = 0.0;
};

struct thalign {
    CString code;
    double station = 0.0;
    CTypedPtrArray<CPtrArray, taxel*> elements;
    // The main points as the file gave them, one more than the elements
    // (empty when the file's records do not map onto them one to one). The
    // writers write these instead of the elements when given.
    std::vector<MainPointRecord> asRead;
};

// A grade-line vertex, also the vertex of an axis's tangent polygon (then
// station and elevation hold easting and northing and the eight working
// values the vertex's curve group).
struct tvert {
    int kind = 0;  // -1 first and last vertex
    int index = 0;
    double station = 0.0;
    double elevation = 0.0;
    double spiralInRadius = 0.0;
    double spiralInLength = 0.0;
    double arcRadius = 0.0;
    double spiralOutLength = 0.0;
    double spiralOutRadius = 0.0;
    double tangentInFraction = 0.0;
    double tangentOutFraction = 0.0;
    double deflectionOverPi = 0.0;
    double curve = 0.0;
    double tangent = 0.0;
    double gradeIn = 0.0;
    double gradeOut = 0.0;
};

struct tpoint {
    int index = 0;
    int number = -1;  // host point number, -1 for none
    CString name;
    CString description;
    double x = 0.0;  // easting, the REB "Y"
    double y = 0.0;  // northing, the REB "X"
    double z = 0.0;
};

// Point positions refer to the point list the triangle belongs to.
struct ttriangle {
    int number = 0;
    int point1 = 0;
    int point2 = 0;
    int point3 = 0;
    CString code;
    // Filled by the prism volumes only.
    double centroidX = 0.0;
    double centroidY = 0.0;
    double centroidZ = 0.0;
    double meanHeight = 0.0;
    double baseArea = 0.0;
    double topArea = 0.0;
    double volume = 0.0;
};

struct tbreakline {
    CString code;
    CUIntArray points;  // positions in the point list, in order along the line
};

// One position of the prism volumes, bounded by an upper and a lower horizon.
struct tcalcorder {
    CString name;
    BYTE hasUpper = 0;
    BYTE hasLower = 0;
    CString upperCode = L"0";
    CString lowerCode = L"0";
    double upperValue = 0.0;  // Z or dZ
    double lowerValue = 0.0;
};

using PointArray = CTypedPtrArray<CPtrArray, tpoint*>;
using TriangleArray = CTypedPtrArray<CPtrArray, ttriangle*>;
using BreaklineArray = CTypedPtrArray<CPtrArray, tbreakline*>;
using AxisArray = CTypedPtrArray<CPtrArray, thalign*>;
using ElementArray = CTypedPtrArray<CPtrArray, taxel*>;
using VertexArray = CTypedPtrArray<CPtrArray, tvert*>;
using PositionArray = CTypedPtrArray<CPtrArray, tcalcorder*>;

// One surface's points, breaklines and triangles; triangles and breaklines
// refer to points by position. Destroying it leaves the records alive.
struct RebSurfaceData {
    PointArray points;
    BreaklineArray breaklines;
    TriangleArray triangles;
};

// One entry of the point-group lists the point and surface dialogs offer.
struct tpointgroup {
    int flag = 0;
    CString name;
    CString description;
    CArray<INT64, INT64> numbers;
};

using PointGroupArray = CTypedPtrArray<CPtrArray, tpointgroup*>;

// Deletes every record the array points to and empties it.
template <class T>
void DeleteRecords(CTypedPtrArray<CPtrArray, T*>& records)
{
    for (INT_PTR i = 0; i < records.GetSize(); ++i)
        delete records[i];
    records.RemoveAll();
}

// Deletes an axis with its elements.
void DeleteAxis(thalign* axis);
// Deletes every axis of the array with its elements and empties it.
void DeleteAxes(AxisArray& axes);

}  // namespace reb
