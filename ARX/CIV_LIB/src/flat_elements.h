#pragma once
// The flat number form of an element list for callers outside the system.

#include "win/mfc.h"

namespace civlib {

// Values the flat form of n elements takes: 2 + 8n.
inline long long flatSize(long long n) { return 2 + 8 * n; }

// Writes n + 0.1, the start station and eight values per element (type + 0.1,
// start station, length, start x, start y, radius, spiral parameter, start
// direction). The caller checked that the buffer holds flatSize(n) values.
void writeFlatElements(const CPtrArray& elements, double startStation, double* output);

}  // namespace civlib
