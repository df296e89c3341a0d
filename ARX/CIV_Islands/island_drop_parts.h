#pragma once
// What the drop-shaped islands of types 1 and 2 share: the preparation of
// the lane edges C and D, the side-road axis bent into the road edge by the
// rounding of radius Ra, and the notifiers on the four picked curves.

#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "island_curves.h"
#include "island_pages.h"

// The radius of the rounded nose of a type-1 island and of the rounded tail
// of both drop islands.
constexpr double kDropRounding = 0.75;

// Steps after the orientation: 1 a curve missing, 2 C misses A, 3 D misses
// A; else C and D are cut to 300 m about their crossing with A and
// oriented, and B is reversed above 108 degrees. 0 when ready.
int PrepareLaneEdges(CPropertyPage1& page);

// The axis bent by a quarter circle: side +1 to the left of A (below 72
// degrees, counter-clockwise), -1 to the right (above 108, clockwise).
struct BentAxis {
    AcGePoint3d centre;  // P, on B
    AcGePoint3d q;       // where the rounding ends on B
    AcGePoint3d f;       // where it leaves A
    AcGePoint3d g;       // the quarter circle's end
    island_curves::Polyline bent;  // A up to F, then the quarter circle to G
};
bool MakeBentAxis(AcDbPolyline* A, AcDbPolyline* B, const AcGePoint3d& X, double ra, int side, BentAxis& axis);

// An outline the island can be drawn with: no arc of half a turn or more
// and no two pieces that cross. A construction whose circles leave a part
// no room would otherwise close its outline round the wrong side of a
// circle.
bool OutlineIsSound(const AcGePoint3dArray& outline);

// The point of the segment a-b nearest p.
AcGePoint3d ClosestOnSegment(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& p);

// The reason for no head circle of radius head (the field headField) inside
// the turning circles Kd and Kc: their radii, how far apart their centres
// are, how far they may be for the head circle to touch both, and by how
// much they miss.
CString HeadCircleReason(const AcGePoint3d& Md, double rd, const AcGePoint3d& Mc, double rc, double head,
                         const wchar_t* headField);

// A turning circle as a refusal names it: "Kd" with its radius field "Rd".
struct TurningCircle {
    AcGePoint3d centre;
    double radius = 0.0;
    const wchar_t* name = L"Kd";
    const wchar_t* field = L"Rd";
};

// The detail of a refusal for no outer tangent from the tail circle Kt
// (centre Mt) to a turning circle or to the head circle Ks: the circle Kt
// lies in, the distance of the centres, the least one a tangent needs and by
// how much it misses.
CString TailLineReason(const AcGePoint3d& Mt, const TurningCircle& turning, const AcGePoint3d& Ms, double head);

// The reason for no tangent from the tail point U to a circle (step 45047
// or 45048): U lies in it, with its distance from the centre, the radius
// and by how much U misses.
CString TailPointReason(int step, const AcGePoint3d& U, const TurningCircle& circle);

// The reason for codes 1 to 3: a curve gone, or the curves that do not cross.
CString DropIslandReason(int result, const CPropertyPage1& page);

// The island notifier on each picked curve A to D.
void AttachLaneEdgeNotifiers(const CPropertyPage1& page);
