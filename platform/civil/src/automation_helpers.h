// Helpers of the automation views of profiles, profile views, feature lines
// and styles.
#pragma once

#include "collection_items.h"
#include "variant_arguments.h"

#include "civil/object_view.h"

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
