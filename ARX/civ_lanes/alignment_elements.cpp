/*
 * Finds which horizontal element of an alignment holds a given distance by summing element
 * lengths. One form walks the list at each lookup, the other sums once and searches the stored
 * sums. Both have to give the same index for the same list, at joints as well as at the outer
 * ends.
 */
#include "alignment_elements.h"

#include <algorithm>

namespace {
constexpr double kEndTolerance = 0.000001;
}

int FindElementAtDistance(const TaxelArray* elements, double d)
{
    if (d < -kEndTolerance || elements == nullptr)
        return -1;
    const int count = static_cast<int>(elements->GetSize());
    double start = 0.0;
    for (int i = 0; i < count; ++i) {
        const double length = elements->GetAt(i)->length;
        // Only the outer ends of the alignment get the tolerance.
        const double low = i == 0 ? start - kEndTolerance : start;
        const double high = i == count - 1 ? start + length + kEndTolerance : start + length;
        // Both bounds are inclusive and the first hit wins: with lengths 10 and 20, d = 10 gives
        // element 0 and d = 30.0000005 still gives element 1.
        if (d >= low && d <= high)
            return i;
        start += length;
    }
    return -1;
}

double ElementStartDistance(const TaxelArray* elements, int n)
{
    double distance = 0.0;
    if (elements == nullptr)
        return distance;
    const int count = static_cast<int>(elements->GetSize());
    for (int i = 0; i < n && i < count; ++i)
        distance += elements->GetAt(i)->length;
    return distance;
}

ElementEnds::ElementEnds(const TaxelArray* elements)
{
    double end = 0.0;
    for (int i = 0; elements != nullptr && i < static_cast<int>(elements->GetSize()); ++i) {
        end += elements->GetAt(i)->length;
        // The sums must not fall, so no length may be negative, or the binary search in Find
        // breaks. They are a snapshot: later changes to the list are not seen.
        ends_.push_back(end);
    }
}

int ElementEnds::Find(double d) const
{
    if (d < -kEndTolerance || ends_.empty())
        return -1;
    // The first element ending at or beyond d: a joint belongs to the earlier one.
    const auto at = std::lower_bound(ends_.begin(), ends_.end(), d);
    if (at != ends_.end())
        return static_cast<int>(at - ends_.begin());
    return d <= ends_.back() + kEndTolerance ? static_cast<int>(ends_.size()) - 1 : -1;
}
