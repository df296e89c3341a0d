/*
 * Builds the TIN surface of one horizon under an unused name and draws the labels switched on for
 * it. The name ties surface and labels together: it is written into each label's data, and old
 * labels carrying it are erased first. Point labels come from the whole input, triangle and side
 * labels from the horizon's own records.
 */
#include "prism_horizons.h"

#include <algorithm>
#include <cwchar>

#include "surface_builder.h"
#include "working_folder.h"
#include "win/files.h"
#include "win/stdio.h"

namespace civreb {

CString HorizonSurfaceName(const CString& code, const SurfaceArray& surfaces)
{
    // With "A" and "A-(1)" both listed, the result is "A-(1)-(1)".
    CString name = code;
    for (;;) {
        bool taken = false;
        for (INT_PTR i = 0; i < surfaces.GetSize() && !taken; ++i)
            taken = surfaces[i]->name == name;
        if (!taken)
            return name;
        name += L"-(1)";
    }
}

void BuildHorizonSurface(const HorizonSurfaceRequest& r)
{
    const CString name = HorizonSurfaceName(r.code, *r.surfaces);
    // Has to come before the drawing below, since the new labels carry the same name and would be
    // erased too.
    EraseSurfaceLabels(name);
    CreateSurfaceFromFile(name, r.styleName, r.code, WorkFileBase(r.folder, L"VOLUME", r.baseName, name),
                          r.horizon, nullptr, r.surfaceLayer, nullptr, nullptr);

    LabelSettings& labels = *r.labels;
    // An application name must be registered in the drawing before an entity can carry extended
    // data under it.
    RegisterLabelApps(labels.on[0] || labels.on[1] || labels.on[2], labels.on[kPointLabels] != 0,
                      labels.on[kTriangleLabels] != 0);
    double heights[3];
    for (int kind = 0; kind < 3; ++kind) {
        // labels refers to the caller's settings, so the height filled in here is seen there
        // afterwards.
        if (labels.height[kind].IsEmpty())
            labels.height[kind] = L"1.0";
        heights[kind] = LabelHeight(labels.height[kind]);
    }
    if (labels.on[kPointLabels]) {
        reb::RebSurfaceData& in = *r.input;
        for (INT_PTR i = 0; i < in.triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *in.triangles[i];
            if (t.code != r.code)
                continue;
            for (int corner : {t.point1, t.point2, t.point3}) {
                reb::tpoint& p = *in.points[corner];
                // The mark lives in the shared input, so a corner common to several triangles, or
                // to horizons built from the same input, is labelled once, under the first
                // surface's name. The marks must be 0 before the first horizon.
                if (p.index != 0)
                    continue;
                CreateLabel(p, 0.0, heights[kPointLabels], p.name, labels.layer[kPointLabels], name,
                            kPointNameApp, p.name);
                p.index = 1;
            }
        }
    }
    if (labels.on[kTriangleLabels]) {
        for (INT_PTR i = 0; i < r.horizon->triangles.GetSize(); ++i) {
            const reb::ttriangle& t = *r.horizon->triangles[i];
            CString number;
            number.Format(L"%d", t.number);
            CreateLabelAt(t.centroidX, t.centroidY, t.centroidZ, 0.0, heights[kTriangleLabels], number,
                          labels.layer[kTriangleLabels], name, kTriangleNameApp, number);
        }
    }
    // The edges index horizon->points and must be set whenever side labels are on.
    if (labels.on[kSideLabels])
        DrawSideLabels(*r.horizon, *r.edges, heights[kSideLabels], labels.layer[kSideLabels], name);
}

}  // namespace civreb
