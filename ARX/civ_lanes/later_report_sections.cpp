// The vertical and cross-fall sections of the check report are not built
// yet: their check boxes add nothing to the report.

#include "check_report.h"

void WriteVerticalSection(const CheckInput& /*input*/, CheckReport& /*report*/) {}

void WriteCrossFallSection(const CheckInput& /*input*/, CheckReport& /*report*/) {}
