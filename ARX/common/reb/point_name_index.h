#pragma once
// Positions of the points of a list by name, the first point of a name
// winning: an open-addressing table of hashes and positions, with no text
// of its own, so that millions of points cost a few bytes each.

#include <cstdint>
#include <string_view>
#include <vector>

#include "reb/records.h"

namespace reb {

class PointNameIndex {
public:
    // The points must outlive the index and keep their names.
    explicit PointNameIndex(const PointArray& points);

    // The position of the first point of that name, or -1.
    int Find(std::wstring_view name) const;

private:
    struct Slot {
        std::uint32_t hash = 0;
        int position = -1;
    };

    std::wstring_view Name(int position) const;

    const PointArray& points_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace reb
