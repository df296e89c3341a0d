#pragma once
// Walking the civil collections by position and reading their names.

#include <string>

#include "win/atlcom.h"
#include "win/oleauto.h"

namespace civreb {

inline VARIANT IndexVariant(long i)
{
    VARIANT index;
    VariantInit(&index);
    index.vt = VT_I4;
    index.lVal = i;
    return index;
}

// Calls visit(item) for each item in collection order until it returns false.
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

// Site names "" and "*..." stand for the alignments of no site.
inline bool MeansNoSite(const wchar_t* site) { return !site || !*site || site[0] == L'*'; }

}  // namespace civreb
