// Helpers of the automation views over database objects.
#pragma once

#include "com_object.h"

#include "acad/dbopen.h"

#include <string>
#include <vector>

namespace vantor::civil::detail {

inline std::wstring textOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

inline HRESULT countOut(size_t n, long* count)
{
    if (!count)
        return E_POINTER;
    *count = static_cast<long>(n);
    return S_OK;
}

inline HRESULT valueOut(double value, double* out)
{
    if (!out)
        return E_POINTER;
    *out = value;
    return S_OK;
}

// Position named by a collection's index VARIANT: an integer, or a name that
// nameAt(i) gives (first match). -1 when out of range or not found.
template <class NameAt>
int itemIndex(const VARIANT& index, size_t count, NameAt&& nameAt)
{
    if (index.vt == VT_BSTR) {
        const std::wstring name = textOf(index.bstrVal);
        for (size_t i = 0; i < count; ++i)
            if (nameAt(i) == name)
                return static_cast<int>(i);
        return -1;
    }
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &index, 0, VT_I4)))
        return -1;
    if (number.lVal < 0 || static_cast<size_t>(number.lVal) >= count)
        return -1;
    return number.lVal;
}

// An object opened for the scope of a call; closing sends the change
// notifications of a write open.
template <class T>
class Opened {
public:
    Opened(AcDbObjectId id, AcDb::OpenMode mode) { status_ = acdbOpenObject(object_, id, mode); }
    ~Opened()
    {
        if (object_)
            object_->close();
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    explicit operator bool() const { return object_ != nullptr; }
    T* operator->() const { return object_; }
    T* get() const { return object_; }
    Acad::ErrorStatus status() const { return status_; }

private:
    T* object_ = nullptr;
    Acad::ErrorStatus status_ = Acad::eOk;
};

inline HRESULT hresultOf(Acad::ErrorStatus es)
{
    switch (es) {
    case Acad::eOk: return S_OK;
    case Acad::eInvalidInput:
    case Acad::eDuplicateKey:
    case Acad::eKeyNotFound: return E_INVALIDARG;
    default: return E_FAIL;
    }
}

// Three doubles from a VARIANT array (any lower bound; at least three numbers).
bool pointFromVariant(const VARIANT& value, double xyz[3]);
// A one-dimensional VT_R8 array VARIANT.
HRESULT doublesOut(const std::vector<double>& values, VARIANT* out);

} // namespace vantor::civil::detail
