#pragma once
// Handlers of the three report commands (group "c3d_").

void ReportQueCommand();     // Report_Que: cross sections of a sample-line group
void ReportPointsCommand();  // Report_Points: COGO points with station and offset
void ReportGlsCommand();     // Report_GLS: the GLS table of an alignment and profile
