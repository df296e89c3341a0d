#pragma once
// Lookups on an alignment's list of horizontal elements by distance from its start.

#include <vector>

#include "civ_records.h"
#include "win/mfc.h"

using TaxelArray = CTypedPtrArray<CPtrArray, taxel*>;

// Index of the element that contains distance d (a joint belongs to the
// earlier element), or -1 before the start, beyond the end or for no elements.
int FindElementAtDistance(const TaxelArray* elements, double d);

// Distance from the alignment's start to the start of element n: 0 for n <= 0,
// the total length for n beyond the last element.
double ElementStartDistance(const TaxelArray* elements, int n);

// FindElementAtDistance for many lookups on one list: the elements' end
// distances taken once, each lookup a halving of them.
class ElementEnds {
public:
    explicit ElementEnds(const TaxelArray* elements);
    int Find(double d) const;

private:
    std::vector<double> ends_;
};
