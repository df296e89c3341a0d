#pragma once
// The lanes and the design category stored in an alignment's lane-data
// dictionary. A lane set is four parallel arrays (lane number, name, width,
// flag); negative numbers are left lanes, others right lanes.

#include "acad/dbid.h"
#include "civ_records.h"
#include "win/mfc.h"

// Inserts the stored lanes into the caller's arrays in ascending number
// order (equal numbers keep their stored order). The number of lanes, or -1
// no named-objects dictionary, -2 no dictionary, -3 no LANES, -4 unreadable,
// -6 a lane holds a value no lane is drawn from (an item missing or of
// another kind, a width outside what the dialog takes, a number out of the
// dialog's order, a flag not 1 or 0): it is named on the command line and no
// lane is read, so the lanes stay as drawn.
int ReadLanes(const wchar_t* handle, CStringArray* laneSet);

// Replaces LANES with the arrays' lanes in their order. The number written;
// 0 when the dictionary cannot be opened for write (it is not created);
// -1 when the xrecord cannot be set.
int WriteLanes(const wchar_t* handle, const CStringArray* laneSet);

// Strings 0 to 6 from the dictionary (empty when missing), 7 the design
// speed of the alignment ("%.3f" without trailing zeros; 0 without civil
// document or object). The caller holds the civil connection.
void ReadAlignmentCategory(const wchar_t* handle, DesignParameterRecord* record);
// The category index a design record holds (string 0: the German road
// category, the Swiss road type) as a whole number from 0 to last. Empty
// text gives 0; any other text is named with where it is kept (the lane-data
// dictionary of the alignment of handle) and the category used, first, and
// gives 0.
int StoredCategoryIndex(const CString& text, int last, const CString& handle, const CString& first);
// Stores strings 0 to 6 that are not empty, and the design speed from 7.
void WriteAlignmentCategory(const wchar_t* handle, DesignParameterRecord* record);

// The object id of a handle text in the working drawing, or null.
AcDbObjectId ObjectIdOfHandle(const CString& handle);
// The handle of an object as hexadecimal text, empty when it cannot be opened.
CString HandleTextOf(AcDbObjectId id);
