#pragma once
// Utility functions of the host: command-line output.

#include <cstddef>

#include "acad/adesk.h"

// Prints to the host's command line. The format follows the host's wide
// rule: "%s" takes a wide string, "%hs" a narrow one.
int acutPrintf(const ACHAR* format, ...);

// A real as text in the unit mode (1 scientific, 2 decimal, 3 engineering,
// 4 architectural, 5 fractional; -1 the drawing's default, decimal) with
// prec decimals (or, for 4 and 5, a denominator of 2^prec). RTNORM, or
// RTREJ for an unknown mode or a buffer too small.
int acdbRToS(double val, int unit, int prec, ACHAR* str, size_t nBufLen);
template <size_t N>
inline int acdbRToS(double val, int unit, int prec, ACHAR (&str)[N]) {
  return acdbRToS(val, unit, prec, str, N);
}
