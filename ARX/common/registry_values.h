#pragma once
// Values of a registry key, as the host's settings keep them: the one place
// plug-ins read the registry from.

#include "win/mfc.h"
#include "win/registry.h"

// Counts every value under root\subKey and appends name and text of each
// REG_SZ value to names and data (same index in both). -1 when the key cannot
// be opened; the arrays are not emptied.
int EnumRegistryValues(HKEY root, const wchar_t* subKey, CStringArray& names, CStringArray& data);

// -1 when the key cannot be opened for reading, 0 when the value does not
// exist, 1 when it does; text takes the data only when the value is a REG_SZ
// (other types leave it unchanged). A null valueName reads the key's default
// value.
int ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, CString& text);
