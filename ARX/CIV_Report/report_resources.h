#pragma once
// The plug-in's resources: dialog templates (CIV_Report.rc).

#include "win/ui.h"

// The resource module of the plug-in, registered on first use. Callers push
// it on the document manager around the dialogs they show.
HINSTANCE ReportResourceHandle();
