#pragma once
// The points of a REB surface as the surface import keeps them: coordinates
// in one array, names one after another in another. A point record with its
// two strings costs about three times as much, and for millions of points
// the records were most of what the import held.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace reb {

class PointNameIndex;

class CompactPoints {
public:
    CompactPoints();
    ~CompactPoints();
    CompactPoints(CompactPoints&& other) noexcept;
    CompactPoints& operator=(CompactPoints&& other) noexcept;
    CompactPoints(const CompactPoints&) = delete;
    CompactPoints& operator=(const CompactPoints&) = delete;

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    // The point's name as read (its number in the file).
    std::wstring_view Name(std::size_t p) const
    {
        const std::size_t first = p == 0 ? 0 : ends_[p - 1];
        return std::wstring_view(text_.data() + first, ends_[p] - first);
    }
    // Easting, northing, elevation.
    const std::array<double, 3>& Coordinates(std::size_t p) const { return xyz_[p]; }

    // A new point of that name at 0, 0, 0; its coordinates are filled
    // through the reference, good until the next Add.
    std::array<double, 3>& Add(std::wstring_view name);

    // Positions by name, made on first use and kept until the next Add:
    // the triangles, the breaklines and the check for repeated numbers all
    // look points up, and the table costs as much time to make as a read.
    const PointNameIndex& Names() const;

    // Room for about that many points.
    void reserve(std::size_t points);

    // Empties the list and gives its memory back.
    void clear();

private:
    std::vector<std::array<double, 3>> xyz_;
    std::vector<wchar_t> text_;
    std::vector<std::size_t> ends_;  // of each name in text_
    mutable std::unique_ptr<PointNameIndex> names_;
};

}  // namespace reb
