#pragma once
// The error boxes of a record reader's result, one wording for every
// import: message 5 for a file that could not be read or holds no data,
// message 6 with the line of the first syntax error.

#include "win/cstring.h"

namespace civreb {

// result: the reader's, 0 or negative (minus the line).
CString ReaderErrorText(int result, const CString& path);
void ShowReaderError(int result, const CString& path);

}  // namespace civreb
