#pragma once
// Alignment element records: the main-point card KA40 ("040") and the element
// record DA50 ("50").
//
// Readers return the number of records read, 0 when the file cannot be opened
// or holds none, or minus the line number of the first syntax error; the axes
// read so far are classified and handed back in every case. Writers return
// the number of lines written, 0 for no axes or none with an element (the
// file is not touched), -1
// when the file cannot be opened, or kWriteRefused when a record cannot be
// written so that it reads back (nothing is written then; the reason goes
// into error).

#include "reb/record_writer.h"
#include "reb/records.h"

namespace reb {

int ReadKA40(const wchar_t* path, AxisArray& axes);
// DA50 has no end record, so a last spiral is told from its own record: it is
// kept when exactly one spiral fits it (from a straight, to a straight, or
// tightening to less than half its start radius); otherwise it is dropped and
// its line counts as an error. The writer refuses an axis ending in any other
// spiral, naming the axis and the element.
// KA40 stations run forward along an axis: a record whose station is not
// above the one before it in its axis (a repeated record, or the records
// starting over) is a syntax error, and so is one after the first whose
// length is 0. So is a DA50 element that starts before the element before
// it in its axis ends (a repeated or overlapping record), or that ends
// before it starts.
int ReadDA50Elements(const wchar_t* path, AxisArray& axes);

int WriteKA40(const wchar_t* path, const AxisArray* axes, int append, CString* error = nullptr);
int WriteDA50Elements(const wchar_t* path, const AxisArray* axes, int append,
                      CString* error = nullptr);

}  // namespace reb
