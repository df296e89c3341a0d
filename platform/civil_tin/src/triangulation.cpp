// The only source that sees CGAL: its constrained Delaunay triangulation with
// exact predicates. Crossing constraints get approximate intersection vertices.
// Without constraints the plain Delaunay triangulation does the same job in
// a fraction of the time.
#include "civil_tin/triangulation.h"

#include "civil_tin/segment_heights.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

namespace vantor::civil::tin {
namespace {

constexpr std::uint32_t noIndex = std::numeric_limits<std::uint32_t>::max();

struct VertexInfo {
    std::uint32_t index = noIndex;
};

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure, CGAL::Exact_predicates_tag>;
using PlainDataStructure = CGAL::Triangulation_data_structure_2<VertexBase>;
using Dt = CGAL::Delaunay_triangulation_2<Kernel, PlainDataStructure>;
using Point2 = Kernel::Point_2;
using VertexHandle = Cdt::Vertex_handle;

bool finite(const Point3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Inserts the points (index = position in `points`) in spatial order, each
// from where the one before went. A point whose position was taken keeps the
// vertex of the first of them (lowest index). With `handles`, records the
// vertex of every point.
template <class Triangulation>
void insertPoints(Triangulation& cdt, std::span<const Point3> points,
                  std::vector<typename Triangulation::Vertex_handle>* handles = nullptr)
{
    std::vector<std::pair<Point2, std::uint32_t>> batch;
    batch.reserve(points.size());
    for (std::uint32_t i = 0; i < points.size(); ++i)
        if (finite(points[i]))
            batch.push_back({Point2(points[i].x, points[i].y), i});
    using PointOf = CGAL::First_of_pair_property_map<std::pair<Point2, std::uint32_t>>;
    CGAL::spatial_sort(batch.begin(), batch.end(), CGAL::Spatial_sort_traits_adapter_2<Kernel, PointOf>());

    if (handles)
        handles->assign(points.size(), typename Triangulation::Vertex_handle());
    typename Triangulation::Face_handle hint;
    for (const auto& [point, index] : batch) {
        const auto v = cdt.insert(point, hint);
        v->info().index = std::min(v->info().index, index);
        hint = v->face();
        if (handles)
            (*handles)[index] = v;
    }
}

bool constrainedEdge(const Cdt& cdt, Cdt::Face_handle f, int i)
{
    return cdt.is_constrained({f, i});
}

bool constrainedEdge(const Dt&, Dt::Face_handle, int)
{
    return false;
}

// Faces on the hull whose far corner lies on their hull edge within the
// rounding of the coordinates: points a survey file gives on a straight edge
// are no longer quite on it once read as binary numbers at national-grid
// coordinates, and the one that falls inside would make a sliver of no area.
// Such faces are left out, those a removal brings to the hull too, so the
// mesh is the same wherever the points lie. A face across a breakline and one
// whose removal would leave a vertex without a face stay.
template <class Triangulation>
std::unordered_set<const void*> hullSlivers(const Triangulation& cdt)
{
    using Face = typename Triangulation::Face_handle;
    std::unordered_set<const void*> removed;
    if (cdt.dimension() < 2)
        return removed;
    const auto outside = [&](Face f) { return cdt.is_infinite(f) || removed.count(&*f) != 0; };
    const auto keepsAFace = [&](typename Triangulation::Vertex_handle v) {
        int faces = 0;
        auto f = cdt.incident_faces(v), end = f;
        do {
            if (!outside(f))
                ++faces;
        } while (++f != end && faces < 2);
        return faces >= 2;
    };
    std::vector<Face> work;
    {
        auto f = cdt.incident_faces(cdt.infinite_vertex()), end = f;
        do {
            work.push_back(f->neighbor(f->index(cdt.infinite_vertex())));
        } while (++f != end);
    }
    while (!work.empty()) {
        const Face f = work.back();
        work.pop_back();
        if (outside(f))
            continue;
        for (int i = 0; i < 3; ++i) {
            if (!outside(f->neighbor(i)) || constrainedEdge(cdt, f, i))
                continue;
            const auto &a = f->vertex(f->ccw(i))->point(), &b = f->vertex(f->cw(i))->point(),
                       &p = f->vertex(i)->point();
            const double ex = b.x() - a.x(), ey = b.y() - a.y(), px = p.x() - a.x(), py = p.y() - a.y();
            const double length2 = ex * ex + ey * ey, along = px * ex + py * ey;
            const double magnitude = std::max({std::abs(a.x()), std::abs(a.y()), std::abs(b.x()), std::abs(b.y()),
                                               std::abs(p.x()), std::abs(p.y())});
            const double tolerance = 64.0 * std::numeric_limits<double>::epsilon() * magnitude;
            if (along <= 0.0 || along >= length2 || std::abs(ex * py - ey * px) > tolerance * std::sqrt(length2))
                continue;
            if (!keepsAFace(f->vertex(0)) || !keepsAFace(f->vertex(1)) || !keepsAFace(f->vertex(2)))
                continue;
            removed.insert(&*f);
            work.push_back(f->neighbor(f->ccw(i)));
            work.push_back(f->neighbor(f->cw(i)));
            break;
        }
    }
    return removed;
}

// Vertices in index order (gaps closed), then unnumbered ones; triangles.
// constrained: constraints were inserted (they may have made vertices of
// their own where they cross).
template <class Triangulation>
Mesh extract(Triangulation& cdt, std::vector<Point3>& byIndex, std::span<const Polyline> constraints,
             bool constrained)
{
    const std::unordered_set<const void*> slivers = hullSlivers(cdt);
    if (!constrained && cdt.number_of_vertices() == byIndex.size()) {
        // Every point is a vertex of its own: indices stay as they are.
        Mesh mesh{std::move(byIndex), {}};
        mesh.triangles.reserve(cdt.number_of_faces());
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
            if (!slivers.count(&*f))
                mesh.triangles.push_back(
                    {f->vertex(0)->info().index, f->vertex(1)->info().index, f->vertex(2)->info().index});
        return mesh;
    }
    std::vector<std::uint32_t> remap(byIndex.size(), noIndex);
    std::vector<typename Triangulation::Vertex_handle> unnumbered;
    for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
        if (v->info().index == noIndex)
            unnumbered.push_back(v);
        else
            remap[v->info().index] = 0;
    }
    Mesh mesh;
    mesh.vertices.reserve(cdt.number_of_vertices());
    for (std::size_t i = 0; i < byIndex.size(); ++i)
        if (remap[i] == 0) {
            remap[i] = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back(byIndex[i]);
        }
    // A vertex made where constraints cross lies on the first of them.
    const SegmentHeights heights(unnumbered.empty() ? std::span<const Polyline>() : constraints);
    for (auto v : unnumbered) {
        const double x = v->point().x(), y = v->point().y();
        v->info().index = static_cast<std::uint32_t>(remap.size());
        remap.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
        mesh.vertices.push_back({x, y, heights.at(x, y)});
    }
    mesh.triangles.reserve(cdt.number_of_faces());
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        if (!slivers.count(&*f))
            mesh.triangles.push_back({remap[f->vertex(0)->info().index], remap[f->vertex(1)->info().index],
                                  remap[f->vertex(2)->info().index]});
    return mesh;
}

} // namespace

Mesh triangulate(std::span<const Point3> points, std::span<const Polyline> constraints)
{
    if (constraints.empty()) {
        Dt dt;
        insertPoints(dt, points);
        std::vector<Point3> byIndex(points.begin(), points.end());
        return extract(dt, byIndex, {}, false);
    }
    Cdt cdt;
    insertPoints(cdt, points);

    std::vector<Point3> byIndex(points.begin(), points.end());
    // A line's first point is looked for from where the line before ended:
    // constraints given edge by edge (a surface's own edges) lie close
    // together, and a walk from nowhere crosses the whole triangulation.
    VertexHandle last;
    for (const Polyline& line : constraints) {
        VertexHandle previous;
        for (const Point3& p : line) {
            if (!finite(p))
                continue;
            const VertexHandle from = previous != VertexHandle() ? previous : last;
            VertexHandle v = cdt.insert(Point2(p.x, p.y), from == VertexHandle() ? Cdt::Face_handle() : from->face());
            if (v->info().index == noIndex) {
                v->info().index = static_cast<std::uint32_t>(byIndex.size());
                byIndex.push_back(p);
            }
            if (previous != VertexHandle() && previous != v)
                cdt.insert_constraint(previous, v);
            previous = v;
            last = v;
        }
    }
    return extract(cdt, byIndex, constraints, !constraints.empty());
}

int exactOrientation(const Point3& p, const Point3& q, const Point3& r)
{
    switch (CGAL::orientation(Point2(p.x, p.y), Point2(q.x, q.y), Point2(r.x, r.y))) {
    case CGAL::LEFT_TURN:
        return 1;
    case CGAL::RIGHT_TURN:
        return -1;
    default:
        return 0;
    }
}

} // namespace vantor::civil::tin
