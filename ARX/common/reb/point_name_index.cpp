#include "reb/point_name_index.h"

namespace reb {

namespace {

std::uint32_t Hash(std::wstring_view text)
{
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (wchar_t c : text) {
        h ^= static_cast<std::uint32_t>(c);
        h *= 16777619u;
    }
    // The table is indexed by the low bits, which FNV leaves alike for
    // numbers counted up (1, 2, 3 ...): mixed, so that they do not cluster.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

PointNameIndex::PointNameIndex(const PointArray& points) : points_(points)
{
    const std::size_t n = static_cast<std::size_t>(points.GetSize());
    std::size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::wstring_view name = Name(static_cast<int>(i));
        const std::uint32_t hash = Hash(name);
        std::size_t k = hash & mask_;
        while (slots_[k].position >= 0 &&
               !(slots_[k].hash == hash && Name(slots_[k].position) == name))
            k = (k + 1) & mask_;
        if (slots_[k].position < 0)
            slots_[k] = Slot{hash, static_cast<int>(i)};
    }
}

int PointNameIndex::Find(std::wstring_view name) const
{
    const std::uint32_t hash = Hash(name);
    for (std::size_t k = hash & mask_;; k = (k + 1) & mask_) {
        const Slot& slot = slots_[k];
        if (slot.position < 0)
            return -1;
        if (slot.hash == hash && Name(slot.position) == name)
            return slot.position;
    }
}

std::wstring_view PointNameIndex::Name(int position) const
{
    const CString& name = points_[position]->name;
    return std::wstring_view(name.GetString(), static_cast<std::size_t>(name.GetLength()));
}

}  // namespace reb
