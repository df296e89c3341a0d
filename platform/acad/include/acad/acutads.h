#pragma once
// Utility functions of the host: command-line output.

#include "acad/adesk.h"

// Prints to the host's command line. The format follows the host's wide
// rule: "%s" takes a wide string, "%hs" a narrow one.
int acutPrintf(const ACHAR* format, ...);
