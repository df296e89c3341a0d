// Wide-path file opening and wide line I/O of the host's C run time.
//
// _wfopen maps the path (win/paths.h) and follows the host's modes: "b"
// opens in binary, otherwise the stream is in text mode, where "\n" is
// written as CR LF and CR LF reads as "\n" (a Ctrl-Z ends the text). Opened
// to read only ("r"), it takes regular files alone (see OpenRegularFile). The
// wide line functions read and write Windows-1252 bytes whatever the
// machine's locale; they live in vantor::win so the C library's own stay
// visible (call them as win::fgetws and so on).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "win/crt.h"
#include "win/vararg.h"

FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
errno_t _wfopen_s(FILE** file, const wchar_t* path, const wchar_t* mode);
#define _tfopen _wfopen
#define _tfopen_s _wfopen_s

namespace vantor::win {

// Opens a regular file to read (binary). A FIFO, socket or device is never
// waited on: a received folder may hold one at any name. Else null, errno
// EISDIR for a folder and ENXIO for anything else that is not a file.
FILE* OpenRegularFile(const char* nativePath);
// The whole of a regular file opened as above, into bytes. A file longer
// than limit is not read: false with errno EFBIG. Else false with errno.
bool ReadRegularFile(const char* nativePath, std::string& bytes, std::uintmax_t limit = UINTMAX_MAX);
// errno after a failed open as a reader says it: "not a file" for ENXIO,
// else the system's text.
std::wstring OpenErrorText(int error);

// Reads up to count - 1 characters, through the first "\n" (kept); null at
// end of file before any character.
wchar_t* fgetws(wchar_t* buffer, int count, FILE* file);
// Characters without a 1252 byte are written as '?'. Returns a
// non-negative value, or -1 on a write error.
int fputws(const wchar_t* text, FILE* file);
// Formats with the host's wide rules (win/text.h), writes 1252 bytes;
// returns the characters written or -1.
int vfwprintf(FILE* file, const wchar_t* format, va_list args);
int fwprintf_args(FILE* file, const wchar_t* format, ...);
template <class... Args>
int fwprintf(FILE* file, const wchar_t* format, const Args&... args) {
  return fwprintf_args(file, format, VarArg(args)...);
}

}  // namespace vantor::win
