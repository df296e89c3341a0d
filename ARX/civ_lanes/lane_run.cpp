#include "lane_run.h"

int RunLanes(IAeccAlignment*, CPtrArray*, int) { return 0; }
