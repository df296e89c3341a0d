#include "lane_hatch.h"

int HatchLanes(const wchar_t*, int, const wchar_t*) { return 0; }
