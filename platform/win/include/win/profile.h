// Initialisation (".ini") files, in Windows-1252 with CR LF line ends; a
// file that starts with a UTF-16 byte-order mark is read and written in
// UTF-16 (either byte order), one with a UTF-8 mark in UTF-8, the mark kept,
// as other tools of the host write them.
// Section and key names ignore case. A file name without a folder is taken
// from the working folder (the host would use its Windows folder).
#pragma once

#include "win/types.h"

// Null section: every section name; null key: every key of the section
// (each ends with a zero, the list with a second one). Otherwise the value
// without surrounding blanks and quotes, or the default (trailing blanks
// cut). Returns the characters copied, without the final zero.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue,
                               LPWSTR returned, DWORD size, LPCWSTR fileName);
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned,
                               DWORD size, LPCSTR fileName);
UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName);
// Null key deletes the section, null value deletes the key; other lines of
// the file are kept as they were.
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringW
#define GetPrivateProfileInt GetPrivateProfileIntW
#define WritePrivateProfileString WritePrivateProfileStringW
