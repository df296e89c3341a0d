// The design-standard check and the choice of the national standard belong
// to the plug-in's command table; their bodies come with the check itself.

#include "acad/acutads.h"
#include "lanes_commands.h"

void CheckStandardCommand() { acutPrintf(L"\nC3D_CHECKSTANDARD is not part of this build."); }

void CountryCommand() { acutPrintf(L"\nC3D_COUNTRY is not part of this build."); }
