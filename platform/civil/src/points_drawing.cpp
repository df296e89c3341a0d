/*
 * Keeps a drawing's numbered points and its point groups. One point list among the named objects
 * ties numbers to the entities in model space; adding a point takes a number from the list,
 * appends the entity and then enters it in the list, and renumbering changes both. Reading by
 * position goes through a cache that database notifications, the list's id and its entry count
 * keep current. Groups live in a dictionary of their own and hold a number query as text, which is
 * resolved against the list whenever their numbers are asked for.
 */
#include "civil/points_drawing.h"

#include "named_objects.h"
#include "object_layers.h"
#include "rename_object.h"

#include "civil/civil_drawing.h"
#include "civil/db_point_group.h"
#include "civil/db_points.h"
#include "civil/object_view.h"
#include "civil/point_numbers.h"

#include "acad/dbdatabase.h"
#include "acad/dbdict.h"
#include "acad/dbsymtb.h"

#include <map>
#include <set>
#include <string>

namespace vantor::civil {

namespace {

// Readers pass create as false, so that merely asking about points does not put a list into the
// drawing, and then test the opened object instead of the id. Adding and renumbering pass true.
AcDbObjectId pointList(AcDbDatabase* db, bool create)
{
    return detail::namedObject(db, kPointListKey, create, [] { return new AeccDbPointList(); });
}

} // namespace

std::vector<AcDbObjectId> pointsOf(AcDbDatabase* db)
{
    OpenedObject<AeccDbPointList> list(pointList(db, false), AcDb::kForRead);
    return list ? list->livePoints() : std::vector<AcDbObjectId>();
}

namespace {

// The live points of each drawing, kept between calls so that a loop over
// the collection by position reads the list once. A point erased or
// unerased (undo included) is heard through the database; an appended or
// restored list shows in its entry count; another list (a drawing read
// anew) in its id.
class LivePoints final : public AcDbDatabaseReactor {
public:
    // list and entries record what the list looked like when live was filled; a difference in
    // either, or stale, forces a new reading. stale starts true so that the first use reads.
    struct Cache {
        AcDbObjectId list;
        size_t entries = 0;
        bool stale = true;
        std::vector<AcDbObjectId> live;
    };

    // The reference points into the cache: the next refresh for the same drawing overwrites it and
    // goodbye destroys it, so callers take the size or one id from it at once.
    const std::vector<AcDbObjectId>& of(AcDbDatabase* db)
    {
        // The reactor is attached only when the drawing gets its entry, which keeps it to one
        // registration per database however often this is called.
        auto [it, added] = caches_.try_emplace(db);
        if (added)
            db->addReactor(this);
        Cache& cache = it->second;
        OpenedObject<AeccDbPointList> list(pointList(db, false), AcDb::kForRead);
        if (!list) {
            // The reset leaves stale true, so a list that appears later is read in full.
            cache = Cache();
            return cache.live;
        }
        // Appending a point is not among the notifications handled here, so the count has to show
        // it: with 5 entries cached, an added point makes 6 and the ids are read again.
        if (cache.stale || cache.list != list->objectId() || cache.entries != list->entries().size()) {
            cache.list = list->objectId();
            cache.entries = list->entries().size();
            cache.live = list->livePoints();
            cache.stale = false;
        }
        return cache.live;
    }

    // The flag is ignored because erasing and unerasing both change the live set. Only a mark is
    // set, so erasing a thousand points costs one new reading at the next call. Drawings without
    // an entry are passed over: they have nothing cached.
    void objectErased(const AcDbDatabase* db, const AcDbObject* object, Adesk::Boolean) override
    {
        if (AeccDbCogoPoint::cast(object))
            if (auto it = caches_.find(db); it != caches_.end())
                it->second.stale = true;
    }
    // The key is an address that a later database may get again; a leftover entry would then pass
    // for its cache and keep the reactor from being attached.
    void goodbye(const AcDbDatabase* db) override { caches_.erase(db); }

private:
    std::map<const AcDbDatabase*, Cache> caches_;
};

// Never destroyed: databases may say goodbye during the program's exit.
LivePoints& livePoints()
{
    static auto* points = new LivePoints;
    return *points;
}

} // namespace

size_t pointCount(AcDbDatabase* db)
{
    return db ? livePoints().of(db).size() : 0;
}

AcDbObjectId pointAt(AcDbDatabase* db, size_t position)
{
    if (!db)
        return {};
    const auto& live = livePoints().of(db);
    // Positions count from 0; one past the end gives a null id.
    return position < live.size() ? live[position] : AcDbObjectId();
}

AcDbObjectId findPoint(AcDbDatabase* db, long number)
{
    OpenedObject<AeccDbPointList> list(pointList(db, false), AcDb::kForRead);
    return list ? list->find(number) : AcDbObjectId();
}

Acad::ErrorStatus addPoint(AcDbDatabase* db, const AcGePoint3d& at, AcDbObjectId& pointId)
{
    // The list is held open for writing from the choice of the number until the point is entered
    // under it.
    OpenedObject<AeccDbPointList> list(pointList(db, true), AcDb::kForWrite);
    if (!list)
        return list.status();
    const long number =
        nextFreePointNumber(list->counter(), [&](long n) { return list->numberInUse(n); });
    // 0 stands for no free number, so it can never be a point's number.
    if (number == 0)
        return Acad::eInvalidIndex;
    // A new point goes on the drawing's object layer for points when the settings name one.
    const std::wstring layer = detail::layerForNewObject(db, {}, DrawingSetting::PointLayer);
    // The layer is made sure of before the entity exists, so a failure here leaves nothing to
    // delete.
    if (!layer.empty())
        if (const Acad::ErrorStatus es = ensureLayer(db, layer); es != Acad::eOk)
            return es;
    auto* point = new AeccDbCogoPoint();
    // The defaults also set the current layer, so they must come before setLayer or they would
    // undo it.
    point->setDatabaseDefaults(db);
    if (!layer.empty())
        point->setLayer(layer.c_str());
    point->setNumber(number);
    point->setLocation(at);
    OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite);
    const Acad::ErrorStatus es = space ? space->appendAcDbEntity(pointId, point) : space.status();
    if (es != Acad::eOk) {
        // Until the append succeeds the entity belongs to this function; afterwards the database
        // owns it and it may only be closed.
        delete point;
        return es;
    }
    point->close();
    list->append(pointId, number);
    // Number 7 moves the counter to 8; the last permitted number leaves the counter on itself, so
    // it never runs past the range.
    list->setCounter(number < kLastPointNumber ? number + 1 : number);
    return Acad::eOk;
}

// Prepares the list and model space for count further entries ahead of a bulk addition. It reports
// no failure, and a drawing without a point list is not given one.
void reservePoints(AcDbDatabase* db, size_t count)
{
    if (!db || count == 0)
        return;
    if (OpenedObject<AeccDbPointList> list(pointList(db, false), AcDb::kForWrite); list)
        list->reserve(count);
    if (OpenedObject<AcDbBlockTableRecord> space(db->modelSpaceId(), AcDb::kForWrite); space)
        space->reserveEntitiesInternal(count);
}

Acad::ErrorStatus renumberPoint(AcDbObjectId pointId, long number)
{
    if (number < kFirstPointNumber || number > kLastPointNumber)
        return Acad::eInvalidInput;
    OpenedObject<AeccDbCogoPoint> point(pointId, AcDb::kForWrite);
    if (!point)
        return point.status();
    // Without this early return the point's own number would be found in use and reported as a
    // duplicate.
    if (point->number() == number)
        return Acad::eOk;
    OpenedObject<AeccDbPointList> list(pointList(point->database(), true), AcDb::kForWrite);
    if (!list)
        return list.status();
    if (list->numberInUse(number))
        return Acad::eDuplicateRecordName;
    list->renumber(pointId, number);
    return point->setNumber(number);
}

// Stops at the first point that cannot be added and returns the ids made so far. The result may
// thus be shorter than the input, but ids[i] still belongs to points[i].
std::vector<AcDbObjectId> addPoints(AcDbDatabase* db, const std::vector<NewPoint>& points)
{
    std::vector<AcDbObjectId> ids;
    for (const NewPoint& p : points) {
        AcDbObjectId id;
        if (addPoint(db, AcGePoint3d(p.x, p.y, p.z), id) != Acad::eOk)
            break;
        OpenedObject<AeccDbCogoPoint> point(id, AcDb::kForWrite);
        point->setName(p.name);
        point->setRawDescription(p.description);
        ids.push_back(id);
    }
    return ids;
}

std::vector<AcDbObjectId> pointGroupsOf(AcDbDatabase* db)
{
    return detail::dictionaryEntries(detail::namedDictionary(db, kPointGroupsDictionaryKey, false));
}

bool pointGroupNameInUse(AcDbDatabase* db, const std::wstring& name, AcDbObjectId except)
{
    return detail::nameInUse<AeccDbPointGroup>(pointGroupsOf(db), name, except);
}

Acad::ErrorStatus addPointGroup(AcDbDatabase* db, const std::wstring& name, AcDbObjectId& groupId)
{
    if (name.empty())
        return Acad::eInvalidInput;
    if (pointGroupNameInUse(db, name))
        return Acad::eDuplicateRecordName;
    // The dictionary is created only once the name has passed both checks, so a refused name does
    // not add one to the drawing.
    OpenedObject<AcDbDictionary> dict(detail::namedDictionary(db, kPointGroupsDictionaryKey, true), AcDb::kForWrite);
    if (!dict)
        return dict.status();
    // Names differ in case only are distinct groups, so the (case-blind)
    // dictionary keys are numbers of their own.
    auto* group = new AeccDbPointGroup();
    group->setName(name);
    return detail::addEntry(*dict, detail::freeKey(*dict, L"GROUP"), group, groupId);
}

Acad::ErrorStatus renamePointGroup(AcDbObjectId groupId, const std::wstring& name)
{
    // The group itself is left out of the comparison, so giving it the name it already has is no
    // clash.
    return detail::renameObject<AeccDbPointGroup>(groupId, name, [&](const AeccDbPointGroup& group) {
        return pointGroupNameInUse(group.database(), name, groupId);
    });
}

// Gives the numbers in ascending order, each once. A query for 3, 5 and 9 gives 3 and 9 when point
// 5 is erased or was never made; a query that cannot be parsed gives none.
std::vector<long> pointGroupNumbers(AcDbObjectId groupId)
{
    std::vector<long> numbers;
    OpenedObject<AeccDbPointGroup> group(groupId, AcDb::kForRead);
    if (!group)
        return numbers;
    const auto query = PointNumberQuery::parse(group->includeNumbers());
    OpenedObject<AeccDbPointList> list(pointList(group->database(), false), AcDb::kForRead);
    if (!query || !list)
        return numbers;
    std::set<long> found;
    // An entry can outlast its point, so the entity's erased state is tested as well as the
    // number.
    for (const auto& e : list->entries())
        if (query->contains(e.number) && e.point.isValid() && !e.point.isErased())
            found.insert(e.number);
    return {found.begin(), found.end()};
}

} // namespace vantor::civil
