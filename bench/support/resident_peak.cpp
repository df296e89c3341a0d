/*
 * Reads the process's resident sizes from /proc/self/status and restarts the peak through
 * /proc/self/clear_refs; where these cannot be opened, the readings are 0 and the reset does
 * nothing.
 */
#include "resident_peak.h"

#include <cstdio>
#include <cstring>

namespace vantor_bench {

namespace {

// The field carries its colon: "VmRSS:   1234 kB" gives 1234, and no matching line gives 0.
long StatusKb(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0) {
            std::sscanf(line + length, "%ld", &kb);
            break;
        }
    std::fclose(status);
    return kb;
}

}  // namespace

long ResidentPeakKb()
{
    return StatusKb("VmHWM:");
}

long ResidentNowKb()
{
    return StatusKb("VmRSS:");
}

void ResetResidentPeak()
{
    // "5" resets the high-water mark of the resident set to the current size.
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

}  // namespace vantor_bench
