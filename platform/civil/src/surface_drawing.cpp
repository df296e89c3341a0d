#include "civil/surface_drawing.h"

#include "civil/civil_drawing.h"
#include "civil/db_surface.h"
#include "civil/object_view.h"

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbdatabase.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/dbvertex.h"

#include <memory>

namespace vantor::civil {

std::vector<AcDbObjectId> surfacesOf(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids;
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForRead);
    if (!space)
        return ids;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) != Acad::eOk)
        return ids;
    std::unique_ptr<AcDbBlockTableRecordIterator> owned(it);
    for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) == Acad::eOk && id.isValid() && !id.isErased() &&
            OpenedObject<AeccDbSurfaceTin>(id, AcDb::kForRead))
            ids.push_back(id);
    }
    return ids;
}

bool surfaceNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    for (AcDbObjectId id : surfacesOf(db)) {
        if (id == except)
            continue;
        OpenedObject<AeccDbSurfaceTin> surface(id, AcDb::kForRead);
        if (surface && surface->name() == name)
            return true;
    }
    return false;
}

std::wstring freeSurfaceName(AcDbDatabase* db, const std::wstring& name)
{
    std::wstring candidate = name;
    for (int n = 1; surfaceNameInUse(db, candidate); ++n)
        candidate = name + L" (" + std::to_wstring(n) + L")";
    return candidate;
}

std::vector<std::wstring> surfaceStyleNames(AcDbDatabase*)
{
    return {L"Standard"};
}

namespace {

Acad::ErrorStatus append(AcDbDatabase* db, const NewSurface& spec, AeccDbSurfaceTin* surface, AcDbObjectId& id)
{
    std::unique_ptr<AeccDbSurfaceTin> owned(surface);
    if (!spec.layer.empty()) {
        const Acad::ErrorStatus es = ensureLayer(db, spec.layer);
        if (es != Acad::eOk)
            return es;
    }
    surface->setDatabaseDefaults(db);
    surface->setName(freeSurfaceName(db, spec.name.empty() ? std::wstring(L"Surface") : spec.name));
    surface->setDescription(spec.description);
    surface->setStyleName(spec.style.empty() ? std::wstring(L"Standard") : spec.style);
    if (!spec.layer.empty())
        surface->setLayer(spec.layer.c_str());
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const Acad::ErrorStatus es = space ? space->appendAcDbEntity(id, surface) : space.status();
    if (es != Acad::eOk)
        return es;
    owned.release()->close();
    return Acad::eOk;
}

} // namespace

Acad::ErrorStatus addTinSurface(AcDbDatabase* db, const NewSurface& spec, TinSurface definition, AcDbObjectId& id)
{
    auto* surface = new AeccDbSurfaceTin();
    surface->setSurface(std::move(definition));
    return append(db, spec, surface, id);
}

Acad::ErrorStatus addTinVolumeSurface(AcDbDatabase* db, const NewSurface& spec, AcDbObjectId base,
                                      AcDbObjectId comparison, AcDbObjectId& id)
{
    auto* volume = new AeccDbSurfaceTinVolume();
    {
        OpenedObject<AeccDbSurfaceTin> b(base, AcDb::kForRead);
        OpenedObject<AeccDbSurfaceTin> c(comparison, AcDb::kForRead);
        if (!b || !c) {
            delete volume;
            return !b ? b.status() : c.status();
        }
        volume->compute(base, b->surface(), comparison, c->surface());
    }
    return append(db, spec, volume, id);
}

std::optional<Polyline> entityVertices(AcDbObjectId id)
{
    OpenedObject<AcDbEntity> entity(id, AcDb::kForRead);
    if (!entity)
        return std::nullopt;
    Polyline points;
    const auto add = [&](const AcGePoint3d& p) { points.push_back({p.x, p.y, p.z}); };
    if (const auto* line = AcDbLine::cast(entity.get())) {
        add(line->startPoint());
        add(line->endPoint());
    } else if (const auto* lw = AcDbPolyline::cast(entity.get())) {
        for (unsigned i = 0; i < lw->numVerts(); ++i) {
            AcGePoint3d p;
            lw->getPointAt(i, p);
            add(p);
        }
    } else if (const auto* poly3d = AcDb3dPolyline::cast(entity.get())) {
        std::unique_ptr<AcDbObjectIterator> it(poly3d->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            OpenedObject<AcDb3dPolylineVertex> v(it->objectId(), AcDb::kForRead);
            if (v)
                add(v->position());
        }
    } else if (const auto* poly2d = AcDb2dPolyline::cast(entity.get())) {
        std::unique_ptr<AcDbObjectIterator> it(poly2d->vertexIterator());
        for (it->start(); !it->done(); it->step()) {
            OpenedObject<AcDb2dVertex> v(it->objectId(), AcDb::kForRead);
            if (v)
                add(AcGePoint3d(v->position().x, v->position().y, poly2d->elevation()));
        }
    } else {
        return std::nullopt;
    }
    return points;
}

} // namespace vantor::civil
