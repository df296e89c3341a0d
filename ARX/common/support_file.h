#pragma once
// Files of the plug-ins found on the host's support path.

#include <cstdio>

#include "win/mfc.h"

// The full path when the host finds name on its support path, else the bare name
// (which then refers to the current folder).
CString FindSupportFile(const wchar_t* name);

// fopen for a host path (mapped as the other file functions map it); null
// when the file cannot be opened.
FILE* OpenFileW(const wchar_t* path, const char* mode);
