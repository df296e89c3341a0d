#pragma once
// Positions of the points of a list by name, the first point of a name
// winning: an open-addressing table of hashes and positions, with no text
// of its own, so that millions of points cost a few bytes each.

#include <cstdint>
#include <string_view>
#include <vector>

#include "reb/records.h"

namespace reb {

class CompactPoints;

class PointNameIndex {
public:
    // The points must outlive the index and keep their names.
    explicit PointNameIndex(const PointArray& points);
    explicit PointNameIndex(const CompactPoints& points);

    // The position of the first point of that name, or -1.
    int Find(std::wstring_view name) const;

    // The positions of the points whose name an earlier point has, in order.
    const std::vector<int>& Repeats() const { return repeats_; }

private:
    friend class CompactPoints;  // which keeps its index when it is moved

    struct Slot {
        std::uint32_t hash = 0;
        int position = -1;
    };

    void Build(std::size_t count);
    std::wstring_view Name(int position) const;
    bool Repeated(int position) const;

    const PointArray* records_ = nullptr;
    const CompactPoints* compact_ = nullptr;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int count_ = 0;
    std::vector<int> repeats_;
    // Position minus number at the last name found that is a number.
    mutable long long shift_ = -1;
};

}  // namespace reb
