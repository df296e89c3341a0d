/*
 * Turns an alignment's elements into widening records with one value per lane. A walk visits the
 * elements in order with a running station and yields records whose first value per side is used;
 * a side without lanes is then merged onto the other, each side's value is placed on its first
 * widened lane, and duplicates are dropped. Merging must come before spreading, since it reads
 * value 0 of both sides. The records are heap objects, to be deleted here unless they are handed
 * over in the caller's array.
 */
#include "lane_widening.h"

#include <cmath>
#include <vector>

#include "current_standard.h"
#include "widening_walk.h"

namespace {

struct SideLanes {
    int count = 0;          // lanes of the side
    int widenedCount = 0;   // lanes with a flag other than 0
    double widenedWidth = 0.0;
    int firstWidened = -1;  // the lane that carries the side's widening
};

SideLanes ReadSide(const CStringArray* lanes)
{
    SideLanes side;
    if (lanes == nullptr)
        return side;
    side.count = static_cast<int>(lanes[kLaneNumber].GetSize());
    const int flags = static_cast<int>(lanes[kLaneFlag].GetSize());
    const int widths = static_cast<int>(lanes[kLaneWidth].GetSize());
    // A lane without a flag entry counts as not widened, and one without a width entry adds no
    // width. Flags 1, 0, 1 with widths 3.5, 3.0, 2.5 give widenedCount 2, widenedWidth 6.0 and
    // firstWidened 0.
    for (int k = 0; k < side.count && k < flags; ++k) {
        if (_wtoi(lanes[kLaneFlag].GetAt(k)) == 0)
            continue;
        if (k < widths)
            side.widenedWidth += _wtof(lanes[kLaneWidth].GetAt(k));
        ++side.widenedCount;
        if (side.firstWidened < 0)
            side.firstWidened = k;
    }
    return side;
}

// The value of a side that has no lanes, merged onto the other side. Two
// widths add up; otherwise the inner side of the record's curve decides: an
// open inner side stays open, else the inner value carries the widening.
double MergedValue(double removed, double kept, double left, double right, InnerSide inner)
{
    if (!IsNoBreakpoint(removed) && !IsNoBreakpoint(kept))
        return kept + removed;
    // With no curve side to decide, the value that is set wins; two open values stay open.
    if (inner == InnerSide::None)
        return IsNoBreakpoint(kept) ? removed : kept;
    const double innerValue = inner == InnerSide::Left ? left : right;
    const double outerValue = inner == InnerSide::Left ? right : left;
    // With the inner side left, left 0.4 and right open give 0.4, but left open and right 0.4 give
    // an open value: the 0.4 is dropped.
    if (IsNoBreakpoint(innerValue))
        return kNoBreakpoint;
    return innerValue + (IsNoBreakpoint(outerValue) ? 0.0 : outerValue);
}

void MergeOntoOneSide(std::vector<WalkRecord>& records, bool keepRight)
{
    for (WalkRecord& r : records) {
        AcArray<double>& kept = keepRight ? r.record->rightValues : r.record->leftValues;
        AcArray<double>& removed = keepRight ? r.record->leftValues : r.record->rightValues;
        // Both values are copied first because kept refers to one of these two arrays and is
        // overwritten below.
        const double left = r.record->leftValues[0];
        const double right = r.record->rightValues[0];
        kept[0] = MergedValue(removed[0], kept[0], left, right, r.inner);
        removed.removeAll();
    }
}

// One value per lane: the side's value on its first widened lane, fillers elsewhere.
void SpreadOverLanes(std::vector<WalkRecord>& records, const SideLanes& side, bool right)
{
    const size_t last = records.size() - 1;
    for (size_t j = 0; j < records.size(); ++j) {
        AcArray<double>& values = right ? records[j].record->rightValues : records[j].record->leftValues;
        const double value = values[0];
        // The first and last records get 0.0 on the other lanes, so those lanes have a set value
        // at both ends. In between, three lanes with firstWidened 1 and value 0.6 become open,
        // 0.6, open. With firstWidened -1 each lane gets the filler and the side's value is lost.
        const double filler = j == 0 || j == last ? 0.0 : kNoBreakpoint;
        values.removeAll();
        for (int k = 0; k < side.count; ++k)
            values.append(k == side.firstWidened ? value : filler);
    }
}

bool SameValues(const AcArray<double>& a, const AcArray<double>& b)
{
    for (int k = 0; k < a.length(); ++k) {
        const bool equal = std::fabs(a[k] - b[k]) < 0.0001;
        // One-way on purpose of the caller's question: an open value in a is covered by a zero in
        // b, but a zero in a is not covered by an open value in b.
        const bool openAgainstZero = std::fabs(b[k]) < 0.0001 && IsNoBreakpoint(a[k]);
        if (!equal && !openAgainstZero)
            return false;
    }
    return true;
}

// a adds nothing to its neighbour b at the same station.
bool Redundant(const traz& a, const traz& b)
{
    // The lengths are compared before the values because SameValues indexes b up to the length of
    // a.
    return std::fabs(a.station - b.station) < 1e-6 &&
           a.leftValues.length() == b.leftValues.length() &&
           a.rightValues.length() == b.rightValues.length() &&
           SameValues(a.leftValues, b.leftValues) && SameValues(a.rightValues, b.rightValues);
}

void RemoveDuplicates(std::vector<WalkRecord>& records)
{
    // After an erase j stays put, since the next record has moved into its place and must be
    // tested against its new neighbours. Three identical records thus shrink to the last one.
    size_t j = 0;
    while (j < records.size()) {
        const traz& a = *records[j].record;
        const bool redundant = (j + 1 < records.size() && Redundant(a, *records[j + 1].record)) ||
                               (j > 0 && Redundant(a, *records[j - 1].record));
        if (redundant) {
            delete records[j].record;
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            ++j;
        }
    }
}

void DeleteAll(std::vector<WalkRecord>& records)
{
    for (WalkRecord& r : records)
        delete r.record;
    records.clear();
}

}  // namespace

int ComputeLaneWidening(const TaxelArray* elements, int /*mode*/, int vehicleCode,
                        double transitionLength, const CStringArray* leftLanes,
                        const CStringArray* rightLanes, double startStation, double direction,
                        double designSpeed, TrazArray* widenings)
{
    RuWideningTable ruTable;
    if (g_currentStandard == L"RU")
        LoadRuWideningTable(ruTable);

    // The old records are freed even when there are no elements, so the caller then gets an empty
    // array.
    for (int k = 0; k < static_cast<int>(widenings->GetSize()); ++k)
        delete widenings->GetAt(k);
    widenings->RemoveAll();

    const SideLanes left = ReadSide(leftLanes);
    const SideLanes right = ReadSide(rightLanes);

    StandardGroup group = StandardGroup::Other;
    if (g_currentStandard == L"DEU")
        group = StandardGroup::German;
    else if (g_currentStandard == L"CH")
        group = StandardGroup::Swiss;
    // The Swiss group overrides even a length the caller gave. The others compute one only for a
    // negative length: speed 80 and widened widths of 3.5 on each side give 0.1 * 80 * 7.0 = 56.0.
    if (group == StandardGroup::Swiss)
        transitionLength = -1.0;
    else if (transitionLength < 0.0)
        transitionLength = 0.1 * designSpeed * (left.widenedWidth + right.widenedWidth);

    const int count = elements != nullptr ? static_cast<int>(elements->GetSize()) : 0;
    if (count == 0)
        return 0;

    // The context holds a pointer to the local ruTable, which must outlive the walk's use of it.
    const WideningContext context{vehicleCode,      left.widenedWidth, right.widenedWidth,
                                  left.widenedCount, right.widenedCount, &ruTable,
                                  transitionLength, group,              direction};
    WideningWalk walk(*elements, context);
    double s = startStation;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            walk.FirstElement(s);
        else
            walk.Junction(i, s);
        // Moves s to the end of element i, where the next junction or the end lies. From 100 with
        // direction -1 and lengths 30 and 20, the stations are 100, 70 and 50.
        s += direction * elements->GetAt(i)->length;
    }
    walk.End(s);
    std::vector<WalkRecord> records = walk.TakeRecords();

    // No lane can carry a value, so the records are freed here; the element count is still
    // returned.
    if (left.count == 0 && right.count == 0) {
        DeleteAll(records);
        return count;
    }
    if (left.count == 0)
        MergeOntoOneSide(records, true);
    else if (right.count == 0)
        MergeOntoOneSide(records, false);
    if (left.count > 0)
        SpreadOverLanes(records, left, false);
    if (right.count > 0)
        SpreadOverLanes(records, right, true);
    RemoveDuplicates(records);

    // Ownership passes to the caller's array; the vector must not delete these records.
    for (WalkRecord& r : records)
        widenings->Add(r.record);
    return count;
}
