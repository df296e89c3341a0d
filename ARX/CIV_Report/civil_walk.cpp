/*
 * Turns results of the civil automation into plain values for the collectors: a numeric array
 * inside a VARIANT becomes a vector of doubles, and a pair of names becomes a counted alignment
 * pointer. The lookup first settles which collection applies, siteless or that of a named site,
 * and then takes the first match in it.
 */
#include "civil_walk.h"

#include "report_helpers.h"

namespace report {

bool ArrayValues(const VARIANT& value, std::vector<double>& out, LONG* lower, LONG* upper)
{
    out.clear();
    if ((value.vt & VT_ARRAY) == 0)
        return false;
    // By reference, the variant points to the array pointer, so both levels can be null and are
    // checked.
    SAFEARRAY* array = (value.vt & VT_BYREF) != 0 ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    const VARTYPE element = value.vt & VT_TYPEMASK;
    if (array == nullptr || SafeArrayGetDim(array) != 1 || (element != VT_R8 && element != VT_I4))
        return false;
    // These starting bounds make the loop run zero times if the bounds cannot be read.
    LONG lo = 0;
    LONG hi = -1;
    SafeArrayGetLBound(array, 1, &lo);
    SafeArrayGetUBound(array, 1, &hi);
    // Both bounds are inclusive: 0 and 2 give three values. Each element is read into a variable
    // of its own type, because SafeArrayGetElement writes the element's full size.
    for (LONG i = lo; i <= hi; ++i) {
        LONG index = i;
        if (element == VT_R8) {
            double v = 0.0;
            SafeArrayGetElement(array, &index, &v);
            out.push_back(v);
        } else {
            LONG v = 0;
            SafeArrayGetElement(array, &index, &v);
            out.push_back(static_cast<double>(v));
        }
    }
    if (lower != nullptr)
        *lower = lo;
    if (upper != nullptr)
        *upper = hi;
    return true;
}

namespace {

// Not the common FirstNamed: names compare as CString text, up to the first
// null character.
IAeccAlignment* FirstNamed(IAeccAlignments* alignments, const wchar_t* name)
{
    IAeccAlignment* found = nullptr;
    ForEachItem<IAeccAlignment>(alignments, [&](IAeccAlignment* a) {
        if (TextOf(a, &IAeccAlignment::get_Name) != name)
            return true;
        // The extra reference keeps the alignment alive after the walk; it passes to the caller,
        // who must release it.
        found = a;
        found->AddRef();
        return false;
    });
    return found;
}

}  // namespace

bool FindAlignment(IAeccDocument* document, IAeccDatabase* database, const wchar_t* site,
                   const wchar_t* alignment, IAeccAlignment** out)
{
    *out = nullptr;
    if (alignment == nullptr)
        return false;
    if (IsSitelessName(site)) {
        CComPtr<IAeccAlignments> siteless;
        if (document != nullptr && SUCCEEDED(document->get_AlignmentsSiteless(&siteless)))
            *out = FirstNamed(siteless, alignment);
        return *out != nullptr;
    }
    CComPtr<IAeccSites> sites;
    if (database == nullptr || FAILED(database->get_Sites(&sites)))
        return false;
    CComPtr<IAeccSite> named;
    ForEachItem<IAeccSite>(sites.p, [&](IAeccSite* s) {
        if (TextOf(s, &IAeccSite::get_Name) != site)
            return true;
        // The first site of the name decides: if the alignment is not in it, later sites of the
        // same name are not tried.
        named = s;
        return false;
    });
    CComPtr<IAeccAlignments> alignments;
    if (named && SUCCEEDED(named->get_Alignments(&alignments)))
        *out = FirstNamed(alignments, alignment);
    return *out != nullptr;
}

}  // namespace report
