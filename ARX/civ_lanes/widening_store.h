#pragma once
// The widening records of an alignment as the xrecord WIDENINGS of its
// lane-data dictionary: the element count, the value counts per side, then
// per record its element index, its offset from that element's start, its
// left values from the last to the first and its right values in order.

#include "widening_record.h"

// Appends the stored records (arcIndex -1, station = the stored offset) to
// widenings. The number appended, or -1 no named-objects dictionary, -2 no
// dictionary, -3 no WIDENINGS, -4 unreadable, -5 a layout fault (also an
// element index outside the stored element count, or negative counts); the
// records completed before the fault are kept.
int ReadWidenings(const wchar_t* handle, int* elementCount, TrazArray* widenings);

// Replaces WIDENINGS. The number written; 0 when the dictionary cannot be
// opened for write (it is not created); -1 when the xrecord cannot be set or
// the records cannot be read back as written (a count or index beyond the
// 16-bit items, a record whose value counts differ from the first record's,
// an element index outside the element count): nothing is written then.
int WriteWidenings(const wchar_t* handle, int elementCount, const TrazArray* widenings);
