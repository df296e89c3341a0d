// The sections after the horizontal checks: the profile, and the cross falls
// that the drawing's corridors build along the alignment.

#include "check_report.h"
#include "vertical_checks.h"

void WriteVerticalSection(const CheckInput& input, CheckReport& report)
{
    WriteVerticalChecks(input, [&input] { return ReadSuperelevationPoints(input.alignmentHandle); }, report);
}

void WriteCrossFallSection(const CheckInput& /*input*/, CheckReport& /*report*/) {}
