/*
 * Lists, adds and renames the sites and alignments of a drawing and makes the layers they need.
 * Sites are entries of a named dictionary and carry their name twice, as the entry's key and in
 * the object. Alignments are model space entities that refer to their site by id. The functions
 * that add or rename check the name first and report through Acad::ErrorStatus, so a refused name
 * changes nothing in the drawing. The classes have to be registered before the rest is used.
 */
#include "civil/civil_drawing.h"

#include "model_space.h"
#include "named_objects.h"
#include "rename_object.h"
#include "civil/drawing_settings.h"
#include "civil/feature_line_entity.h"
#include "civil/profile_entities.h"

#include "civil/db_alignment.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/db_sample_lines.h"
#include "civil/db_site.h"
#include "civil/db_surface.h"
#include "civil/db_surface_style.h"
#include "civil/object_view.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbsymtb.h"

#include <algorithm>
#include <cwctype>

namespace vantor::civil {

// rxInit sets up the runtime class description that casts and typed opens depend on, so a new
// object class needs its line here too.
void registerCivilClasses()
{
    AeccDbSite::rxInit();
    AeccDbAlignment::rxInit();
    AeccDbProfile::rxInit();
    AeccDbProfileView::rxInit();
    AeccDbFeatureLine::rxInit();
    AeccDbDrawingSettings::rxInit();
    AeccDbCogoPoint::rxInit();
    AeccDbPointList::rxInit();
    AeccDbPointGroup::rxInit();
    AeccDbSampleLineGroup::rxInit();
    AeccDbSampleLine::rxInit();
    AeccDbSurfaceTin::rxInit();
    AeccDbSurfaceTinVolume::rxInit();
    AeccDbSurfaceStyle::rxInit();
}

namespace {

AcDbObjectId sitesDictionary(AcDbDatabase* db, bool create)
{
    return detail::namedDictionary(db, kSitesDictionaryKey, create);
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
// Characters are folded one by one, so "North" equals "NORTH".
bool sameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(x) == std::towupper(y);
           });
}

} // namespace

// Sorted by handle, so the order does not depend on the names and a renamed site keeps its place.
std::vector<AcDbObjectId> sitesOf(AcDbDatabase* db)
{
    std::vector<AcDbObjectId> ids = detail::dictionaryEntries(sitesDictionary(db, false));
    detail::sortByHandle(ids);
    return ids;
}

std::vector<AcDbObjectId> allAlignments(AcDbDatabase* db)
{
    return detail::modelSpaceEntitiesOf<AeccDbAlignment>(db, [](const AeccDbAlignment&) { return true; });
}

// A null site asks for the alignments that belong to none. The id of an erased site matches
// nothing, as its alignments are listed under the null id.
std::vector<AcDbObjectId> alignmentsOf(AcDbDatabase* db, AcDbObjectId site)
{
    return detail::modelSpaceEntitiesOf<AeccDbAlignment>(db, [&](const AeccDbAlignment& alignment) {
        // An alignment whose site is gone counts as one of no site.
        AcDbObjectId own = alignment.siteId();
        if (!own.isValid() || own.isErased())
            own = AcDbObjectId();
        return own == site;
    });
}

// Looks through the whole drawing, so two alignments cannot share a name even in different sites.
bool alignmentNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbAlignment>(allAlignments(db), name, except);
}

// Letter case does not count, because a site's name is also its dictionary key and such keys do
// not differ by case alone.
bool siteNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbSite>(sitesOf(db), name, except, sameIgnoringCase);
}

// The name check lists the same dictionary, so it comes before the dictionary is opened for write.
Acad::ErrorStatus addSite(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& siteId)
{
    if (name.empty())
        return Acad::eInvalidInput;
    if (siteNameInUse(db, name))
        return Acad::eDuplicateRecordName;
    OpenedObject<AcDbDictionary> dict(sitesDictionary(db, true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    auto* site = new AeccDbSite();
    site->setName(name);
    return detail::addEntry(*dict, name, site, siteId);
}

Acad::ErrorStatus renameSite(AcDbObjectId siteId, const std::wstring& name)
{
    OpenedObject<AeccDbSite> site(siteId, AcDb::kForWrite);
    if (!site)
        return site.status();
    // An unchanged name succeeds at once. A change of case only, "north" to "North", goes on, and
    // siteId is passed as the exception so that the site does not clash with itself.
    if (site->name() == name)
        return Acad::eOk;
    if (name.empty())
        return Acad::eInvalidInput;
    if (siteNameInUse(site->database(), name, siteId))
        return Acad::eDuplicateRecordName;
    // The key changes before the site's own name, so a refused key leaves both as they were.
    OpenedObject<AcDbDictionary> dict(site->ownerId(), AcDb::kForWrite);
    if (dict && !dict->setName(site->name().c_str(), name.c_str()))
        return Acad::eInvalidKey;
    return site->setName(name);
}

Acad::ErrorStatus ensureLayer(AcDbDatabase* db, const std::wstring& name)
{
    AcDbLayerTable* table = nullptr;
    Acad::ErrorStatus es = db->getLayerTable(table, AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    if (table->has(name.c_str())) {
        table->close();
        return Acad::eOk;
    }
    // The table is opened for read and raised to write only when the layer is missing, so an
    // existing layer costs no write open.
    es = table->upgradeOpen();
    if (es == Acad::eOk) {
        auto* record = new AcDbLayerTableRecord();
        es = record->setName(name.c_str());
        if (es == Acad::eOk)
            es = table->add(record);
        // Once added, the record belongs to the database and is only closed; a record that was not
        // added is still owned here and is deleted.
        if (es == Acad::eOk)
            record->close();
        else
            delete record;
    }
    table->close();
    return es;
}

Acad::ErrorStatus addAlignment(AcDbDatabase* db, const NewAlignment& spec, AcDbObjectId& alignmentId)
{
    if (spec.name.empty())
        return Acad::eInvalidInput;
    if (alignmentNameInUse(db, spec.name))
        return Acad::eDuplicateRecordName;
    // The layer is made before the alignment, so a failure here leaves no alignment behind.
    if (!spec.layer.empty()) {
        const Acad::ErrorStatus es = ensureLayer(db, spec.layer);
        if (es != Acad::eOk)
            return es;
    }
    auto* alignment = new AeccDbAlignment();
    alignment->setDatabaseDefaults(db);
    alignment->setName(spec.name);
    alignment->setStyleName(spec.style);
    alignment->setLabelSetName(spec.labelSet);
    alignment->setSiteId(spec.site);
    alignment->setStartingStation(spec.startingStation);
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    Acad::ErrorStatus es = space ? space->appendAcDbEntity(alignmentId, alignment) : space.status();
    if (es != Acad::eOk) {
        // An entity that was not appended has no owner but this function.
        delete alignment;
        return es;
    }
    // Set after the append, since a layer name is looked up in the drawing the entity belongs to.
    if (!spec.layer.empty())
        es = alignment->setLayer(spec.layer.c_str());
    alignment->close();
    return es;
}

} // namespace vantor::civil
