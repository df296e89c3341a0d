/*
 * Creates the TIN surfaces and surface styles of a drawing, looks them up by name, and turns
 * entities into the plain point lists that surface definitions take. A plain surface and a volume
 * surface are each built as a loose object and then go through one shared append step, which
 * settles layer, style, name and description before the object enters model space. Surface names
 * are checked by a scan of the surfaces, style names by a scan of the style dictionary. The first
 * request for the styles may write to the drawing, as it adds a missing default.
 */
#include "civil/surface_drawing.h"

#include "model_space.h"
#include "object_layers.h"
#include "named_objects.h"
#include "rename_object.h"

#include "civil/civil_drawing.h"
#include "civil/db_points.h"
#include "civil/db_surface.h"
#include "civil/db_surface_style.h"
#include "civil/object_view.h"
#include "civil/points_drawing.h"

#include "acad/db2dpolyline.h"
#include "acad/db3dpolyline.h"
#include "acad/dbarc.h"
#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbline.h"
#include "acad/dbpolyline.h"
#include "acad/dbsymtb.h"
#include "acad/dbvertex.h"
#include "acad/world_curve.h"
#include "gi/picture.h"

#include <algorithm>
#include <memory>
#include <numbers>

namespace vantor::civil {

std::vector<AcDbObjectId> surfacesOf(AcDbDatabase* db)
{
    return detail::modelSpaceEntitiesOf<AeccDbSurfaceTin>(db, [](const AeccDbSurfaceTin&) { return true; });
}

bool surfaceNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSurfaceTin>(surfacesOf(db), name, except);
}

std::wstring freeSurfaceName(AcDbDatabase* db, const std::wstring& name)
{
    std::wstring candidate = name;
    // The number goes on the name asked for, not on the last candidate: with "Road" and "Road (1)"
    // taken the result is "Road (2)", not "Road (1) (1)".
    for (int n = 1; surfaceNameInUse(db, candidate); ++n)
        candidate = name + L" (" + std::to_wstring(n) + L")";
    return candidate;
}

namespace {

AcDbObjectId stylesDictionary(AcDbDatabase* db, bool create)
{
    return detail::namedDictionary(db, kSurfaceStylesDictionaryKey, create);
}

std::vector<AcDbObjectId> stylesIn(AcDbDatabase* db)
{
    // Passes false for create, so that merely looking for styles does not ask for a new
    // dictionary.
    std::vector<AcDbObjectId> ids = detail::dictionaryEntries(stylesDictionary(db, false));
    detail::sortByHandle(ids);
    return ids;
}

} // namespace

// Not a pure query: with no style in the drawing it adds "Standard" and returns that one. If the
// adding fails, the list stays empty.
std::vector<AcDbObjectId> surfaceStylesOf(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids = stylesIn(db);
    AcDbObjectId standard;
    if (ids.empty() && addSurfaceStyle(db, L"Standard", standard) == Acad::eOk)
        ids.push_back(standard);
    return ids;
}

// The comparison is exact, case included; a null id means no such style. Asking for "Standard" in
// a drawing without styles finds the one made by the lookup itself.
AcDbObjectId surfaceStyleNamed(AcDbDatabase* db, const std::wstring& name)
{
    for (AcDbObjectId id : surfaceStylesOf(db)) {
        OpenedObject<AeccDbSurfaceStyle> style(id, AcDb::kForRead);
        if (style && style->name() == name)
            return id;
    }
    return {};
}

Acad::ErrorStatus addSurfaceStyle(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& styleId)
{
    if (name.empty())
        return Acad::eInvalidInput;
    // Uses stylesIn and not surfaceStylesOf, which calls this function when there are no styles:
    // the two would call each other without end.
    for (AcDbObjectId id : stylesIn(db)) {
        OpenedObject<AeccDbSurfaceStyle> style(id, AcDb::kForRead);
        if (style && style->name() == name)
            return Acad::eDuplicateRecordName;
    }
    // The dictionary is asked for with create only after the name has passed, so a refused name
    // adds nothing to the drawing.
    OpenedObject<AcDbDictionary> dict(stylesDictionary(db, true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    auto* style = new AeccDbSurfaceStyle();
    style->setName(name);
    return detail::addEntry(*dict, name, style, styleId);
}

namespace {

// Takes ownership of surface at once: each early return deletes it, so callers must not touch the
// pointer afterwards, whatever the status.
Acad::ErrorStatus append(AcDbDatabase* db, const NewSurface& spec, AeccDbSurfaceTin* surface, AcDbObjectId& id)
{
    std::unique_ptr<AeccDbSurfaceTin> owned(surface);
    const std::wstring layer = detail::layerForNewObject(db, spec.layer, DrawingSetting::SurfaceLayer);
    if (!layer.empty()) {
        const Acad::ErrorStatus es = ensureLayer(db, layer);
        if (es != Acad::eOk)
            return es;
    }
    surfaceStylesOf(db); // the drawing has its styles before its first surface
    // The defaults include a layer, so they must come before setLayer; with no layer name settled,
    // the default one stays.
    surface->setDatabaseDefaults(db);
    surface->setName(freeSurfaceName(db, spec.name.empty() ? std::wstring(L"Surface") : spec.name));
    surface->setDescription(spec.description);
    surface->setStyleName(spec.style.empty() ? std::wstring(L"Standard") : spec.style);
    if (!layer.empty())
        surface->setLayer(layer.c_str());
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const Acad::ErrorStatus es = space ? space->appendAcDbEntity(id, surface) : space.status();
    if (es != Acad::eOk)
        return es;
    // Once appended, the object belongs to the database: release keeps the unique_ptr from
    // deleting it, and close ends the open state that appending leaves.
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
        // Both sources are open only within this block, so they are closed again before append
        // scans the surfaces and writes to model space.
        OpenedObject<AeccDbSurfaceTin> b(base, AcDb::kForRead);
        OpenedObject<AeccDbSurfaceTin> c(comparison, AcDb::kForRead);
        if (!b || !c) {
            // append has not taken the volume yet, so it is deleted here. If neither source opens,
            // the status of the base is returned.
            delete volume;
            return !b ? b.status() : c.status();
        }
        volume->compute(base, b->surface(), comparison, c->surface());
    }
    return append(db, spec, volume, id);
}

// Numbers whose point cannot be opened are skipped, so the result may be shorter than the group; a
// group id without a database gives an empty list.
std::vector<Point3> pointGroupPoints(AcDbObjectId group)
{
    std::vector<Point3> points;
    AcDbDatabase* db = group.database();
    if (!db)
        return points;
    for (long number : pointGroupNumbers(group)) {
        OpenedObject<AeccDbCogoPoint> point(findPoint(db, number), AcDb::kForRead);
        if (point)
            points.push_back({point->location().x, point->location().y, point->location().z});
    }
    return points;
}

std::optional<Polyline> entityVertices(AcDbObjectId id)
{
    OpenedObject<AcDbEntity> entity(id, AcDb::kForRead);
    if (!entity)
        return std::nullopt;
    // In the world, where a mirrored polyline (normal -Z) is seen.
    const std::optional<curves::WorldPath> path = curves::worldPathOf(entity.get());
    // A single arc is refused even when it has a path, since only vertices are returned below and
    // its curve would be lost.
    if (!path || AcDbArc::cast(entity.get()))
        return std::nullopt;
    Polyline points;
    // Bulges and the closed flag are dropped: an arc segment of a polyline becomes the straight
    // line between its ends.
    for (const curves::WorldVertex& v : path->vertices)
        points.push_back({v.point.x, v.point.y, v.point.z});
    return points;
}

bool enclosesArea(const curves::WorldPath& path)
{
    const std::vector<curves::WorldVertex>& v = path.vertices;
    // Two vertices enclose something only if a segment between them is curved; two bulges of 1,
    // for instance, make a full circle from two half circles.
    return path.closed && (v.size() >= 3 || (v.size() == 2 && (v[0].bulge != 0.0 || v[1].bulge != 0.0)));
}

// Expects a closed path, as the segment from the last vertex back to the first is traced whatever
// path.closed says. Heights are set to 0.
Polyline planOutline(const curves::WorldPath& path)
{
    const std::vector<curves::WorldVertex>& v = path.vertices;
    const size_t n = v.size();
    std::vector<AcGePoint3d> points;
    for (size_t i = 0; i < n; ++i) {
        const AcGePoint3d a(v[i].point.x, v[i].point.y, 0.0), b(v[(i + 1) % n].point.x, v[(i + 1) % n].point.y, 0.0);
        // Only the first segment adds its start; each later one starts at the point where the one
        // before ended.
        if (i == 0)
            points.push_back(a);
        // The last argument is 2 degrees in radians, the largest angle of one chord: a half circle
        // (bulge 1) takes at least 90 chords.
        gi::appendBulgeArc(points, a, b, v[i].bulge, 2.0 * std::numbers::pi / 180.0);
    }
    if (!points.empty())
        points.pop_back();  // the first vertex again, closing the outline
    // The chords' points on the micrometre grid the cut works on, so that an
    // outline gives the same triangles wherever it lies.
    const auto onGrid = [](double v) { return std::round(v * 1e6) / 1e6; };
    Polyline outline;
    outline.reserve(points.size());
    // For example, 1.23456789 is scaled to 1234567.89, rounded to 1234568 and stored as 1.234568.
    for (const AcGePoint3d& p : points)
        outline.push_back({onGrid(p.x), onGrid(p.y), 0.0});
    return outline;
}

} // namespace vantor::civil
