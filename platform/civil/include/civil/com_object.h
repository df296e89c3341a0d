// Reference counting, QueryInterface and IDispatch defaults shared by every
// automation object of the civil layer.
#pragma once

#include "win/oleauto.h"
#include "win/unknwn.h"

#include <string>

namespace vantor::civil {

// Automation objects alive now (tests check that references balance).
long& liveObjectCount();

// Interface is the most derived interface the object implements; Bases are
// the interfaces it derives from that QueryInterface also answers (IUnknown
// and IDispatch are always answered).
template <class Interface, class... Bases>
class ComObject : public Interface {
public:
    ComObject() { ++liveObjectCount(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    virtual ~ComObject() { --liveObjectCount(); }

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(Interface) ||
            ((iid == __uuidof(Bases)) || ...)) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // Late binding is not offered: callers use the interfaces.
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ULONG references_ = 1; // the creator's reference, handed to the caller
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
