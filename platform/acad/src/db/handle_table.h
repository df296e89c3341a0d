#pragma once
// Values by handle in one open-addressed table. A survey drawing holds a million
// objects and more: a heap node per entry cost more to make, find and free than
// the lookups themselves. Handle 0 names nothing and marks a free slot; entries
// are never taken out one by one (a drawing's handles stay its own).
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace vantor::db {

// Zeroed room for large tables that fill all over, backed by huge pages where the
// system has them (object_heap.cpp); given back with the size it was taken with.
void* takeZeroedRoom(std::size_t bytes);
void giveZeroedRoom(void* p, std::size_t bytes);

// T is a value whose all-zero bytes are its empty value (a pointer, a flag, a number).
template <class T>
class HandleTable {
  static_assert(std::is_trivially_copyable_v<T>, "slots are taken zeroed and moved as bytes");

 public:
  HandleTable() = default;
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;
  ~HandleTable() { giveZeroedRoom(m_slots, m_capacity * sizeof(Slot)); }

  T* find(std::uint64_t handle) {
    if (!handle || !m_capacity) return nullptr;
    for (size_t i = home(handle);; i = (i + 1) & mask()) {
      Slot& s = m_slots[i];
      if (s.handle == handle) return &s.value;
      if (!s.handle) return nullptr;
    }
  }
  const T* find(std::uint64_t handle) const { return const_cast<HandleTable*>(this)->find(handle); }
  bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }

  // The value of a handle (not 0), made empty when it has none.
  T& operator[](std::uint64_t handle) { return slotFor(handle).value; }
  // False, and the value left as it was, when the handle has one already (or is 0).
  bool insert(std::uint64_t handle, const T& value) {
    if (!handle) return false;
    const size_t before = m_size;
    T& at = slotFor(handle).value;
    if (m_size == before) return false;
    at = value;
    return true;
  }

  size_t size() const { return m_size; }
  void clear() {
    giveZeroedRoom(m_slots, m_capacity * sizeof(Slot));
    m_slots = nullptr;
    m_capacity = m_size = 0;
    m_bits = 0;
  }
  // Room for n entries without growing.
  void reserve(size_t n) {
    if (n > filledAt(m_capacity)) rehash(n);
  }

 private:
  struct Slot {
    std::uint64_t handle;
    T value;
  };

  // Filled to at most seven tenths: probes stay short for handles in any order.
  static size_t filledAt(size_t slots) { return slots / 10 * 7; }
  size_t mask() const { return m_capacity - 1; }
  size_t home(std::uint64_t handle) const {
    // Files number their objects one after another: neighbours stay neighbours, so
    // that a file read in order walks the table in order. The higher bits folded in
    // spread handles that step by a power of two.
    return size_t(handle ^ (handle >> m_bits) ^ (handle >> (2 * m_bits))) & mask();
  }

  Slot& slotFor(std::uint64_t handle) {
    if (!handle) {  // names nothing: a slot of its own that nothing finds
      m_nothing = Slot{};
      return m_nothing;
    }
    if (m_size + 1 > filledAt(m_capacity)) rehash(m_size + 1);
    for (size_t i = home(handle);; i = (i + 1) & mask()) {
      Slot& s = m_slots[i];
      if (s.handle == handle) return s;
      if (!s.handle) {
        s.handle = handle;
        ++m_size;
        return s;
      }
    }
  }

  void rehash(size_t entries) {
    unsigned bits = 4;
    while (filledAt(size_t(1) << bits) < entries) ++bits;
    Slot* old = m_slots;
    const size_t oldCapacity = m_capacity;
    m_slots = static_cast<Slot*>(takeZeroedRoom((size_t(1) << bits) * sizeof(Slot)));
    m_capacity = size_t(1) << bits;
    m_bits = bits;
    for (size_t k = 0; k < oldCapacity; ++k) {
      if (!old[k].handle) continue;
      size_t i = home(old[k].handle);
      while (m_slots[i].handle) i = (i + 1) & mask();
      m_slots[i] = old[k];
    }
    giveZeroedRoom(old, oldCapacity * sizeof(Slot));
  }

  Slot* m_slots = nullptr;
  Slot m_nothing{};
  size_t m_capacity = 0, m_size = 0;
  unsigned m_bits = 0;
};

}  // namespace vantor::db
