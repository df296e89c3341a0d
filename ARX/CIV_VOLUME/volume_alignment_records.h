#pragma once
// The alignment records DA50 of the volume procedures: one record per
// element and a closing record for the alignment's end; stations, radius,
// spiral parameter and start point with 3 implied decimals, the direction in
// gon with 6.

#include "civ_records.h"
#include "volume_fields.h"
#include "volume_lines.h"
#include "volume_records.h"

// Number of records written (elements + 1); 0 without elements (no file is
// opened); -1 when the file cannot be opened; kVolumeRefused when a value
// does not fit its columns (nothing written, record and field into error).
int WriteDA50(const wchar_t* path, const wchar_t* mode,
              const CTypedPtrArray<CPtrArray, taxel*>* elements, double startStation,
              CString* error = nullptr);

// The records of the elements and the closing record; none without elements.
RecordEmitter DA50Records(const CTypedPtrArray<CPtrArray, taxel*>& elements, double startStation);

// Replaces the list by the alignments of the file. Number of DA50 records
// read; when a field could not be read, minus the number of lines read; 0
// when the file cannot be opened. Reading ends at a "99" record. The first
// field that holds no number refuses the lines, naming its line and columns.
int ReadDA50(const wchar_t* path, VolumeAxis& alignments);
int ReadDA50(VolumeLines& lines, VolumeAxis& alignments);
