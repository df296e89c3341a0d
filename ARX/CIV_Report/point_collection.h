#pragma once
// The COGO points of a point group (or of a pick) with station and offset on
// an alignment, and their order by station.

#include "civil/aecc_interfaces.h"
#include "report_records.h"
#include "win/atlcom.h"

using PointList = CTypedPtrArray<CPtrArray, tpoint*>;

// Appends one tpoint per point of the group, or of picked when the group
// name is the picked-points entry (message 226). A number that names no
// point is skipped with a note on the command line.
void CollectPoints(CComPtr<IAeccDocument> document, CComPtr<IAeccDatabase> database, CString site,
                   CString alignment, CString pointGroup, const CArray<int, int>& picked, PointList& list);

// By station ascending; equal stations keep their order.
void SortPointsByStation(PointList& list);
