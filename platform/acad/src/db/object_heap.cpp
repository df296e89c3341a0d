// Drawing objects and the database's records of them (stubs, handle entries)
// come from a heap of their own: a survey drawing holds a million vertices
// and more, each a small object, and from the general heap
// every fresh page of them costs a fault of its own. Here they are cut from
// large blocks that the system backs with huge pages, and a freed object's
// room goes to the next object of its size. The blocks are kept for the
// process, as the general heap is (heap_policy.cpp).
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "acad/dbobject.h"
#include "internal.h"
#include "win/sanitizer.h"

namespace {

// Under the address sanitizer every object takes the general heap, so that
// an object used after its deletion is still caught.
constexpr bool kPooled = !vantor::kUnderAddressSanitizer;

constexpr std::size_t kGrain = 16;                 // sizes rounded up to this
constexpr std::size_t kLargest = 1024;             // larger objects take the general heap
constexpr std::size_t kBlock = std::size_t(32) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

class ObjectHeap {
 public:
  void* take(std::size_t size) {
    const std::size_t kind = (size + kGrain - 1) / kGrain;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (Free* f = m_free[kind]) {
      m_free[kind] = f->next;
      return f;
    }
    const std::size_t bytes = kind * kGrain;
    if (m_end - m_next < std::ptrdiff_t(bytes) && !grow()) throw std::bad_alloc();
    void* p = m_next;
    m_next += bytes;
    return p;
  }

  void give(void* p, std::size_t size) {
    const std::size_t kind = (size + kGrain - 1) / kGrain;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_free[kind] = new (p) Free{m_free[kind]};
  }

 private:
  struct Free {
    Free* next;
  };

  bool grow() {
    // Aligned to a huge page, so that the whole block can be backed by them.
    const std::size_t mapped = kBlock + kHugePage;
    void* map = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) return false;
    auto* base = static_cast<char*>(map);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(base);
    const std::size_t lead = (kHugePage - at % kHugePage) % kHugePage;
    if (lead) munmap(base, lead);
    if (kHugePage - lead) munmap(base + lead + kBlock, kHugePage - lead);
    base += lead;
    madvise(base, kBlock, MADV_HUGEPAGE);  // a hint: without huge pages the block works as well
    m_next = base;
    m_end = base + kBlock;
    return true;
  }

  std::mutex m_mutex;
  Free* m_free[kLargest / kGrain + 1] = {};
  char* m_next = nullptr;
  char* m_end = nullptr;
};

// Never destroyed: objects may be freed by static destructors of other libraries.
ObjectHeap& heap() {
  static auto* h = new ObjectHeap;
  return *h;
}

}  // namespace

namespace vantor::db {

void* takeSmallRoom(std::size_t size) {
  if (!kPooled || size > kLargest) return ::operator new(size);
  return heap().take(size);
}

void giveSmallRoom(void* p, std::size_t size) {
  if (!p) return;
  if (!kPooled || size > kLargest) {
    ::operator delete(p);
    return;
  }
  heap().give(p, size);
}

}  // namespace vantor::db

namespace vantor::db {

void* takeZeroedRoom(std::size_t bytes) {
  if (!kPooled || bytes < kHugePage) {
    void* p = std::calloc(1, bytes);
    if (!p) throw std::bad_alloc();
    return p;
  }
  // Whole huge pages, aligned to one, so that the system can back them so.
  const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* map = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) throw std::bad_alloc();
  auto* base = static_cast<char*>(map);
  const std::size_t lead = (kHugePage - reinterpret_cast<std::uintptr_t>(base) % kHugePage) % kHugePage;
  if (lead) munmap(base, lead);
  if (kHugePage - lead) munmap(base + lead + size, kHugePage - lead);
  madvise(base + lead, size, MADV_HUGEPAGE);
  return base + lead;
}

void giveZeroedRoom(void* p, std::size_t bytes) {
  if (!p) return;
  if (!kPooled || bytes < kHugePage) {
    std::free(p);
    return;
  }
  munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
}

}  // namespace vantor::db

void* AcDbObject::operator new(std::size_t size) { return vantor::db::takeSmallRoom(size); }

void AcDbObject::operator delete(void* p, std::size_t size) { vantor::db::giveSmallRoom(p, size); }
