#include "lane_run_data.h"

bool AskLaneDialog(LaneRunData&, CPtrArray*) { return false; }
