// The memory pugixml builds its trees in. A surface file of a hundred
// megabytes becomes a tree of a few hundred megabytes in pugixml's 32 KB
// pages; taken from the C heap, every one of their small pages is faulted in
// on first touch and given back to the system when the document goes, so
// each import paid those faults again, and they cost more than the parse.
// Pages are therefore cut from 2 MB blocks the system can back with large
// pages; a block goes back when its last page is freed. Larger requests
// (document buffers, long texts) stay with the C heap.

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

#include <sys/mman.h>

#include "win/sanitizer.h"

namespace {

constexpr std::size_t kBlockBytes = std::size_t{2} << 20;
// pugixml's pages are 32 KB and a little; what is larger goes to malloc.
constexpr std::size_t kLargestPiece = std::size_t{64} << 10;
constexpr std::size_t kAlignment = alignof(std::max_align_t);

struct Block {
    std::uintptr_t begin = 0;
    std::size_t used = 0;
    std::size_t live = 0;
};

class PagePool {
public:
    void* allocate(std::size_t size)
    {
        if (size == 0 || size > kLargestPiece)
            return std::malloc(size);
        size = (size + kAlignment - 1) / kAlignment * kAlignment;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (!current_ || current_->used + size > kBlockBytes) {
            current_ = newBlock();
            if (!current_)
                return std::malloc(size);
        }
        void* piece = reinterpret_cast<void*>(current_->begin + current_->used);
        current_->used += size;
        ++current_->live;
        return piece;
    }

    void deallocate(void* piece)
    {
        if (!piece)
            return;
        const auto address = reinterpret_cast<std::uintptr_t>(piece);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            const auto it = blocks_.find(address - address % kBlockBytes);
            if (it != blocks_.end()) {
                Block& block = it->second;
                if (--block.live == 0) {
                    if (&block == current_) {
                        block.used = 0;  // kept for the next pages
                    } else {
                        ::munmap(reinterpret_cast<void*>(block.begin), kBlockBytes);
                        blocks_.erase(it);
                    }
                }
                return;
            }
        }
        std::free(piece);
    }

private:
    // A block aligned to its size, so that it can be one large page and a
    // piece finds its block by its address alone.
    Block* newBlock()
    {
        void* mapped = ::mmap(nullptr, 2 * kBlockBytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t begin = (start + kBlockBytes - 1) / kBlockBytes * kBlockBytes;
        if (begin > start)
            ::munmap(mapped, begin - start);
        if (const std::uintptr_t tail = start + 2 * kBlockBytes - (begin + kBlockBytes))
            ::munmap(reinterpret_cast<void*>(begin + kBlockBytes), tail);
        ::madvise(reinterpret_cast<void*>(begin), kBlockBytes, MADV_HUGEPAGE);
        if (current_ && current_->live == 0) {
            ::munmap(reinterpret_cast<void*>(current_->begin), kBlockBytes);
            blocks_.erase(current_->begin);
        }
        Block& block = blocks_[begin];
        block.begin = begin;
        return &block;
    }

    std::mutex mutex_;
    std::map<std::uintptr_t, Block> blocks_;
    Block* current_ = nullptr;
};

// Never destroyed: documents of other static objects may be freed after it.
PagePool& Pool()
{
    static PagePool* pool = new PagePool;
    return *pool;
}

[[maybe_unused]] void* AllocateForPugi(std::size_t size)
{
    return Pool().allocate(size);
}

[[maybe_unused]] void DeallocateForPugi(void* piece)
{
    Pool().deallocate(piece);
}

// Installed while this library loads, before any of its users can hold a
// document: every piece pugixml frees was handed out by these functions.
// Under the address sanitizer the trees stay on the checked C heap.
const bool kInstalled = [] {
    if constexpr (!vantor::kUnderAddressSanitizer)
        pugi::set_memory_management_functions(AllocateForPugi, DeallocateForPugi);
    return true;
}();

}  // namespace
