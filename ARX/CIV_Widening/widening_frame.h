#pragma once
// Plug-in-wide state of the widenings and the small drawing helpers that
// the widening and bus-stop code shares.

#include "acad/dbid.h"
#include "acad/gearrays.h"
#include "win/mfc.h"

// 1 when the last command start could reach the civil layer.
extern int g_wideningCivilAvailable;
// 0 while the plug-in writes widenings itself, so no rebuild follows.
extern int g_wideningReactorsEnabled;

// The availability test every command runs first; returns the new flag.
int RefreshCivilAvailable();

// New open polyline in model space through the points (z = bulge). A colour
// index of 255 or more keeps the default colour. Null id on failure.
AcDbObjectId CreateModelSpacePolyline(const AcGePoint3dArray& points, const wchar_t* layer, int colorIndex);

// The id part of the first "KELUA_AK_<id>" dictionary whose NAME is the
// axis name; empty when none.
CString FindAxisDictionary(const CString& axisName);
