#pragma once
// Editor functions of the host: file search, alerts.

#include <cstddef>

#include "acad/adscodes.h"

// Looks a file up: an absolute name, or a relative one with a folder part, as
// it stands; a bare name in the current drawing's folder, then each folder of the support path (names
// compared without regard to case, as the host's file system does). Writes the
// full path into result (nBufLen characters including the terminator).
// RTNORM when found, RTERROR when not found or the buffer is too small.
int acedFindFile(const wchar_t* fname, wchar_t* result, size_t nBufLen = 260);

// Shows a modal alert; headless it is recorded and printed on the command line.
int acedAlert(const wchar_t* message);
