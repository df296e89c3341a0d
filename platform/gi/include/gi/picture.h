// What an entity shows when the host draws it, as plain primitives: the
// display of model space (platform/display) and the proxy graphics of
// custom objects (written with their DXF) are both made of these.
#pragma once

#include "acad/gepnt3d.h"
#include "acad/gemat3d.h"

#include <numbers>
#include <string>
#include <vector>

namespace vantor::gi {

inline constexpr int kByLayer = 256;
inline constexpr int kByBlock = 0;

struct Traits {
    int color = kByLayer;  // colour index: 1..255, 256 by layer, 0 by block
    std::wstring layer;     // empty: the entity's own layer
};

struct Polyline {
    Traits traits;
    std::vector<AcGePoint3d> points;
    bool closed = false;
};

// A filled area (hatch): outer and inner loops, even-odd rule.
struct Fill {
    Traits traits;
    std::vector<std::vector<AcGePoint3d>> loops;
};

// Triangles of a surface (a shell): corners, and three corner indices a face.
struct Shell {
    Traits traits;
    std::vector<AcGePoint3d> vertices;
    std::vector<int> faces;
};

struct Text {
    Traits traits;
    AcGePoint3d position;  // the attachment point's position
    double height = 1;
    double rotation = 0;   // radians from the x axis
    double width = 0;      // paragraph width, 0: none
    // Multi-line text attachment 1..9 (1 top left, 5 middle centre,
    // 7 bottom left).
    int attachment = 7;
    double lineSpacing = 1;  // lines this many times 5/3 of the height apart
    std::wstring text;       // its lines, each ended by a line feed but the last
};

struct Picture {
    std::vector<Polyline> polylines;
    std::vector<Fill> fills;
    std::vector<Shell> shells;
    std::vector<Text> texts;
    bool empty() const { return polylines.empty() && fills.empty() && shells.empty() && texts.empty(); }
};

// Draws into a picture: the current traits and transform apply to every
// primitive added (block references push their transform).
class WorldDraw {
public:
    explicit WorldDraw(Picture& picture) : picture_(picture) {}

    Traits& traits() { return traits_; }
    void pushTransform(const AcGeMatrix3d& m);
    void popTransform();

    void polyline(std::vector<AcGePoint3d> points, bool closed = false);
    // A polyline in the plane z = elevation with bulged segments (arcs).
    void bulgedPolyline(const std::vector<AcGePoint3d>& points, const std::vector<double>& bulges, bool closed);
    void circle(const AcGePoint3d& centre, double radius);
    void arc(const AcGePoint3d& centre, double radius, double startAngle, double endAngle);
    void fill(std::vector<std::vector<AcGePoint3d>> loops);
    void shell(std::vector<AcGePoint3d> vertices, std::vector<int> faces);
    void text(Text text);

    Picture& picture() { return picture_; }

private:
    AcGePoint3d map(const AcGePoint3d& p) const;
    Picture& picture_;
    Traits traits_;
    std::vector<AcGeMatrix3d> transforms_;
};

// Drawn arcs turn by at most this angle (radians) from one point to the next.
inline constexpr double kArcStep = std::numbers::pi / 32;

// How many chords draw an arc of this sweep, each turning at most maxStep.
int arcSegments(double sweep, double maxStep = kArcStep);

// The arc of a bulge from one plan point to another (the chord of some
// length): its centre, radius, the angle of its start and its sweep,
// counter-clockwise for a positive bulge.
struct BulgeArc {
    double cx, cy, radius, start, sweep;
};
BulgeArc bulgeArc(double x1, double y1, double x2, double y2, double bulge);

// Points along an arc segment of a bulge (start excluded, end included), at
// most maxStep radians apart; only the end when from and to coincide.
void appendBulgeArc(std::vector<AcGePoint3d>& out, const AcGePoint3d& from, const AcGePoint3d& to, double bulge,
                    double maxStep = kArcStep);

} // namespace vantor::gi
