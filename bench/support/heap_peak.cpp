/*
 * Replaces the program's global operator new and delete so that the bytes in use and their highest
 * mark can be read at any moment. Every allocation goes through one function that adds to the
 * count and raises the mark, every release through one that subtracts. Linking this in affects the
 * whole program, but memory taken directly with malloc is not counted.
 */
#include "heap_peak.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> inUse{0};
std::atomic<size_t> peak{0};

// Counts the block's usable size, which may exceed the size asked for. Given subtracts the same
// measure, so a block taken and freed leaves the count unchanged.
void* Taken(void* block)
{
    if (!block)
        throw std::bad_alloc();
    // fetch_add returns the value before the addition, so the size is added once more to get the
    // new total.
    const size_t now = inUse.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                       malloc_usable_size(block);
    size_t high = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads high, so the loop ends once this total is stored or another thread
    // has stored one at least as large.
    while (now > high && !peak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
    return block;
}

void Given(void* block) noexcept
{
    if (!block)
        return;
    // The size must be read before the block is freed.
    inUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

void* Aligned(size_t size, std::align_val_t alignment)
{
    const size_t a = static_cast<size_t>(alignment);
    // Rounds the size up to a multiple of the alignment: 100 bytes at 64 become 128.
    return Taken(std::aligned_alloc(a, (size + a - 1) / a * a));
}

}  // namespace

namespace vantor_bench {

size_t HeapNow()
{
    return inUse.load(std::memory_order_relaxed);
}

size_t HeapPeak()
{
    return peak.load(std::memory_order_relaxed);
}

void ResetHeapPeak()
{
    peak.store(HeapNow(), std::memory_order_relaxed);
}

}  // namespace vantor_bench

void* operator new(size_t size)
{
    // malloc(0) may return null, which Taken would treat as running out of memory.
    return Taken(std::malloc(size ? size : 1));
}
void* operator new[](size_t size)
{
    return Taken(std::malloc(size ? size : 1));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        // Taken reports failure by throwing; this form has to answer with null instead.
        return Taken(std::malloc(size ? size : 1));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return Aligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return Aligned(size, alignment);
}
void operator delete(void* block) noexcept
{
    Given(block);
}
void operator delete[](void* block) noexcept
{
    Given(block);
}
void operator delete(void* block, size_t) noexcept
{
    Given(block);
}
void operator delete[](void* block, size_t) noexcept
{
    Given(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    // Memory from aligned_alloc is released with free as well, so no separate path is needed.
    Given(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Given(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept
{
    Given(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept
{
    Given(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    Given(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    Given(block);
}
