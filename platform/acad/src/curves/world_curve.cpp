/*
 * Turns a line, an arc or a polyline into a path of world points, each with a bulge as seen from
 * above, and explains why an entity gives no usable path. read() picks a reader by the entity's
 * class; arcs and flat polylines take their tilt and turning sense from Plane, while lines and 3D
 * polylines need no plane. A Reading carries either the path or nothing, with a mark when a
 * slanted arc was the cause. The public functions each read the entity afresh and look at a
 * different part of that Reading.
 */
#include "acad/world_curve.h"

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbcircle.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/dbproxy.h"
#include "acad/gemat3d.h"

#include "vertex_list.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vantor::curves {

// The tilt is measured against z, so the normal needs no unit length, and fabs lets one that
// points straight down count as level.
bool isLevelNormal(const AcGeVector3d& normal)
{
    return std::hypot(normal.x, normal.y) <= kLevelNormalTolerance * std::fabs(normal.z);
}

namespace {

// A live vertex held open for writing cannot be read: a shape with a corner
// left out would be wrong, so the reader gives none.
template <class V>
bool readable(const VertexList<V>& list, size_t i)
{
    const std::vector<AcDbObjectId>& ids = list.ids();
    if (i >= ids.size() || ids[i].isNull())
        return true;
    AcDbObject* vertex = nullptr;
    // The open is only a probe and is closed at once; the readers take the data from the list
    // itself.
    if (acdbOpenObject(vertex, ids[i], AcDb::kForRead) != Acad::eOk)
        return false;
    vertex->close();
    return true;
}

// A curve's own plane (normal, elevation) seen from above.
class Plane {
public:
    // Seen from above, a plane whose normal points down is mirrored, so its arcs turn the other
    // way: a bulge of 0.5 becomes -0.5.
    explicit Plane(const AcGeVector3d& normal, double elevation = 0.0)
        : toWorld_(AcGeMatrix3d::planeToWorld(normal)), elevation_(elevation),
          upright_(isLevelNormal(normal)), sense_(normal.z < 0.0 ? -1.0 : 1.0)
    {
    }
    // False for an arc in a slanted plane.
    bool add(WorldPath& path, double x, double y, double bulge) const
    {
        // A straight segment stays straight at any tilt, but a slanted arc looks like part of an
        // ellipse, which no bulge describes. The vertex is then not pushed, so the path is
        // incomplete and must go through done(), which drops it.
        if (bulge != 0.0 && !upright_)
            return false;
        path.vertices.push_back({toWorld_ * AcGePoint3d(x, y, elevation_), sense_ * bulge});
        return true;
    }
    bool upright() const { return upright_; }
    double sense() const { return sense_; }

private:
    AcGeMatrix3d toWorld_;
    double elevation_;
    bool upright_;
    double sense_;
};

// A path read, or none; slanted when an arc in a slanted plane stopped it.
struct Reading {
    std::optional<WorldPath> path;
    bool slanted = false;
};

Reading done(WorldPath path, bool inPlan)
{
    // Tested before emptiness: if each vertex was refused for its slant the path is empty too, and
    // the slant is the reason to report.
    if (!inPlan)
        return {std::nullopt, true};
    if (path.vertices.empty())
        return {};
    return {std::move(path)};
}

Reading fromPolyline(const AcDbPolyline& source)
{
    const Plane plane(source.normal(), source.elevation());
    WorldPath path;
    path.closed = source.isClosed();
    bool inPlan = true;
    // add() stands left of the && so that it runs for each vertex, while one refusal keeps inPlan
    // false to the end.
    for (const AcDbPolyline::Vertex& v : source.vertexData())
        inPlan = plane.add(path, v.x, v.y, v.bulge) && inPlan;
    return done(std::move(path), inPlan);
}

Reading from2dPolyline(const AcDb2dPolyline& source)
{
    const Plane plane(source.normal(), source.elevation());
    // Only simple and curve-fit polylines keep their bulges; the other types are joined by
    // straight segments.
    const bool fitted = source.polyType() != AcDb::k2dSimplePoly && source.polyType() != AcDb::k2dFitCurvePoly;
    WorldPath path;
    path.closed = source.isClosed();
    bool inPlan = true;
    const auto& list = source.vertices();
    for (size_t i = 0; i < list.size(); ++i) {
        const AcDb2dVertex& v = list.at(i);
        if (list.erased(i) || v.vertexType() == AcDb::k2dSplineCtlVertex)
            continue;  // the curve runs through the fit vertices only
        // Tested after the skip above, so an erased or frame vertex held open elsewhere does not
        // spoil the reading.
        if (!readable(list, i))
            return {};
        inPlan = plane.add(path, v.position().x, v.position().y, fitted ? 0.0 : v.bulge()) && inPlan;
    }
    return done(std::move(path), inPlan);
}

Reading from3dPolyline(const AcDb3dPolyline& source)
{
    WorldPath path;
    path.closed = source.isClosed();
    const auto& list = source.vertices();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list.erased(i) ||
            (source.polyType() != AcDb::k3dSimplePoly && list.at(i).vertexType() == AcDb::k3dControlVertex))
            continue;
        if (!readable(list, i))
            return {};
        path.vertices.push_back({list.at(i).position(), 0.0});
    }
    // No bulges here, so a 3D polyline is never reported as slanted.
    return done(std::move(path), true);
}

Reading fromArc(const AcDbArc& arc)
{
    const Plane plane(arc.normal());
    AcGePoint3d start, end;
    if (!plane.upright())
        return {std::nullopt, true};
    if (arc.getStartPoint(start) != Acad::eOk || arc.getEndPoint(end) != Acad::eOk)
        return {};
    // From 350 to 10 degrees the difference is -340, which becomes a sweep of 20 and a bulge of
    // tan(5 degrees), about 0.087.
    double sweep = std::fmod(arc.endAngle() - arc.startAngle(), 2.0 * std::numbers::pi);
    if (sweep <= 0.0)
        sweep += 2.0 * std::numbers::pi;
    WorldPath path;
    // A whole turn as one bulge would run between equal points: two halves.
    if (arc.endAngle() == arc.startAngle()) {
        // The start mirrored through the centre: with centre (0,0) and start (2,0) it is (-2,0).
        // Each half turn has the bulge tan(180/4 degrees) = 1, so the sense alone serves as bulge.
        const AcGePoint3d across = arc.center() + (arc.center() - start);
        path.vertices = {{start, plane.sense()}, {across, plane.sense()}, {end, 0.0}};
        return {std::move(path)};
    }
    // A bulge belongs to the vertex its segment starts from, so the last one carries 0.
    path.vertices = {{start, plane.sense() * std::tan(sweep / 4.0)}, {end, 0.0}};
    return {std::move(path)};
}

Reading read(const AcDbEntity* entity)
{
    if (!entity)
        return {};
    if (const auto* line = AcDbLine::cast(entity))
        return {WorldPath{{{line->startPoint(), 0.0}, {line->endPoint(), 0.0}}, false}};
    if (const auto* arc = AcDbArc::cast(entity))
        return fromArc(*arc);
    if (const auto* pl = AcDbPolyline::cast(entity))
        return fromPolyline(*pl);
    if (const auto* pl = AcDb2dPolyline::cast(entity))
        return from2dPolyline(*pl);
    if (const auto* pl = AcDb3dPolyline::cast(entity))
        return from3dPolyline(*pl);
    return {};
}

}  // namespace

std::optional<WorldPath> worldPathOf(const AcDbEntity* entity)
{
    return read(entity).path;
}

namespace {

// Points closer than this seen from above are one point: a curve of such
// points has no run to follow (survey coordinates keep 4e-9 m apart).
constexpr double kLengthTolerance = 1e-9;

// Why a path runs nowhere seen from above; null when it has length.
const wchar_t* lengthlessReason(const AcDbEntity* entity, const WorldPath& path)
{
    // Needs at least one vertex, which done() ensures for polylines. All points are compared with
    // the first, so a closed loop still has length through its middle vertices.
    const AcGePoint3d& first = path.vertices.front().point;
    for (const WorldVertex& v : path.vertices)
        if (std::hypot(v.point.x - first.x, v.point.y - first.y) > kLengthTolerance)
            return nullptr;
    if (const auto* line = AcDbLine::cast(entity))
        return line->startPoint().z == line->endPoint().z ? L"a line of zero length"
                                                          : L"a vertical line, a point seen from above";
    if (path.vertices.size() == 1)
        return L"a polyline of one vertex";
    return L"a curve without length seen from above: its vertices lie on one point";
}

}  // namespace

// Null has several meanings: the path has length, an arc is slanted (ask isNotInPlan), or the
// entity is of a kind not read here.
const wchar_t* noPathReason(const AcDbEntity* entity)
{
    const Reading reading = read(entity);
    if (reading.path)
        return lengthlessReason(entity, *reading.path);
    if (reading.slanted)
        return nullptr;
    if (const auto* pl = AcDbPolyline::cast(entity))
        return pl->numVerts() == 0 ? L"a polyline without vertices" : nullptr;
    // The live vertices, and how many of them only frame the curve.
    auto count = [](const auto& list, auto isFrame) {
        std::pair<size_t, size_t> n{0, 0};
        for (size_t i = 0; i < list.size(); ++i)
            if (!list.erased(i)) {
                ++n.first;
                n.second += isFrame(list.at(i)) ? 1 : 0;
            }
        return n;
    };
    std::pair<size_t, size_t> n;
    if (const auto* p2 = AcDb2dPolyline::cast(entity))
        n = count(p2->vertices(), [](const AcDb2dVertex& v) { return v.vertexType() == AcDb::k2dSplineCtlVertex; });
    else if (const auto* p3 = AcDb3dPolyline::cast(entity))
        n = count(p3->vertices(), [&](const AcDb3dPolylineVertex& v) {
            // The same test by which from3dPolyline skips a vertex; if the two differ, the reasons
            // below no longer fit.
            return p3->polyType() != AcDb::k3dSimplePoly && v.vertexType() == AcDb::k3dControlVertex;
        });
    else
        return nullptr;
    if (n.first == 0)
        return L"a polyline without vertices";
    if (n.first == n.second)
        return L"a spline-fit polyline that holds only its frame vertices, not the fit vertices its curve runs "
               L"through";
    // A live vertex that is no frame would have given a path, so only a failed readable() is left
    // as the cause.
    return L"a polyline one of whose vertices is open for writing";
}

bool isNotInPlan(const AcDbEntity* entity)
{
    // read() has no reader for circles and would never call one slanted, so the normal is tested
    // here.
    if (const auto* circle = AcDbCircle::cast(entity))
        return !isLevelNormal(circle->normal());
    return read(entity).slanted;
}

std::wstring kindName(const AcDbEntity* entity)
{
    // 2D and 3D polylines share the DXF name POLYLINE, so the 3D one is named first. The entity
    // must not be null.
    if (AcDb3dPolyline::cast(entity))
        return L"3D POLYLINE";
    if (const auto* filed = AcDbProxyEntity::cast(entity))
        return filed->originalDxfName();
    const ACHAR* dxf = entity->isA()->dxfName();
    return dxf != nullptr && *dxf != 0 ? dxf : entity->isA()->name();
}

}  // namespace vantor::curves
