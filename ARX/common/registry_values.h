#pragma once
// Values of a registry key, as the host's settings keep them.

#include "win/mfc.h"
#include "win/registry.h"

// Counts every value under root\subKey and appends name and text of each
// REG_SZ value to names and data (same index in both). -1 when the key cannot
// be opened; the arrays are not emptied.
int EnumRegistryValues(HKEY root, const wchar_t* subKey, CStringArray& names, CStringArray& data);
