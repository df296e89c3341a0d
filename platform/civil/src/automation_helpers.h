// Helpers of the automation views of profiles, profile views, feature lines
// and styles.
#pragma once

#include "collection_items.h"
#include "variant_arguments.h"

#include "civil/object_view.h"

#include "acad/dbdatabase.h"
#include "acad/rx_era.h"

#include <functional>
#include <string>
#include <vector>

namespace vantor::civil::detail {

// Grows whenever an object of a watched database is erased or unerased (undo included),
// so lists of live objects kept by a view are known to be current while it stays.
Adesk::UInt64 erasedStateChanges(const AcDbDatabase* db);
// Grows whenever an object of a watched database is appended, changed or erased: while it
// stays, nothing a view derived from the drawing can have changed.
Adesk::UInt64 objectChanges(const AcDbDatabase* db);

inline HRESULT countOut(size_t n, long* count) { return valueOut(static_cast<long>(n), count); }

// An entity view whose read and write open the object as its own class T.
template <class Interface, class T>
class EntityViewOf : public AcadEntityView<Interface> {
public:
    using AcadEntityView<Interface>::AcadEntityView;

protected:
    template <class F>
    HRESULT read(F&& f) const { return AcadEntityView<Interface>::template read<T>(f); }
    template <class F>
    HRESULT write(F&& f) { return AcadEntityView<Interface>::template write<T>(f); }
};

// Any refusal of the database layer as E_INVALIDARG.
inline HRESULT hresultOf(Acad::ErrorStatus es) { return es == Acad::eOk ? S_OK : E_INVALIDARG; }

// Refusals of the database layer as automation results: bad input
// E_INVALIDARG, anything else E_FAIL.
inline HRESULT resultOf(Acad::ErrorStatus es)
{
    switch (es) {
    case Acad::eOk: return S_OK;
    case Acad::eInvalidInput:
    case Acad::eDuplicateKey:
    case Acad::eKeyNotFound: return E_INVALIDARG;
    default: return E_FAIL;
    }
}

// Owners of collections (alignments, sites) answer E_OBJECT_ERASED once gone.
inline HRESULT ownerAlive(AcDbObjectId owner)
{
    OpenedObject<AcDbObject> object(owner, AcDb::kForRead);
    return object ? S_OK : hresultOfOpen(object.status());
}

// A collection's items kept from one call to the next: listed again only
// once anything in the drawing changed, a class came or went, or the drawing
// was read anew, so that a walk of Count and Item(i) lists them once rather
// than at every call.
class KeptItems {
public:
    template <class List>
    const std::vector<AcDbObjectId>& of(AcDbDatabase* db, List&& list)
    {
        watchDatabase(db);
        const Stamp now{db, objectChanges(db), vantor::rx::classesEra(), db ? db->modelSpaceId() : AcDbObjectId()};
        if (!kept_ || !(now == stamp_)) {
            ids_ = list();
            stamp_ = now;
            kept_ = true;
        }
        return ids_;
    }

private:
    struct Stamp {
        const AcDbDatabase* db = nullptr;
        Adesk::UInt64 changes = 0;
        unsigned era = 0;
        AcDbObjectId space;
        bool operator==(const Stamp& other) const
        {
            return db == other.db && changes == other.changes && era == other.era && space == other.space;
        }
    };
    std::vector<AcDbObjectId> ids_;
    Stamp stamp_;
    bool kept_ = false;
};

// An owner's items as a collection keeps them (see KeptItems).
using OwnedList = std::function<const std::vector<AcDbObjectId>&(AcDbObjectId owner)>;

// Count and Item of a collection of an owner's objects of class T:
// items(owner) lists them, make(id) gives the view of one.
template <class Items>
HRESULT ownedCount(AcDbObjectId owner, Items&& items, long* count)
{
    const HRESULT hr = ownerAlive(owner);
    return FAILED(hr) ? hr : countOut(items(owner).size(), count);
}

template <class T, class Interface, class Items, class Make>
HRESULT ownedItem(AcDbObjectId owner, Items&& items, const VARIANT& index, Make&& make, Interface** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (const HRESULT hr = ownerAlive(owner); FAILED(hr))
        return hr;
    AcDbObjectId found;
    const HRESULT hr = findItem(items(owner), index, nameAsIs<T>, found);
    return FAILED(hr) ? hr : handOut(make(found), item);
}

} // namespace vantor::civil::detail
