#include "civil/section_sources.h"

#include "civil/db_surface.h"
#include "civil/object_view.h"
#include "civil/tin_surface.h"

#include "acad/dbdatabase.h"
#include "acad/dbsymtb.h"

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
    if (!db)
        return sources;
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    if (!space || space->newIterator(it) != Acad::eOk)
        return sources;
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) != Acad::eOk || !id.isValid() || id.isErased())
            continue;
        OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
        if (!surface)
            continue;
        sources.push_back({surface->name(), [id](Point2 from, Point2 to) {
                               OpenedObject<AeccDbSurfaceTin> s(id, AcDb::kForRead);
                               return s ? sampleOf(s->surface(), from, to) : std::vector<Point3>();
                           }});
    }
    delete it;
    return sources;
}

SegmentSampler samplerOf(std::shared_ptr<const TinSurface> surface)
{
    return [surface = std::move(surface)](Point2 from, Point2 to) { return sampleOf(*surface, from, to); };
}

} // namespace vantor::civil
