#pragma once
// Walking the host's collections by index, each item asked with a 32-bit
// integer variant, and the text properties the library compares.

#include "win/atlcom.h"
#include "win/oleauto.h"

#include <string>

namespace civlib {

template <class Item, class Collection, class Visit>
void forEachItem(Collection* collection, Visit visit)
{
    long count = 0;
    if (!collection || FAILED(collection->get_Count(&count)))
        return;
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        CComPtr<Item> item;
        if (FAILED(collection->Item(index, &item)) || !item)
            continue;
        if (!visit(static_cast<Item*>(item)))
            return;
    }
}

// The text of a BSTR property getter of an object.
template <class Object, class Owner>
std::wstring textOf(Object* object, HRESULT (Owner::*getter)(BSTR*))
{
    BSTR text = nullptr;
    if (!object || FAILED((object->*getter)(&text)))
        return {};
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

inline bool sameName(const std::wstring& a, const wchar_t* b)
{
    return b && a == b;
}

// The first item whose name equals name exactly: a new reference, or null.
template <class Item, class Collection>
Item* firstNamed(Collection* collection, const wchar_t* name)
{
    Item* found = nullptr;
    forEachItem<Item>(collection, [&](Item* item) {
        if (!sameName(textOf(item, &Item::get_Name), name))
            return true;
        found = item;
        found->AddRef();
        return false;
    });
    return found;
}

// Site names "" and "*..." stand for the alignments of no site.
inline bool meansNoSite(const wchar_t* site)
{
    return !site || site[0] == L'\0' || site[0] == L'*';
}

}  // namespace civlib
