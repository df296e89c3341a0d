// The host process keeps the heap it has grown. With the C library's
// defaults, blocks over 128 KB are mapped afresh and freed memory above a
// small threshold goes back to the system, so a command that builds and drops
// the same large arrays over and over (offsets of long curves, surface lists)
// pays every page again as a fault, which costs more than the geometry. Set
// once when the platform loads, for every process that runs on it.

#include <malloc.h>

namespace {

constexpr int kMapAbove = 32 << 20;     // only really large blocks are mapped
constexpr int kKeepUpTo = 256 << 20;    // freed heap kept for reuse

const bool heapPolicySet = [] {
    mallopt(M_MMAP_THRESHOLD, kMapAbove);
    mallopt(M_TRIM_THRESHOLD, kKeepUpTo);
    return true;
}();

}  // namespace
