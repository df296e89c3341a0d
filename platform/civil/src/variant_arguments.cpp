/*
 * Turns VARIANT arguments into a two-coordinate point or a range-checked index. Both functions
 * convert into local VARIANTs first and write the output argument only on success, so after false
 * the caller's value is unchanged.
 */
#include "variant_arguments.h"

#include <cmath>

namespace vantor::civil::detail {

bool pointOf(const VARIANT& value, Point2& point)
{
    VARIANT plain;
    VariantInit(&plain);
    // Follows a by-reference argument and copies its array, so plain owns that copy and has to
    // reach the VariantClear at the end.
    if (FAILED(VariantCopyInd(&plain, &value)))
        return false;
    bool ok = false;
    if ((plain.vt & VT_ARRAY) && plain.parray && SafeArrayGetDim(plain.parray) == 1) {
        LONG lower = 0, upper = -1;
        SafeArrayGetLBound(plain.parray, 1, &lower);
        SafeArrayGetUBound(plain.parray, 1, &upper);
        const VARTYPE element = static_cast<VARTYPE>(plain.vt & ~VT_ARRAY);
        const LONG count = upper - lower + 1;
        double xy[2] = {0, 0};
        if (count == 2 || count == 3) {
            ok = true;
            for (LONG i = 0; i < 2 && ok; ++i) {
                // Positions count from the array's own lower bound: bounds 1 to 3 give count 3 and
                // read elements 1 and 2; a third element is accepted but not read.
                LONG at = lower + i;
                if (element == VT_R8) {
                    ok = SUCCEEDED(SafeArrayGetElement(plain.parray, &at, &xy[i]));
                } else if (element == VT_VARIANT) {
                    VARIANT item, number;
                    VariantInit(&item);
                    VariantInit(&number);
                    ok = SUCCEEDED(SafeArrayGetElement(plain.parray, &at, &item)) &&
                         SUCCEEDED(VariantChangeType(&number, &item, 0, VT_R8));
                    if (ok)
                        xy[i] = number.dblVal;
                    VariantClear(&item);
                } else {
                    ok = false;
                }
            }
        }
        ok = ok && std::isfinite(xy[0]) && std::isfinite(xy[1]);
        if (ok)
            point = {xy[0], xy[1]};
    }
    VariantClear(&plain);
    return ok;
}

bool indexOf(const VARIANT& value, long count, long& index)
{
    VARIANT number;
    VariantInit(&number);
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I4)))
        return false;
    // With count 3, 0 to 2 pass; count 0 rejects every index.
    if (number.lVal < 0 || number.lVal >= count)
        return false;
    index = number.lVal;
    return true;
}

} // namespace vantor::civil::detail
