/*
 * Turns drawing objects into automation objects and keeps count of what happens to watched
 * drawings. objectIdToObject picks a factory from a registry keyed by class name and falls back to
 * a plain view. One shared reactor notes which databases are alive and how many erasures and
 * changes each has had; its counts start only once watchDatabase has been called for the drawing.
 * The text and status helpers convert between the library's types and those of COM.
 */
#include "civil/object_view.h"

#include "acad/dbdatabase.h"

#include <map>
#include <set>
#include <string>

namespace vantor::civil {

long& liveObjectCount()
{
    static long count = 0;
    return count;
}

// The length is passed along, so null characters inside the text survive. The caller owns the
// string that comes back and frees it.
HRESULT textOut(const std::wstring& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// A null BSTR is a valid empty string in COM, so it reads as empty text.
std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

HRESULT hresultOfOpen(Acad::ErrorStatus status)
{
    switch (status) {
    case Acad::eOk:
        return S_OK;
    case Acad::eWasErased:
    case Acad::eNullObjectId:
    case Acad::eUnknownHandle:
    case Acad::eNotInDatabase:
        return E_OBJECT_ERASED;
    case Acad::eNotThatKindOfClass:
        return E_NOINTERFACE;
    default:
        // Open elsewhere (for write, or notifying): the change cannot be made now.
        return E_ACCESSDENIED;
    }
}

namespace {

// Everything is keyed by the database's address, so goodbye drops all three entries: a later
// database at the same address must not appear alive or inherit old counts. An erasure or its
// undoing raises both counters, so whoever compares objectChanges sees erasures too.
class DatabaseWatch final : public AcDbDatabaseReactor {
public:
    void goodbye(const AcDbDatabase* db) override
    {
        alive.erase(db);
        erasures.erase(db);
        changes.erase(db);
    }
    void objectErased(const AcDbDatabase* db, const AcDbObject*, Adesk::Boolean) override
    {
        ++erasures[db];
        ++changes[db];
    }
    // Counted before an object's first change in an open and again at its
    // close, so a change is seen while the object is still open too.
    void objectOpenedForModify(const AcDbDatabase* db, const AcDbObject*) override { ++changes[db]; }
    void objectModified(const AcDbDatabase* db, const AcDbObject*) override { ++changes[db]; }
    void objectAppended(const AcDbDatabase* db, const AcDbObject*) override { ++changes[db]; }
    std::set<const AcDbDatabase*> alive;
    std::map<const AcDbDatabase*, Adesk::UInt64> erasures;
    std::map<const AcDbDatabase*, Adesk::UInt64> changes;
};

// Never destroyed: databases may say goodbye during the program's exit.
DatabaseWatch& databaseWatch()
{
    static auto* watch = new DatabaseWatch;
    return *watch;
}

} // namespace

void watchDatabase(AcDbDatabase* db)
{
    // insert reports true only for a database not yet in the set, so repeated calls add the
    // reactor once; a second one would count each event twice.
    if (db && databaseWatch().alive.insert(db).second)
        db->addReactor(&databaseWatch());
}

bool databaseAlive(const AcDbDatabase* db)
{
    return db && databaseWatch().alive.count(db) > 0;
}

namespace detail {

Adesk::UInt64 erasedStateChanges(const AcDbDatabase* db)
{
    const auto& erasures = databaseWatch().erasures;
    const auto it = erasures.find(db);
    return it == erasures.end() ? 0 : it->second;
}

Adesk::UInt64 objectChanges(const AcDbDatabase* db)
{
    const auto& changes = databaseWatch().changes;
    const auto it = changes.find(db);
    return it == changes.end() ? 0 : it->second;
}

} // namespace detail

namespace {

std::map<std::wstring, ObjectViewFactory>& registry()
{
    static std::map<std::wstring, ObjectViewFactory> factories;
    return factories;
}

class PlainObject final : public AcadObjectView<IAcadObject> {
public:
    using AcadObjectView::AcadObjectView;
};

class PlainEntity final : public AcadEntityView<IAcadEntity> {
public:
    using AcadEntityView::AcadEntityView;
};

} // namespace

IDispatch* newAcadObjectView(AcDbObjectId id)
{
    return new PlainObject(id);
}

IDispatch* newAcadEntityView(AcDbObjectId id)
{
    return new PlainEntity(id);
}

// Registering a name again replaces its factory. After unregistering, objects of that class get
// the view of their nearest registered base class, or a plain one.
void registerObjectView(const wchar_t* className, ObjectViewFactory factory)
{
    registry()[className] = factory;
}

void unregisterObjectView(const wchar_t* className)
{
    registry().erase(className);
}

HRESULT objectIdToObject(AcDbObjectId id, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!id.isValid() || id.isErased())
        return E_INVALIDARG;
    ObjectViewFactory factory = nullptr;
    {
        // The object is open only inside this block, to learn its class; the factory runs after it
        // and receives just the id.
        OpenedObject<AcDbObject> opened(id, AcDb::kForRead);
        if (!opened)
            return E_INVALIDARG;
        // Walks from the object's own class towards the root and stops at the first registered
        // name, so the most derived view wins: if a class and its parent are both registered, the
        // parent's factory is not reached.
        for (AcRxClass* c = opened->isA(); c && !factory; c = c->myParent()) {
            const auto found = registry().find(c->name());
            if (found != registry().end())
                factory = found->second;
        }
        if (!factory)
            factory = AcDbEntity::cast(opened.get()) ? &newAcadEntityView : &newAcadObjectView;
    }
    return handOut(factory(id), object);
}

} // namespace vantor::civil
