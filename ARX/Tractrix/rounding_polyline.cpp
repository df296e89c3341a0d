// The solved rounding as a polyline, and the cutting, reversing and joining
// of polylines with arc segments that the hatch of a corner is built from.
#include <cmath>
#include <vector>

#include "bulge_arc.h"
#include "rounding.h"

namespace {

AcGePoint2d Plane(const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); }

// Returns a copy, so the polyline may be rewritten while the result is in use.
std::vector<bulge::Vertex> VerticesOf(const AcDbPolyline& polyline)
{
    std::vector<bulge::Vertex> vertices;
    vertices.reserve(polyline.numVerts());
    for (const AcDbPolyline::Vertex& v : polyline.vertexData())
        vertices.push_back({v.x, v.y, v.bulge});
    return vertices;
}

void Append(AcDbPolyline& polyline, const bulge::Vertex& v)
{
    polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(v.x, v.y), v.bulge);
}

}  // namespace

void keluaZaokrozitev::createPoly(AcDbPolyline*& out)
{
    if (m_points.isEmpty()) {
        out = nullptr;
        return;
    }
    // Turns the arcs toward the inner side of the corner.
    const double sign = -(m_inputDir * m_inputSide);
    // The new polyline is in no database; the caller owns it. With no points the caller gets null
    // instead.
    out = new AcDbPolyline();
    for (int i = 0; i < m_points.length(); ++i) {
        // A point without an angle of its own starts a straight segment, since tan(0) is a bulge
        // of 0.
        const double angle = i < m_angles.GetSize() ? m_angles[i] : 0.0;
        // A bulge is the tangent of a quarter of the arc's angle and belongs to the segment after
        // its vertex: a quarter circle gives tan(22.5°), about 0.414.
        out->addVertexAt(out->numVerts(), Plane(m_points[i]), sign * std::tan(angle / 4.0));
    }
}

double keluaZaokrozitev::getAngle(AcGeVector3d v)
{
    if (v.x == 0.0 && v.y == 0.0)
        return 0.0;
    // The quotient alone cannot tell opposite directions apart: (1, -1) and (-1, 1) both give
    // -45°. The sign of x decides, making them 315° and 135°. The zero vector was answered above,
    // as 0/0 has no value.
    double angle = std::atan(v.y / v.x);
    if (v.x > 0.0 && v.y < 0.0)
        angle += 2.0 * 3.141592653589793;
    else if (v.x < 0.0)
        angle += 3.141592653589793;
    return angle;
}

double keluaZaokrozitev::getArcCenterRadius(AcGePoint3d start, AcGePoint3d end, double bulge, AcGePoint3d& centre)
{
    AcGePoint2d c;
    const double radius = bulge::ArcCentre(Plane(start), Plane(end), bulge, c);
    // The arc is solved in the plane; the centre takes its height from the start point.
    centre = AcGePoint3d(c.x, c.y, start.z);
    return radius;
}

double keluaZaokrozitev::getArcSubDivisionBulge(AcGePoint3d start, AcGePoint3d end, double bulge,
                                                AcGePoint3d division, int part)
{
    return bulge::PartBulge(Plane(start), Plane(end), bulge, Plane(division), part == 1);
}

bool keluaZaokrozitev::getPolylineSegment(double from, double to, AcDbPolyline* source, AcDbPolyline*& out)
{
    if (!source)
        return false;
    const std::vector<bulge::Vertex> walk = bulge::Walk(VerticesOf(*source), source->isClosed());
    const std::vector<bulge::Vertex> piece = bulge::Piece(walk, bulge::Distances(walk), from, to);
    if (piece.empty())
        return false;
    // A polyline already in out is added to, so successive calls join pieces. A new one is made
    // only once a piece exists, so a failed call leaves out untouched.
    if (!out)
        out = new AcDbPolyline();
    for (const bulge::Vertex& v : piece)
        Append(*out, v);
    return true;
}

bool keluaZaokrozitev::getReversedPolyline(AcDbPolyline*& polyline)
{
    if (!polyline)
        return false;
    const std::vector<bulge::Vertex> reversed = bulge::Reversed(VerticesOf(*polyline), polyline->isClosed());
    // Points and bulges are overwritten in place and the vertex count stays, so Reversed must not
    // return more vertices than it was given.
    for (unsigned int i = 0; i < reversed.size(); ++i) {
        polyline->setPointAt(i, AcGePoint2d(reversed[i].x, reversed[i].y));
        polyline->setBulgeAt(i, reversed[i].bulge);
    }
    return true;
}

void keluaZaokrozitev::setPoints(AcDbPolyline*& target, AcDbPolyline*& source, int first)
{
    if (!source)
        return;
    if (!target)
        target = new AcDbPolyline();
    const std::vector<AcDbPolyline::Vertex> vertices = source->vertexData();
    // A negative first counts as 0, and one past the end adds nothing. Passing 1 leaves out a
    // first vertex that target already ends with.
    for (size_t i = first < 0 ? 0 : static_cast<size_t>(first); i < vertices.size(); ++i)
        Append(*target, {vertices[i].x, vertices[i].y, vertices[i].bulge});
}
