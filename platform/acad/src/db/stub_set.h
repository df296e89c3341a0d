#pragma once
// A set of stubs in one open-addressed table. The owner sets of extended-data
// applications hold hundreds of thousands of labels each; a heap node per entry
// made filing and dropping them cost more than the labels themselves.
#include <cstddef>
#include <cstdint>
#include <vector>

struct AcDbStub;

namespace vantor::db {

class StubSet {
 public:
  // False when s was there already.
  bool insert(AcDbStub* s) {
    if ((m_used + 1) * 2 > m_slots.size()) grow();
    size_t i = home(s);
    size_t freeSlot = npos;
    for (;; i = (i + 1) & mask()) {
      AcDbStub* at = m_slots[i];
      if (at == s) return false;
      if (at == removed() && freeSlot == npos) freeSlot = i;
      if (at == nullptr) break;
    }
    if (freeSlot == npos) {
      freeSlot = i;
      ++m_used;  // a removed mark taken again does not fill the table further
    }
    m_slots[freeSlot] = s;
    ++m_size;
    return true;
  }
  // False when s was not there.
  bool erase(AcDbStub* s) {
    const size_t i = find(s);
    if (i == npos) return false;
    m_slots[i] = removed();
    --m_size;
    return true;
  }
  size_t count(AcDbStub* s) const { return find(s) == npos ? 0 : 1; }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  class const_iterator {
   public:
    AcDbStub* operator*() const { return *m_at; }
    const_iterator& operator++() {
      ++m_at;
      skip();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return m_at == o.m_at; }
    bool operator!=(const const_iterator& o) const { return m_at != o.m_at; }

   private:
    friend class StubSet;
    const_iterator(AcDbStub* const* at, AcDbStub* const* end) : m_at(at), m_end(end) { skip(); }
    void skip() {
      while (m_at != m_end && (*m_at == nullptr || *m_at == removed())) ++m_at;
    }
    AcDbStub* const* m_at;
    AcDbStub* const* m_end;
  };
  const_iterator begin() const { return {m_slots.data(), m_slots.data() + m_slots.size()}; }
  const_iterator end() const {
    const auto* last = m_slots.data() + m_slots.size();
    return {last, last};
  }

 private:
  static constexpr size_t npos = size_t(-1);
  // Stubs are aligned, so address 1 is never one.
  static AcDbStub* removed() { return reinterpret_cast<AcDbStub*>(std::uintptr_t(1)); }
  size_t mask() const { return m_slots.size() - 1; }
  size_t home(const AcDbStub* s) const {
    // Stubs sit close together in memory: spread their addresses over the table.
    const auto a = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(s));
    return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> 32) & mask();
  }
  size_t find(const AcDbStub* s) const {
    if (m_slots.empty() || !s) return npos;
    for (size_t i = home(s);; i = (i + 1) & mask()) {
      if (m_slots[i] == s) return i;
      if (m_slots[i] == nullptr) return npos;
    }
  }
  // Doubles the table, or rebuilds it at its size when removed marks fill it.
  void grow() {
    size_t capacity = m_slots.empty() ? 16 : m_slots.size();
    while ((m_size + 1) * 3 > capacity) capacity *= 2;
    std::vector<AcDbStub*> old(capacity, nullptr);
    old.swap(m_slots);
    m_used = m_size = 0;
    for (AcDbStub* s : old)
      if (s && s != removed()) insert(s);
  }

  std::vector<AcDbStub*> m_slots;  // a power of two long
  size_t m_size = 0;               // stubs held
  size_t m_used = 0;               // slots that are not empty (stubs and removed marks)
};

}  // namespace vantor::db
