#pragma once
// Functions civ_lanes exports for callers outside the system, by plain C names.

#include "acad/dbobject.h"
#include "win/oleauto.h"

#define LANES_EXPORT extern "C" __attribute__((visibility("default")))

// Attaches the alignment reactor to an object open for write (normally an
// alignment); 1 when attached. The caller closes the object.
LANES_EXPORT int addLanesReactor(AcDbObject* object);
// Sets the reactors-enabled flag (1 for on >= 1, else 0) and returns it.
LANES_EXPORT int enableLanesReactor(int on);
// Kept for callers that still link it: always 0.0.
LANES_EXPORT double getLaneWidth(void* unused, double station, int lane);
// The lanes of the alignment with that handle as an n x 4 array of VARIANTs
// (number, name, width, flag) copied into *out (the caller destroys it).
// Returns n; 0 without touching *out when no drawing is open.
LANES_EXPORT int getLanes(const char* handle, SAFEARRAY** out);
