// The base of every automation object of the civil layer, and helpers for
// out parameters.
#pragma once

#include "win/com_object.h"

#include <string>

namespace vantor::civil {

// Automation objects alive now (tests check that references balance).
long& liveObjectCount();

// Every automation object of the civil layer, counted while alive.
template <class Interface, class... Bases>
class ComObject : public win::ComObject<Interface, Bases...> {
public:
    ComObject() { ++liveObjectCount(); }
    ~ComObject() override { --liveObjectCount(); }
};

// Hands a new object (one reference) to an out pointer; a null object is a
// failure of its maker (E_OUTOFMEMORY).
template <class Interface, class Object>
HRESULT handOut(Object* object, Interface** out)
{
    if (!out) {
        if (object)
            object->Release();
        return E_POINTER;
    }
    *out = object;
    return object ? S_OK : E_OUTOFMEMORY;
}

// Texts and numbers to out parameters (E_POINTER for a null one).
HRESULT textOut(const std::wstring& text, BSTR* out);
std::wstring textOf(BSTR text);
template <class T>
HRESULT valueOut(T value, T* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

} // namespace vantor::civil
