/*
 * Computes the mass between two horizons, at least one of them a drawing surface, and leaves the
 * figures in the request. The surfaces are read once into local data, and copies go into a job
 * whose volume surface yields cut, fill and shared area. The originals then get their prisms above
 * a common lowest elevation, and are named and numbered. The report reads this finished data
 * through pointers and sums the mass, and the labels are drawn from the same data last, so points
 * and triangles must keep their names and numbers from the naming step on.
 */
#include "prism_surface_volumes.h"

#include <algorithm>
#include <cmath>

#include "file_messages.h"
#include "message_table.h"
#include "prism_geometry.h"
#include "prism_report.h"
#include "prism_surfaces.h"
#include "surface_readers.h"
#include "win/ui.h"

namespace civreb {

namespace {

HorizonGround ExtentOf(const reb::RebSurfaceData& data)
{
    // The first point seeds all four bounds, because the zeros of a new HorizonGround would
    // otherwise count as a point: x values 5 and 9 would give minX 0 instead of 5. Without points
    // the zeros stay.
    HorizonGround e;
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i) {
        const reb::tpoint& p = *data.points[i];
        if (i == 0) {
            e.minX = e.maxX = p.x;
            e.minY = e.maxY = p.y;
        }
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

// The starting value takes part in the comparison, so a second call can carry on from the first
// surface's result; without points it comes back unchanged.
double LowestPoint(const reb::RebSurfaceData& data, double lowest)
{
    for (INT_PTR i = 0; i < data.points.GetSize(); ++i)
        lowest = std::min(lowest, data.points[i]->z);
    return lowest;
}

CString FirstCode(const reb::RebSurfaceData& data)
{
    return data.triangles.GetSize() ? data.triangles[0]->code : CString(L"0");
}

}  // namespace

void RunSurfacePrisms(SurfacePrismRequest& q)
{
    reb::RebSurfaceData upper, lower;
    struct Cleanup {
        reb::RebSurfaceData &u, &l;
        ~Cleanup()
        {
            ClearSurfaceData(u);
            ClearSurfaceData(l);
        }
    } cleanup{upper, lower};

    PrismNaming naming;
    naming.byNumbers = q.pointNaming == 1;
    EraseSurfaceLabels(q.upperName);
    if (q.lowerName != q.upperName)
        EraseSurfaceLabels(q.lowerName);
    naming.nextPoint = NextLabelNumber(kPointNameApp);
    naming.nextTriangle = NextLabelNumber(kTriangleNameApp);

    // A horizon that is a plane leaves its half of the job without points, which tells
    // RunPrismSurfaces to build it flat on the other horizon's points.
    PrismSurfaceJob job;
    job.zeroLineLayer = q.zeroLineLayer;
    job.drawZeroLine = q.drawZeroLine;
    job.baseElevation = q.upperValue;
    job.comparisonElevation = q.lowerValue;
    double zb = 0.0;
    double sharedArea = 0.0;
    bool read = false;
    if (!q.upperIsSurface) {
        read = GetSurfaceTriangles(q.lowerName, &lower, nullptr) > 0;
        if (read) {
            // The job gets a copy because RunPrismSurfaces shifts and then empties its data, while
            // the report and labels still need the elevations as read.
            CopySurfaceData(lower, job.comparisonData, kKeepElevations);
            job.baseHorizon = job.comparisonHorizon = FirstCode(lower);
        }
    } else if (!q.lowerIsSurface) {
        read = GetSurfaceTriangles(q.upperName, &upper, nullptr) > 0;
        if (read) {
            CopySurfaceData(upper, job.baseData, kKeepElevations);
            job.baseHorizon = job.comparisonHorizon = FirstCode(upper);
        }
    } else {
        read = GetSurfaceTriangles(q.upperName, &upper, nullptr) > 0 &&
               GetSurfaceTriangles(q.lowerName, &lower, nullptr) > 0;
        if (read) {
            CopySurfaceData(upper, job.baseData, kKeepElevations);
            CopySurfaceData(lower, job.comparisonData, kKeepElevations);
            job.baseHorizon = FirstCode(upper);
            job.comparisonHorizon = FirstCode(lower);
        }
    }
    if (!read) {
        AfxMessageBox(GetMessageText(122), MB_OK | MB_ICONERROR);
    } else {
        q.volumeSurfaceBuilt = RunPrismSurfaces(job);
        q.cut = job.cutVolume;
        q.fill = job.fillVolume;
        sharedArea = job.sharedArea;
        const reb::RebSurfaceData& first = q.upperIsSurface ? upper : lower;
        // Seeded with a real point, since 0.0 would win over any positive elevation. With upper
        // points at 101.2 and 99.8 and a lower one at 98.5, zb becomes 98.5 for both horizons, so
        // it cancels out of the mass where their areas are equal.
        zb = LowestPoint(first, first.points.GetSize() ? first.points[0]->z : 0.0);
        if (q.upperIsSurface && q.lowerIsSurface)
            zb = LowestPoint(lower, zb);
        if (q.upperIsSurface)
            ComputeTrianglePrisms(upper, L"0", zb);
        if (q.lowerIsSurface)
            ComputeTrianglePrisms(lower, L"0", zb);
    }

    // Named and numbered before the report, so the labels do not depend on it.
    RaisePointNumber(naming, {&upper, &lower});
    EdgeList edges[2];
    reb::RebSurfaceData* horizons[2] = {&upper, &lower};
    for (int h = 0; h < 2; ++h) {
        // A plane has no triangles and keeps an empty edge list.
        if (horizons[h]->triangles.GetSize() == 0)
            continue;
        CheckPointNames(naming, *horizons[h]);
        NamePoints(naming, *horizons[h]);
        NumberTriangles(naming, *horizons[h]);
        BuildEdgeList(*horizons[h], edges[h]);
    }

    SurfaceReport report;
    report.upper = {q.upperIsSurface, q.upperName, q.upperIsSurface ? &upper : nullptr, q.upperValue};
    report.lower = {q.lowerIsSurface, q.lowerName, q.lowerIsSurface ? &lower : nullptr, q.lowerValue};
    report.referenceElevation = zb;
    report.volumeSurfaceBuilt = q.volumeSurfaceBuilt;
    report.cut = q.cut;
    report.fill = q.fill;
    report.sharedArea = sharedArea;
    report.upperGround = ExtentOf(upper);
    report.lowerGround = ExtentOf(lower);
    CString reason;
    q.reportWritten = WriteSurfaceReport(q.reportPath, report, reason);
    if (!q.reportWritten) {
        // When the file cannot be opened the writer never sums anything, so the mass is computed
        // here and q.mass is set even without a report.
        SumSurfaceReport(report);
        ShowWriteError(q.reportPath, reason);
    }
    q.mass = report.mass;
    // The report says it too, at its result.
    if (q.reportWritten && !report.valid)
        AfxMessageBox(GetMessageText(235), MB_OK | MB_ICONWARNING);

    LabelledHorizon u{q.upperIsSurface, q.upperName, &upper, &edges[0], &q.labels[0]};
    LabelledHorizon l{q.lowerIsSurface, q.lowerName, &lower, &edges[1], &q.labels[1]};
    DrawPrismLabels(u, l);
}

}  // namespace civreb
