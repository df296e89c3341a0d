/*
 * Turns the kernel's getrusage counters into snapshots; subtracting an earlier one from a later
 * one gives the cost of what ran between them.
 */
#include "process_times.h"

#include <sys/resource.h>

namespace vantor_bench {

namespace {

double Seconds(const timeval& t)
{
    // 2 s and 500000 us make 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ProcessTimes ProcessTimesNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Seconds(usage.ru_utime), Seconds(usage.ru_stime), usage.ru_minflt};
}

ProcessTimes operator-(const ProcessTimes& later, const ProcessTimes& earlier)
{
    return {later.user - earlier.user, later.system - earlier.system,
            later.pageFaults - earlier.pageFaults};
}

}  // namespace vantor_bench
