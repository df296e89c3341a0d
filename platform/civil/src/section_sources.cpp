#include "civil/section_sources.h"

#include "civil/tin_surface.h"

namespace vantor::civil {

// Surfaces come with the surface layer; until then a drawing has none.
std::vector<SectionSource> sectionSources(AcDbDatabase*)
{
    return {};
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
