#pragma once
// Alignment element records: the main-point card KA40 ("040") and the element
// record DA50 ("50").
//
// Readers return the number of records read, 0 when the file cannot be opened
// or holds none, or minus the line number of the first syntax error; the axes
// read so far are classified and handed back in every case. Writers return
// the number of lines written, 0 for no axes (the file is not touched), -1
// when the file cannot be opened, or kWriteRefused when a record cannot be
// written so that it reads back (nothing is written then; the reason goes
// into error).

#include "reb/record_writer.h"
#include "reb/records.h"

namespace reb {

int ReadKA40(const wchar_t* path, AxisArray& axes);
// A DA50 axis that ends in a spiral whose far end cannot be told from the
// record (between two finite radii) counts as an error of that record's line.
int ReadDA50Elements(const wchar_t* path, AxisArray& axes);

int WriteKA40(const wchar_t* path, const AxisArray* axes, int append, CString* error = nullptr);
int WriteDA50Elements(const wchar_t* path, const AxisArray* axes, int append,
                      CString* error = nullptr);

}  // namespace reb
