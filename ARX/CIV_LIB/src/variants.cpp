/*
 * Packs a point into a zero-based array of three doubles that belongs to the variant, so
 * VariantClear frees it.
 */
#include "variants.h"

namespace civlib {

VARIANT pointVariant(double x, double y, double z)
{
    VARIANT v;
    VariantInit(&v);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 3);
    double xyz[3] = {x, y, z};
    for (LONG i = 0; i < 3; ++i)
        SafeArrayPutElement(array, &i, &xyz[i]);
    v.vt = VT_ARRAY | VT_R8;
    v.parray = array;
    return v;
}

}  // namespace civlib
