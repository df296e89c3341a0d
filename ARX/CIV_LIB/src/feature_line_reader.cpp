/*
 * Reads the points of a feature line into a list and, when asked, a parallel list of bulges. The
 * point array is fetched first and its copy released; the bulges are then looked up point by point
 * through the coordinates just stored, so the entry at index i of both lists belongs together.
 */
#include "civ_lib.h"
#include "variants.h"

using civlib::pointVariant;

extern "C" int kelua_c3d_getflineptsp(IAeccFeatureLine* featureLine, AcGePoint3dArray* points,
                                      AcArray<double>* bulges)
{
    points->removeAll();
    if (bulges)
        bulges->removeAll();
    VARIANT values;
    VariantInit(&values);
    if (FAILED(featureLine->GetPoints(1, &values)))
        return 0;
    SAFEARRAY* array = (values.vt & VT_ARRAY) ? values.parray : nullptr;
    if (!array || SafeArrayGetDim(array) != 1) {
        VariantClear(&values);
        return 0;
    }
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    // Whole triples only; an incomplete last one is ignored.
    for (LONG i = lower; i + 2 <= upper; i += 3) {
        double xyz[3] = {0, 0, 0};
        for (LONG k = 0; k < 3; ++k) {
            LONG at = i + k;
            SafeArrayGetElement(array, &at, &xyz[k]);
        }
        points->append(AcGePoint3d(xyz[0], xyz[1], xyz[2]));
    }
    VariantClear(&values);
    if (bulges) {
        for (int i = 0; i < points->length(); ++i) {
            // The lookup goes by plan position alone, hence the elevation of 0.
            VARIANT at = pointVariant((*points)[i].x, (*points)[i].y, 0.0);
            double bulge = 0.0;
            featureLine->GetBulgeAtPoint(at, &bulge);
            VariantClear(&at);
            bulges->append(bulge);
        }
    }
    return points->length();
}
