#include "civil/volume_surface.h"

#include "mesh_overlay.h"

#include <cmath>

namespace vantor::civil {

namespace {

// Volume of the part of a linear function over a triangle of plan area
// `area` that has the sign of the lone corner value `lone`, the other two
// (`m`, `n`) having the other sign or zero.
double loneVolume(double area, double lone, double m, double n)
{
    return area * lone * lone * lone / (3.0 * (lone - m) * (lone - n));
}

void addVolumes(VolumeStatistics& v, double area, const std::array<double, 3>& d)
{
    const double total = area * (d[0] + d[1] + d[2]) / 3.0;
    int positive = 0, negative = 0;
    for (double x : d) {
        positive += x > 0.0;
        negative += x < 0.0;
    }
    if (negative == 0) {
        v.fill += total;
        return;
    }
    if (positive == 0) {
        v.cut -= total;
        return;
    }
    // A lone corner on one side: one positive, or else one negative.
    const bool lonePositive = positive == 1;
    int k = 0;
    while ((lonePositive && !(d[k] > 0.0)) || (!lonePositive && !(d[k] < 0.0)))
        ++k;
    const double lone = std::abs(loneVolume(area, d[k], d[(k + 1) % 3], d[(k + 2) % 3]));
    if (lonePositive) {
        v.fill += lone;
        v.cut += lone - total;
    } else {
        v.cut += lone;
        v.fill += total + lone;
    }
}

} // namespace

TinVolumeSurface::TinVolumeSurface(const TinSurface& base, const TinSurface& comparison)
{
    const Mesh& a = base.mesh();
    const Mesh& b = comparison.mesh();
    if (a.triangles.empty() || b.triangles.empty())
        return;
    // Both surfaces are linear on each refined triangle: the difference at
    // its corners gives it there. A surface triangulated from its points
    // covers the plan once; given faces may lie over one another.
    Mesh mesh = detail::overlayMeshes(a, b, comparison.definitionFaces().empty()).mesh;
    for (const tin::Triangle& t : mesh.triangles) {
        const Point3 &p = mesh.vertices[t[0]], &q = mesh.vertices[t[1]], &r = mesh.vertices[t[2]];
        const double area = std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
        addVolumes(volumes_, area, {p.z, q.z, r.z});
    }
    volumes_.net = volumes_.fill - volumes_.cut;
    difference_ = TinSurface::fromMesh(std::move(mesh));
}

std::vector<std::array<Point3, 2>> TinVolumeSurface::zeroLine() const
{
    std::vector<std::array<Point3, 2>> pieces;
    const Mesh& m = difference_.mesh();
    for (const tin::Triangle& t : m.triangles) {
        std::vector<Point3> ends;
        for (int k = 0; k < 3; ++k) {
            const Point3 &p = m.vertices[t[k]], &q = m.vertices[t[(k + 1) % 3]];
            // Each edge whose ends lie on different sides (a corner at 0 counts
            // once, as the start of its edge).
            if (p.z == 0.0) {
                ends.push_back({p.x, p.y, 0.0});
            } else if ((p.z < 0.0 && q.z > 0.0) || (p.z > 0.0 && q.z < 0.0)) {
                const double s = p.z / (p.z - q.z);
                ends.push_back({p.x + s * (q.x - p.x), p.y + s * (q.y - p.y), 0.0});
            }
        }
        if (ends.size() == 2 && (ends[0].x != ends[1].x || ends[0].y != ends[1].y))
            pieces.push_back({ends[0], ends[1]});
    }
    return pieces;
}

} // namespace vantor::civil
