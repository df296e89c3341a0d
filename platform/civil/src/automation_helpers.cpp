/*
 * Converts between automation variants and plain doubles: a point argument coming in, a list of
 * numbers going out.
 */
#include "automation_helpers.h"

#include <algorithm>

namespace vantor::civil::detail {

// Takes a one-dimensional array, directly or behind one by-reference variant, of doubles or of
// variants that convert to double. Elements after the third are ignored. On failure xyz may
// already be partly written, so use it only when the result is true.
bool pointFromVariant(const VARIANT& value, double xyz[3])
{
    const VARIANT* v = &value;
    if (v->vt == (VT_VARIANT | VT_BYREF) && v->pvarVal)
        v = v->pvarVal;
    if (!(v->vt & VT_ARRAY) || !v->parray || SafeArrayGetDim(v->parray) != 1)
        return false;
    LONG lower = 0, upper = -1;
    // Three elements are needed, whatever the lower bound: 0 to 2 and 1 to 3 both pass.
    if (FAILED(SafeArrayGetLBound(v->parray, 1, &lower)) || FAILED(SafeArrayGetUBound(v->parray, 1, &upper)) ||
        upper - lower < 2)
        return false;
    const VARTYPE type = v->vt & VT_TYPEMASK;
    for (LONG i = 0; i < 3; ++i) {
        LONG index = lower + i;
        if (type == VT_R8) {
            if (FAILED(SafeArrayGetElement(v->parray, &index, &xyz[i])))
                return false;
            continue;
        }
        if (type != VT_VARIANT)
            return false;
        VARIANT element, number;
        VariantInit(&element);
        VariantInit(&number);
        if (FAILED(SafeArrayGetElement(v->parray, &index, &element)))
            return false;
        const HRESULT hr = VariantChangeType(&number, &element, 0, VT_R8);
        // Cleared before the result is tested, so a failed conversion does not leak the element.
        VariantClear(&element);
        if (FAILED(hr))
            return false;
        xyz[i] = number.dblVal;
    }
    return true;
}

HRESULT doublesOut(const std::vector<double>& values, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    VariantInit(out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(values.size()));
    if (!array)
        return E_OUTOFMEMORY;
    // An empty list still gives an array, one of length zero, so clients can loop over it.
    if (!values.empty()) {
        void* data = nullptr;
        SafeArrayAccessData(array, &data);
        std::copy(values.begin(), values.end(), static_cast<double*>(data));
        SafeArrayUnaccessData(array);
    }
    out->vt = VT_ARRAY | VT_R8;
    out->parray = array;
    return S_OK;
}

} // namespace vantor::civil::detail

