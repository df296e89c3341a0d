#include "reb/point_name_index.h"

#include <algorithm>

#include "reb/compact_points.h"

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

// A name of decimal digits only, as point numbers are written, and its value.
bool IsNumber(std::wstring_view name, long long& value)
{
    if (name.empty() || name.size() > 15)
        return false;
    value = 0;
    for (wchar_t c : name) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    return true;
}

}  // namespace

PointNameIndex::PointNameIndex(const PointArray& points) : records_(&points)
{
    Build(static_cast<std::size_t>(points.GetSize()));
}

PointNameIndex::PointNameIndex(const CompactPoints& points) : compact_(&points)
{
    Build(points.size());
}

void PointNameIndex::Build(std::size_t n)
{
    std::size_t capacity = 16;
    while (capacity < 2 * n)
        capacity *= 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    count_ = static_cast<int>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::wstring_view name = Name(static_cast<int>(i));
        const std::uint32_t hash = Hash(name);
        std::size_t k = hash & mask_;
        while (slots_[k].position >= 0 &&
               !(slots_[k].hash == hash && Name(slots_[k].position) == name))
            k = (k + 1) & mask_;
        if (slots_[k].position < 0)
            slots_[k] = Slot{hash, static_cast<int>(i)};
        else
            repeats_.push_back(static_cast<int>(i));
    }
}

bool PointNameIndex::Repeated(int position) const
{
    return !repeats_.empty() && std::binary_search(repeats_.begin(), repeats_.end(), position);
}

int PointNameIndex::Find(std::wstring_view name) const
{
    // Files mostly refer to points numbered in the order they are listed:
    // the number shifted as at the last find is tried first, which spares
    // the lookups the table's scattered memory. A point found so is the
    // first of its name unless an earlier point has that name too.
    long long number = 0;
    const bool isNumber = IsNumber(name, number);
    if (isNumber) {
        const long long guess = number + shift_;
        if (guess >= 0 && guess < count_ && Name(static_cast<int>(guess)) == name &&
            !Repeated(static_cast<int>(guess)))
            return static_cast<int>(guess);
    }
    const std::uint32_t hash = Hash(name);
    for (std::size_t k = hash & mask_;; k = (k + 1) & mask_) {
        const Slot& slot = slots_[k];
        if (slot.position < 0)
            return -1;
        if (slot.hash == hash && Name(slot.position) == name) {
            if (isNumber)
                shift_ = slot.position - number;
            return slot.position;
        }
    }
}

std::wstring_view PointNameIndex::Name(int position) const
{
    if (compact_)
        return compact_->Name(static_cast<std::size_t>(position));
    const CString& name = (*records_)[position]->name;
    return std::wstring_view(name.GetString(), static_cast<std::size_t>(name.GetLength()));
}

}  // namespace reb
