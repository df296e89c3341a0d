#include <cmath>
#include <numbers>

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbline.h"
#include "acad/dbvertex.h"
#include "acad/gemat3d.h"
#include "plan_polyline.h"

namespace {

using Owned = std::unique_ptr<AcDbPolyline>;

void Add(AcDbPolyline& polyline, double x, double y, double bulge)
{
    polyline.addVertexAt(polyline.numVerts(), AcGePoint2d(x, y), bulge, -1.0, -1.0);
}

// Vertices of a curve's own plane (normal, elevation) as the plan sees them:
// in world coordinates. A plane seen from below (normal -Z, what mirroring
// makes in most programs) turns its arcs clockwise, so bulges change sign; a
// plane at a slant shows its arcs as ellipses, which a bulge cannot hold.
class PlanFrame {
public:
    PlanFrame(const AcGeVector3d& normal, double elevation)
        : m_toWorld(AcGeMatrix3d::planeToWorld(normal)), m_elevation(elevation),
          m_upright(normal.x == 0.0 && normal.y == 0.0), m_sense(normal.z < 0.0 ? -1.0 : 1.0)
    {
    }
    // False for an arc in a slanted plane.
    bool Add(AcDbPolyline& polyline, double x, double y, double bulge) const
    {
        if (bulge != 0.0 && !m_upright)
            return false;
        const AcGePoint3d p = m_toWorld * AcGePoint3d(x, y, m_elevation);
        ::Add(polyline, p.x, p.y, m_sense * bulge);
        return true;
    }
    // The plan polyline's elevation: the plane's height where it is level.
    double Elevation() const { return m_upright ? (m_toWorld * AcGePoint3d(0.0, 0.0, m_elevation)).z : 0.0; }

private:
    AcGeMatrix3d m_toWorld;
    double m_elevation;
    bool m_upright;
    double m_sense;
};

Owned FromPolyline(const AcDbPolyline& source)
{
    const PlanFrame frame(source.normal(), source.elevation());
    auto out = std::make_unique<AcDbPolyline>(source.numVerts());
    for (const AcDbPolyline::Vertex& v : source.vertexData())
        if (!frame.Add(*out, v.x, v.y, v.bulge))
            return nullptr;
    out->setElevation(frame.Elevation());
    out->setClosed(source.isClosed());
    return out;
}

// Inside a drawing a vertex is opened by its id; outside one the polyline
// holds it and the iterator hands it out directly.
template <class VertexT, class PolylineT>
VertexT* OpenVertex(const PolylineT& source, AcDbObjectIterator& it, bool& opened)
{
    opened = false;
    const AcDbObjectId id = it.objectId();
    if (id.isNull())
        return VertexT::cast(it.entity());
    VertexT* vertex = nullptr;
    if (source.openVertex(vertex, id, AcDb::kForRead) != Acad::eOk)
        return nullptr;
    opened = true;
    return vertex;
}

// Hands each live vertex to take, in order: an edit's erased vertices are no
// part of the shape. False when a vertex cannot be read: a shape with a
// corner left out would be wrong.
template <class VertexT, class PolylineT, class Take>
bool EachVertex(const PolylineT& source, Take take)
{
    std::unique_ptr<AcDbObjectIterator> it(source.vertexIterator());
    if (!it)
        return false;
    for (it->start(); !it->done(); it->step()) {
        if (it->objectId().isErased())
            continue;
        bool opened = false;
        VertexT* vertex = OpenVertex<VertexT>(source, *it, opened);
        if (!vertex)
            return false;
        take(*vertex);
        if (opened)
            vertex->close();
    }
    return true;
}

Owned From2dPolyline(const AcDb2dPolyline& source)
{
    const PlanFrame frame(source.normal(), source.elevation());
    auto out = std::make_unique<AcDbPolyline>();
    bool inPlan = true;
    if (!EachVertex<AcDb2dVertex>(source, [&](const AcDb2dVertex& v) {
            inPlan = frame.Add(*out, v.position().x, v.position().y, v.bulge()) && inPlan;
        }) ||
        !inPlan)
        return nullptr;
    out->setElevation(frame.Elevation());
    out->setClosed(source.isClosed());
    return out;
}

Owned From3dPolyline(const AcDb3dPolyline& source)
{
    auto out = std::make_unique<AcDbPolyline>();
    if (!EachVertex<AcDb3dPolylineVertex>(
            source, [&](const AcDb3dPolylineVertex& v) { Add(*out, v.position().x, v.position().y, 0.0); }))
        return nullptr;
    out->setClosed(source.isClosed());
    return out;
}

Owned FromLine(const AcDbLine& line)
{
    auto out = std::make_unique<AcDbPolyline>(2);
    Add(*out, line.startPoint().x, line.startPoint().y, 0.0);
    Add(*out, line.endPoint().x, line.endPoint().y, 0.0);
    return out;
}

// The arc's ends in world coordinates; an arc seen from below (normal -Z)
// runs clockwise in the plan, so its bulge turns negative. An arc in a
// slanted plane is an ellipse in the plan: none.
Owned FromArc(const AcDbArc& arc)
{
    AcGePoint3d start, end;
    if (arc.normal().x != 0.0 || arc.normal().y != 0.0 || arc.getStartPoint(start) != Acad::eOk ||
        arc.getEndPoint(end) != Acad::eOk)
        return nullptr;
    double sweep = std::fmod(arc.endAngle() - arc.startAngle(), 2.0 * std::numbers::pi);
    if (sweep < 0.0)
        sweep += 2.0 * std::numbers::pi;
    const double sense = arc.normal().z < 0.0 ? -1.0 : 1.0;
    auto out = std::make_unique<AcDbPolyline>(2);
    Add(*out, start.x, start.y, sense * std::tan(sweep / 4.0));
    Add(*out, end.x, end.y, 0.0);
    return out;
}

}  // namespace

std::unique_ptr<AcDbPolyline> PlanPolylineOfDrawing(const AcDbEntity* entity)
{
    if (entity == nullptr)
        return nullptr;
    if (auto* p = AcDbPolyline::cast(entity))
        return FromPolyline(*p);
    if (auto* p2 = AcDb2dPolyline::cast(entity))
        return From2dPolyline(*p2);
    if (auto* p3 = AcDb3dPolyline::cast(entity))
        return From3dPolyline(*p3);
    if (auto* line = AcDbLine::cast(entity))
        return FromLine(*line);
    if (auto* arc = AcDbArc::cast(entity))
        return FromArc(*arc);
    return nullptr;
}
