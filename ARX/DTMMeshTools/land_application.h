#pragma once
// The Civil 3D objects the plug-in reaches through the host's automation:
// the land application, the automation object of a surface, and the colour
// of an elevation range.

#include "acad/dbid.h"
#include "civil/aecc_interfaces.h"
#include "win/atlcom.h"

// Null when the host or the land application cannot be reached.
CComPtr<IAeccApplication> GetLandApplication();

// The active document's automation object of the entity, as a TIN surface;
// null when the entity is no TIN surface (or the document cannot be had).
CComPtr<IAeccTinSurface> TinSurfaceOf(AcDbObjectId id);

// 256 (by layer) unless a range holds z (minimum < z <= maximum): the first
// such range's colour.
long RangeColorForElevation(double z, IAeccSurfaceElevationRanges* ranges);
