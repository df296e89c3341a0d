/*
 * Copies surface records, frees them and computes the prism under each triangle of a horizon.
 * Copies are separate records, so a copy can be flattened to one elevation or cleared without
 * touching its source. The prism values are stored in the triangles themselves.
 */
#include "prism_geometry.h"

#include <cmath>

namespace civreb {

void CopySurfaceData(const reb::RebSurfaceData& source, reb::RebSurfaceData& destination,
                     double elevation)
{
    for (INT_PTR i = 0; i < source.points.GetSize(); ++i)
        destination.points.Add(new reb::tpoint(*source.points[i]));
    // Corners are positions in the points array and are copied unchanged, so they fit only if
    // destination held no points before the call.
    for (INT_PTR i = 0; i < source.triangles.GetSize(); ++i)
        destination.triangles.Add(new reb::ttriangle(*source.triangles[i]));
    if (elevation == kKeepElevations)
        return;
    for (INT_PTR i = 0; i < destination.points.GetSize(); ++i)
        destination.points[i]->z = elevation;
}

void ClearSurfaceData(reb::RebSurfaceData& data)
{
    reb::DeleteRecords(data.points);
    reb::DeleteRecords(data.triangles);
    reb::DeleteRecords(data.breaklines);
}

int ComputeTrianglePrisms(reb::RebSurfaceData& data, const CString& horizon,
                          double referenceElevation)
{
    int count = 0;
    for (INT_PTR i = 0; i < data.triangles.GetSize(); ++i) {
        reb::ttriangle& t = *data.triangles[i];
        if (t.code != horizon)
            continue;
        // The corners are used unchecked and must be valid positions in data.points.
        const reb::tpoint& p1 = *data.points[t.point1];
        const reb::tpoint& p2 = *data.points[t.point2];
        const reb::tpoint& p3 = *data.points[t.point3];
        t.centroidX = (p1.x + p2.x + p3.x) / 3.0;
        t.centroidY = (p1.y + p2.y + p3.y) / 3.0;
        t.centroidZ = (p1.z + p2.z + p3.z) / 3.0;
        t.meanHeight = t.centroidZ;
        // Corners (0,0), (4,0), (0,3) give |0 + 12 + 0| / 2 = 6; fabs makes the turning direction
        // irrelevant.
        t.baseArea = std::fabs(p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y)) / 2.0;
        const double ux = p2.x - p1.x, uy = p2.y - p1.y, uz = p2.z - p1.z;
        const double vx = p3.x - p2.x, vy = p3.y - p2.y, vz = p3.z - p2.z;
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        t.topArea = std::sqrt(cx * cx + cy * cy + cz * cz) / 2.0;
        // With area 6, heights 10, 11, 12 and reference 10 this is (33 - 30) * 6 / 3 = 6. A
        // triangle whose mean lies below the reference gets a negative volume.
        t.volume = (p1.z + p2.z + p3.z - 3.0 * referenceElevation) * t.baseArea / 3.0;
        ++count;
    }
    return count;
}

}  // namespace civreb
