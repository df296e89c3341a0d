/*
 * Turns TIN surfaces into samplers that give the surface points between two plan positions, either
 * for the surfaces listed in a drawing or for one held in memory.
 */
#include "civil/section_sources.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"

namespace vantor::civil {

namespace {

std::vector<Point3> sampleOf(const TinSurface& surface, Point2 from, Point2 to)
{
    std::vector<Point3> points;
    for (const SurfaceSample& s : surface.sampleSegment(from.x, from.y, to.x, to.y))
        points.push_back({s.x, s.y, s.z});
    return points;
}

} // namespace

std::vector<SectionSource> sectionSources(AcDbDatabase* db)
{
    std::vector<SectionSource> sources;
    for (AcDbObjectId id : surfacesOf(db)) {
        OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
        if (!surface)
            continue;
        // The sampler keeps the id, not the surface, so each call reopens it: later edits show,
        // and a surface that no longer opens yields no points.
        sources.push_back({surface->name(), [id](Point2 from, Point2 to) {
                               OpenedObject<AeccDbSurfaceTin> s(id, AcDb::kForRead);
                               return s ? sampleOf(s->surface(), from, to) : std::vector<Point3>();
                           }});
    }
    return sources;
}

SegmentSampler samplerOf(std::shared_ptr<const TinSurface> surface)
{
    // The sampler shares ownership, so the surface lives as long as it does. The pointer must not
    // be null.
    return [surface = std::move(surface)](Point2 from, Point2 to) { return sampleOf(*surface, from, to); };
}

} // namespace vantor::civil
