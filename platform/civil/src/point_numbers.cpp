/*
 * Finds free point numbers and converts between sets of numbers and text such as "1-4, 9". Parsing
 * cuts the text at commas, checks every item through numberOf, then sorts and merges the ranges.
 * The lookup in contains relies on that order and on the gaps left between ranges. Formatting goes
 * the other way, from a plain list to the same syntax.
 */
#include "civil/point_numbers.h"

#include <algorithm>
#include <cwctype>

namespace vantor::civil {

// Searches upward only, so a free number below the counter is not found. A result of 0 means
// nothing is free up to kLastPointNumber.
long nextFreePointNumber(long counter, const std::function<bool(long)>& inUse)
{
    for (long n = std::max(counter, kFirstPointNumber); n <= kLastPointNumber; ++n)
        if (!inUse(n))
            return n;
    return 0;
}

namespace {

bool isBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::wstring_view trimmed(std::wstring_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Digits only, within the point number range.
std::optional<long> numberOf(std::wstring_view s)
{
    s = trimmed(s);
    // Ten characters at most, leading zeros included, keep the sum below well inside long long
    // until the range check.
    if (s.empty() || s.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (wchar_t c : s) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    if (value < kFirstPointNumber || value > kLastPointNumber)
        return std::nullopt;
    return static_cast<long>(value);
}

} // namespace

std::optional<PointNumberQuery> PointNumberQuery::parse(std::wstring_view text, std::wstring* error)
{
    PointNumberQuery query;
    // Blank text is a valid query that contains nothing, whereas an empty item, as after a
    // trailing comma, is refused.
    if (trimmed(text).empty())
        return query;
    std::vector<PointNumberRange> ranges;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(L',', start);
        const std::wstring_view item =
            text.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start);
        const size_t dash = item.find(L'-');
        std::optional<long> first, last;
        if (dash == std::wstring_view::npos) {
            first = last = numberOf(item);
        } else {
            first = numberOf(item.substr(0, dash));
            last = numberOf(item.substr(dash + 1));
        }
        if (!first || !last || *last < *first) {
            if (error)
                *error = std::wstring(trimmed(item));
            return std::nullopt;
        }
        ranges.push_back({*first, *last});
        if (comma == std::wstring_view::npos)
            break;
        start = comma + 1;
    }
    std::sort(ranges.begin(), ranges.end(),
              [](const PointNumberRange& a, const PointNumberRange& b) { return a.first < b.first; });
    for (const PointNumberRange& r : ranges) {
        // The +1 also joins ranges that merely touch: 5-8, 1-3, 4 sorts to 1-3, 4, 5-8 and ends as
        // 1-8. The max keeps 1-10 whole when 2-3 follows.
        if (!query.ranges_.empty() && r.first <= query.ranges_.back().last + 1)
            query.ranges_.back().last = std::max(query.ranges_.back().last, r.last);
        else
            query.ranges_.push_back(r);
    }
    return query;
}

bool PointNumberQuery::contains(long number) const
{
    // Finds the first range that starts after the number, so only its predecessor can hold it.
    // With 1-4 and 10-12, 7 stops at 10-12 and fails against 4.
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), number,
                               [](long n, const PointNumberRange& r) { return n < r.first; });
    return it != ranges_.begin() && number <= std::prev(it)->last;
}

std::wstring formatPointNumbers(std::vector<long> numbers)
{
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::wstring text;
    auto append = [&text](long n) {
        if (!text.empty() && text.back() != L'-')
            text += L", ";
        text += std::to_wstring(n);
    };
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        // Only runs of three or more get a dash: 7, 1, 2, 3, 9, 10 becomes "1-3, 7, 9, 10".
        if (j - i >= 2) {
            append(numbers[i]);
            text += L'-';
            append(numbers[j]);
        } else {
            for (size_t k = i; k <= j; ++k)
                append(numbers[k]);
        }
        i = j + 1;
    }
    return text;
}

} // namespace vantor::civil
