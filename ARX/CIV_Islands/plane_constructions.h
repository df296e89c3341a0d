#pragma once
// Constructions in the plane that the island outlines are assembled from:
// arcs of bulge segments, offsets of single segments, segment and circle
// intersections, tangents, the circle tangent to two lines, arcs as points,
// angles, the type-2 shape factor and its radius text. Results are in the xy
// plane with z = 0; (0, 0, -1) stands for "no point".

#include "acad/gearrays.h"
#include "acad/gepnt3d.h"
#include "acad/gevec3d.h"
#include "win/mfc.h"

// The no-point marker of the constructions.
inline const AcGePoint3d kNoPoint(0.0, 0.0, -1.0);

// Arc of a bulge segment: counter-clockwise from start to end angle, both in
// [0, 2pi); direction +1 when it runs from p0 to p1 counter-clockwise, -1
// clockwise (then start and end are the angles of p1 and p0). All 0 for a
// straight segment.
struct tarc {
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
    double start = 0.0;
    double end = 0.0;
    double direction = 0.0;
};

// Signed radius of the segment's arc (the sign of the bulge, not 0); its centre.
double ArcCentreFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, AcGePoint3d& centre);
void ArcFromBulge(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, tarc& arc);

// Positive distances move to the right of the direction of travel.
bool OffsetSegment(const AcGePoint3d& p0, const AcGePoint3d& p1, double distance, AcGePoint3d& q0, AcGePoint3d& q1);
// False when the arc would collapse; the offset arc keeps the bulge.
bool OffsetArcSegment(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, double distance, AcGePoint3d& q0,
                      AcGePoint3d& q1);

// -1 when the line misses the circle (outputs untouched); otherwise a mask:
// 1 when the first root lies in the segment's box, 2 for the second.
int SegmentCircle(const AcGePoint3d& centre, double radius, const AcGePoint3d& a, const AcGePoint3d& b,
                  AcGePoint3d& point1, AcGePoint3d& point2);
// 1 touching, 3 two points, -1 none.
int CircleCircle(const AcGePoint3d& centre1, const AcGePoint3d& centre2, double radius1, double radius2,
                 AcGePoint3d& point1, AcGePoint3d& point2);

// Angle of the vector from the x axis in [0, 2pi).
double VectorAngle(const AcGeVector3d& vector);
// Sweep from the first vector to the second: [0, 2pi) counter-clockwise,
// (-2pi, 0] clockwise.
double AngleBetween(const AcGeVector3d& first, const AcGeVector3d& second, bool counterClockwise);

// side +1: the tangent right of the direction from circle 1 to circle 2.
bool OuterTangentPoints(const AcGePoint3d& centre1, double radius1, const AcGePoint3d& centre2, double radius2,
                        AcGePoint3d& touch1, AcGePoint3d& touch2, int side);
// side +1: the touching point right of the direction from p to the centre.
bool TangentPointFromPoint(const AcGePoint3d& p, const AcGePoint3d& centre, double radius, AcGePoint3d& touch,
                           int side);
// The circle touching the line through p0 along direction at p0 and the line
// p2-p3. 0 none; else where its touching point T lies on p2-p3: 1 before p2,
// 2 within, 3 beyond p3. side +1 keeps centres right of direction, -1 left,
// 2 either.
int TangentCircleAtPoint(const AcGePoint3d& p0, const AcGeVector3d& direction, const AcGePoint3d& p2,
                         const AcGePoint3d& p3, int side, AcGePoint3d& centre, double& radius, AcGePoint3d& touch);

// Appends points from p0 to p1 on the segment's arc whose chords stay within
// tolerance of it (p0 and p1 alone for a straight segment).
void ArcToPoints(const AcGePoint3d& p0, const AcGePoint3d& p1, double bulge, double tolerance,
                 AcGePoint3dArray& points);

// Types 1 and 2 build differently under 72 degrees (80 gon), from 72 to 108
// and above. An angle worked out at national-grid coordinates is off in its
// last digits: a junction drawn at a limit counts as square there as well.
constexpr double kJunctionAngleSlack = 1e-9;  // radians

// Distance of the type-2 island for a crossing angle in gon (0 outside
// 80..120, the limits taken with the slack above).
double ShapeFactor(double gon);
// The number in text, minus 10 plus 12.5, as "%g".
CString RadiusTextPlus2_5(CString text);
