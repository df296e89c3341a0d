#pragma once
// The process's resident memory, its highest mark since the last reset
// (the kernel's own count: heap, mapped files and what the allocator keeps
// after a free), for a step whose memory lies partly outside operator new.

namespace vantor_bench {

// Kilobytes; 0 where the system does not tell.
long ResidentPeakKb();
long ResidentNowKb();
// The peak from now on starts at what is resident now.
void ResetResidentPeak();

}  // namespace vantor_bench
