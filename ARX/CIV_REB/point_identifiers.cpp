/*
 * Settles the text each point is written under by filling its name from its number where the mode
 * or a missing name asks for it. NamesConflict has to look at the points before the names are
 * filled in, since it tells named from unnamed points. A negative number means that the point has
 * none.
 */
#include "point_identifiers.h"

#include <cerrno>
#include <cwchar>
#include <limits>
#include <unordered_set>

namespace civreb {

namespace {

// The number a point name begins with; -1 for one too large for a long
// long, or its largest, whose next number would overflow.
long long NameAsNumber(const CString& name)
{
    // wcstoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long number = std::wcstoll(static_cast<const wchar_t*>(name), nullptr, 10);
    return errno == ERANGE || number == std::numeric_limits<long long>::max() ? -1 : number;
}

CString Decimal(long long value)
{
    CString text;
    text.Format(L"%lld", value);
    return text;
}

}  // namespace

bool NamesConflict(const reb::PointArray& points)
{
    std::unordered_set<long long> names;
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        if (!points[i]->name.IsEmpty())
            names.insert(NameAsNumber(points[i]->name));
    // The -1 of an overflowing name matches nothing, as negative numbers are passed over. "12a"
    // clashes with number 12, and a name without leading digits reads as 0.
    for (INT_PTR i = 0; i < points.GetSize(); ++i)
        if (points[i]->name.IsEmpty() && points[i]->number >= 0 &&
            names.count(points[i]->number))
            return true;
    return false;
}

void AssignPointIdentifiers(reb::PointArray& points, int nameMode)
{
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        reb::tpoint& point = *points[i];
        if (nameMode == kUseNumbers || (point.name.IsEmpty() && point.number >= 0))
            point.name = Decimal(point.number);
    }
}

long long FirstFreshNumber(const reb::PointArray& points)
{
    // A point numbered 3 raises next to 4, and one named "12" raises it to 13, the result.
    long long next = 1;
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const long long used = std::max<long long>(points[i]->number, NameAsNumber(points[i]->name));
        if (used >= next)
            next = used + 1;
    }
    return next;
}

bool KeepsName(const reb::tpoint& point, int nameMode)
{
    return nameMode != kUseNumbers && !point.name.IsEmpty();
}

void AssignSurfaceIdentifiers(reb::PointArray& points, int nameMode)
{
    long long next = FirstFreshNumber(points);
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        reb::tpoint& point = *points[i];
        if (KeepsName(point, nameMode))
            continue;
        point.name = Decimal(point.number < 0 ? next++ : point.number);
    }
}

}  // namespace civreb
