#pragma once
// The process's own CPU time, split into its code's (user) and the kernel's
// (system), and the pages the kernel had to map for it: a step that touches
// memory freshly mapped pays for each page in system time, which grows
// faster than the step's own work once its blocks are too large for the
// allocator to reuse.

namespace vantor_bench {

struct ProcessTimes {
    double user = 0.0;    // seconds
    double system = 0.0;  // seconds
    long pageFaults = 0;  // minor: pages mapped on first touch
};

ProcessTimes ProcessTimesNow();
ProcessTimes operator-(const ProcessTimes& later, const ProcessTimes& earlier);

}  // namespace vantor_bench
