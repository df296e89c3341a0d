/*
 * Counts live SilentLaneRun objects, so nested runs stay silent until the outermost one ends.
 */
#include "silent_run.h"

namespace {
int g_silentDepth = 0;
}

SilentLaneRun::SilentLaneRun() { ++g_silentDepth; }
SilentLaneRun::~SilentLaneRun() { --g_silentDepth; }
bool SilentLaneRun::Active() { return g_silentDepth > 0; }
