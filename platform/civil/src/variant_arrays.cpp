/*
 * Moves numbers between C++ vectors and one-dimensional SAFEARRAYs held in VARIANTs. Outgoing
 * vectors share one template that builds a zero-based array; an incoming array is located first,
 * then converted element by element to double.
 */
#include "civil/variant_arrays.h"

namespace vantor::civil {

namespace {

template <class T>
HRESULT arrayOut(VARTYPE vt, const std::vector<T>& values, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    // Frees what out held, so it must come in initialised; if the allocation below fails, it stays
    // empty.
    VariantClear(out);
    SAFEARRAY* array = SafeArrayCreateVector(vt, 0, static_cast<ULONG>(values.size()));
    if (!array)
        return E_OUTOFMEMORY;
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        T value = values[static_cast<size_t>(i)];
        SafeArrayPutElement(array, &i, &value);
    }
    // From here the array belongs to out and is released by clearing it.
    out->vt = VT_ARRAY | vt;
    out->parray = array;
    return S_OK;
}

} // namespace

HRESULT doubleArrayOut(const std::vector<double>& values, VARIANT* out)
{
    return arrayOut<double>(VT_R8, values, out);
}

HRESULT longArrayOut(const std::vector<long>& values, VARIANT* out)
{
    std::vector<LONG> narrow(values.begin(), values.end());
    return arrayOut<LONG>(VT_I4, narrow, out);
}

// The returned array still belongs to value, so callers must not destroy it. Null means no array
// or not exactly one dimension; both bounds are inclusive.
SAFEARRAY* oneDimensionalArray(const VARIANT& value, VARTYPE& element, LONG& lower, LONG& upper)
{
    const VARIANT* v = &value;
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal)
        v = v->pvarVal;
    if (!(v->vt & VT_ARRAY))
        return nullptr;
    SAFEARRAY* array = (v->vt & VT_BYREF) ? (v->pparray ? *v->pparray : nullptr) : v->parray;
    if (!array || SafeArrayGetDim(array) != 1)
        return nullptr;
    lower = 0;
    upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    element = v->vt & VT_TYPEMASK;
    return array;
}

bool doublesOf(const VARIANT& value, std::vector<double>& out)
{
    out.clear();
    VARTYPE element = VT_EMPTY;
    LONG lower = 0, upper = -1;
    SAFEARRAY* array = oneDimensionalArray(value, element, lower, upper);
    if (!array)
        return false;
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT item;
        VariantInit(&item);
        if (element == VT_VARIANT) {
            if (FAILED(SafeArrayGetElement(array, &i, &item)))
                return false;
        } else {
            // For a plain element type SafeArrayGetElement writes only the bare value, so the type
            // is set by hand; llVal starts at the same address as members such as dblVal and lVal.
            item.vt = element;
            if (FAILED(SafeArrayGetElement(array, &i, &item.llVal)))
                return false;
        }
        VARIANT number;
        VariantInit(&number);
        const HRESULT hr = VariantChangeType(&number, &item, 0, VT_R8);
        VariantClear(&item);
        // Elements converted before the failing one remain in out.
        if (FAILED(hr))
            return false;
        out.push_back(number.dblVal);
    }
    return true;
}

} // namespace vantor::civil
