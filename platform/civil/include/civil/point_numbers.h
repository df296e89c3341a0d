// COGO point numbers: the next free number for a new point, and the
// included-numbers text of a point group ("1, 2, 5-9").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::civil {

// Point numbers run from 1 to the largest 32-bit signed value, so that every
// number fits the 32-bit arrays callers read.
inline constexpr long kFirstPointNumber = 1;
inline constexpr long kLastPointNumber = 2147483647;

// The number a new point gets: the drawing's next-number counter, moved past
// numbers already in use (numbers freed below the counter are not reused).
// Returns 0 when no number is left.
long nextFreePointNumber(long counter, const std::function<bool(long)>& inUse);

struct PointNumberRange {
    long first = 0;
    long last = 0; // inclusive
    bool operator==(const PointNumberRange&) const = default;
};

// The numbers an included-numbers text names: items separated by commas, each
// a number or a range "first-last", blanks around items and dashes allowed.
// The empty text names no number.
class PointNumberQuery {
public:
    // Nullopt for bad text; `error` then names the item at fault.
    static std::optional<PointNumberQuery> parse(std::wstring_view text, std::wstring* error = nullptr);

    bool contains(long number) const;
    bool empty() const { return ranges_.empty(); }
    // Sorted, overlapping and adjacent ranges merged.
    const std::vector<PointNumberRange>& ranges() const { return ranges_; }

private:
    std::vector<PointNumberRange> ranges_;
};

// The text of a set of numbers in ascending order, duplicates once, runs of
// three or more as ranges: {9, 1, 2, 5, 6, 7, 2} -> "1, 2, 5-7, 9".
std::wstring formatPointNumbers(std::vector<long> numbers);

} // namespace vantor::civil
