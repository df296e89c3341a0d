#pragma once
// The plug-in's own connection to the Civil roadway application, through
// which the 21.003 drawing page lists the corridors.

#include "civil/aecc_interfaces.h"

// 1 when the connection stands; 0 after message 1 (AutoCAD not running) or
// message 2 (no roadway application), with nothing held.
int ConnectRoadwayApplication();
// 1 when a connection was given back, 0 when none was held. The AutoCAD
// application stays held until the module exits.
int ReleaseRoadwayApplication();
// The active document's document interface while connected, else null.
IAeccDocument* RoadwayDocument();
