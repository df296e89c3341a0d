/*
 * Fills, moves and frees arrays that stay in step, one entry of xyz_ and ends_ per point, with a
 * name lookup built from them on demand and dropped on every change.
 */
#include "reb/compact_points.h"

#include "reb/point_name_index.h"

namespace reb {

CompactPoints::CompactPoints() = default;
// Defined here, where PointNameIndex is complete, as unique_ptr needs to delete it.
CompactPoints::~CompactPoints() = default;

CompactPoints::CompactPoints(CompactPoints&& other) noexcept
{
    *this = std::move(other);
}

CompactPoints& CompactPoints::operator=(CompactPoints&& other) noexcept
{
    // Without this, a self-move would end in clear() and lose the points.
    if (this == &other)
        return *this;
    xyz_ = std::move(other.xyz_);
    text_ = std::move(other.text_);
    ends_ = std::move(other.ends_);
    names_ = std::move(other.names_);
    // The index looks names up through the list that holds them.
    if (names_)
        names_->compact_ = this;
    other.clear();
    return *this;
}

std::array<double, 3>& CompactPoints::Add(std::wstring_view name)
{
    // The index covers only the points it was built from; references from Names() end here.
    names_.reset();
    text_.insert(text_.end(), name.begin(), name.end());
    // Names "12" and "7" give ends 2 and 3, so the second is text_[2] alone.
    ends_.push_back(text_.size());
    return xyz_.emplace_back(std::array<double, 3>{0.0, 0.0, 0.0});
}

void CompactPoints::reserve(std::size_t points)
{
    // Point numbers take up to 7 columns in the files.
    constexpr std::size_t kNameCharacters = 8;
    xyz_.reserve(points);
    ends_.reserve(points);
    text_.reserve(points * kNameCharacters);
}

const PointNameIndex& CompactPoints::Names() const
{
    if (!names_)
        names_ = std::make_unique<PointNameIndex>(*this);
    return *names_;
}

void CompactPoints::clear()
{
    names_.reset();
    // Swapping with a temporary frees the storage; vector::clear would keep the capacity.
    std::vector<std::array<double, 3>>().swap(xyz_);
    std::vector<wchar_t>().swap(text_);
    std::vector<std::size_t>().swap(ends_);
}

}  // namespace reb
