#include "civil/section_sources.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/surface_drawing.h"
#include "civil/tin_surface.h"

namespace vantor::civil {

std::vector<SectionSource> sectionSources(AcDbDatabase* db)
{
    std::vector<SectionSource> sources;
    for (AcDbObjectId id : surfacesOf(db)) {
        OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
        if (surface)
            sources.push_back({surface->name(), samplerOf(std::make_shared<const TinSurface>(surface->surface()))});
    }
    return sources;
}

SegmentSampler samplerOf(std::shared_ptr<const TinSurface> surface)
{
    return [surface = std::move(surface)](Point2 from, Point2 to) {
        std::vector<Point3> points;
        for (const SurfaceSample& s : surface->sampleSegment(from.x, from.y, to.x, to.y))
            points.push_back({s.x, s.y, s.z});
        return points;
    };
}

} // namespace vantor::civil
