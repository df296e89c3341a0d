#pragma once
// The error boxes of the record files, one wording for every import and
// export: message 5 for a file that could not be read or holds no data,
// message 6 with the line of the first syntax error, message 157 with the
// file and the record a writer refused.

#include "win/cstring.h"

namespace civreb {

// result: the reader's, 0 or negative (minus the line).
CString ReaderErrorText(int result, const CString& path);
void ShowReaderError(int result, const CString& path);

// reason: the writer's, empty when it gave none.
void ShowWriteError(const CString& path, const CString& reason);

// No free name was left for a work file ("<basePath>.<extension>" and its
// numbered variants): said on the command line, and the command ends as
// failed, so that a script does not go on as if the surface were there.
void FailForNoFreeName(const CString& basePath, const wchar_t* extension, int lastSuffix);

}  // namespace civreb
