#include "alignment_elements.h"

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
