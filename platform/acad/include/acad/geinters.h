#pragma once

#include "acad/adscodes.h"

// Where the line from1-to1 meets the line from2-to2 in space. With teston non-zero both
// must meet within their segments. RTNORM with the point in result, or RTNONE (parallel,
// skew, or apart).
int acdbInters(const double from1[3], const double to1[3], const double from2[3], const double to2[3], int teston,
               double result[3]);
