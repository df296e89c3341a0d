#pragma once
// Walking the civil automation's collections by index (a 32-bit integer
// variant per item) and reading the names of their items; one home for the
// plug-ins and the civil library so that they walk alike.

#include "win/atlcom.h"
#include "win/oleauto.h"

#include <string>

// A namespace of their own: argument-dependent lookup must not pair these
// with a plug-in's own helpers of the same names.
namespace comwalk {

inline VARIANT IndexVariant(long i)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    return index;
}

// Calls visit(item) for each item in collection order until it returns false;
// items the collection fails to hand out are skipped.
template <class Item, class Collection, class Visit>
void ForEachItem(Collection* collection, Visit visit)
{
    long count = 0;
    if (!collection || FAILED(collection->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        CComPtr<Item> item;
        if (FAILED(collection->Item(IndexVariant(i), &item)) || !item)
            continue;
        if (!visit(static_cast<Item*>(item)))
            return;
    }
}

// Removes the item whose get_Id gives id; false when none does or the
// collection refuses.
template <class Item, class Collection>
bool RemoveItemWithId(Collection* collection, long id)
{
    long count = 0;
    if (!collection || FAILED(collection->get_Count(&count)))
        return false;
    for (long i = 0; i < count; ++i) {
        CComPtr<Item> item;
        long itemId = 0;
        if (SUCCEEDED(collection->Item(IndexVariant(i), &item)) && item && SUCCEEDED(item->get_Id(&itemId)) &&
            itemId == id)
            return SUCCEEDED(collection->Remove(IndexVariant(i)));
    }
    return false;
}

// The text of a BSTR property getter of an object; empty when the call fails.
template <class Object, class Owner>
std::wstring TextOf(Object* object, HRESULT (Owner::*getter)(BSTR*))
{
    BSTR text = nullptr;
    if (!object || FAILED((object->*getter)(&text)))
        return {};
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

// A null name equals nothing.
inline bool SameName(const std::wstring& a, const wchar_t* b)
{
    return b && a == b;
}

// The first item whose name is exactly name: a new reference, or null.
template <class Item, class Collection>
Item* FirstNamed(Collection* collection, const std::wstring& name)
{
    Item* found = nullptr;
    ForEachItem<Item>(collection, [&](Item* item) {
        if (TextOf(item, &Item::get_Name) != name)
            return true;
        found = item;
        found->AddRef();
        return false;
    });
    return found;
}

// As above; a null name finds nothing.
template <class Item, class Collection>
Item* FirstNamed(Collection* collection, const wchar_t* name)
{
    return name ? FirstNamed<Item>(collection, std::wstring(name)) : nullptr;
}

// Site names "" and "*..." stand for the alignments of no site.
inline bool MeansNoSite(const wchar_t* site)
{
    return !site || site[0] == L'\0' || site[0] == L'*';
}

}  // namespace comwalk
