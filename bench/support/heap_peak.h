#pragma once
// The heap taken through operator new (the strings, records and objects of
// the drawing), its highest mark since the last reset: the peak of one step
// of a bench, without the process around it.

#include <cstddef>

namespace vantor_bench {

size_t HeapNow();
size_t HeapPeak();
// The peak from now on starts at what is in use now.
void ResetHeapPeak();

}  // namespace vantor_bench
