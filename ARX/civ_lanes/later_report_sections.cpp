// The sections after the horizontal checks: the profile, and the cross falls
// that the drawing's corridors build along the alignment.

#include "check_report.h"
#include "corridor_cross_slopes.h"
#include "cross_fall_check.h"
#include "roadway_application.h"
#include "vertical_checks.h"

void WriteVerticalSection(const CheckInput& input, CheckReport& report)
{
    WriteVerticalChecks(input, [&input] { return ReadSuperelevationPoints(input.alignmentHandle); }, report);
}

void WriteCrossFallSection(const CheckInput& input, CheckReport& report)
{
    if ((input.flags & 0x04) == 0 || input.elements.empty() || ConnectRoadwayApplication() <= 0)
        return;
    const std::vector<tcorridor> corridors = SampleCorridorCrossSlopes(RoadwayDocument(), input.alignmentHandle);
    // The connection is the report's own and goes before the section is written.
    ReleaseRoadwayApplication();
    WriteCrossFallBlocks(input, corridors, report);
}
