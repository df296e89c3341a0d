#pragma once
// The plug-in's own connection to the civil roadway application, and the
// design speed of an alignment.

#include "civil/aecc_alignments.h"
#include "civil/aecc_interfaces.h"

// 1 when the roadway application and its active document are held; 0 after a
// message box (message 5001 with " (3)", " (2)" or " (1)").
int ConnectRoadwayApplication();
// 1 when a held document (and the application) were released, else 0.
int ReleaseRoadwayApplication();
// The held roadway document, or null.
IAeccDocument* RoadwayDocument();
// Clears the document reference without releasing it (the plug-in's load).
void ForgetRoadwayDocument();

// Speed of the first design-speed entry, -1.0 when there is none.
double GetAlignmentDesignSpeed(IAeccAlignment* alignment);
// Sets the speed when the alignment has no entry, or replaces a single entry
// that lies at the starting station; anything else is left alone.
void SetAlignmentDesignSpeed(IAeccAlignment* alignment, double speed);
