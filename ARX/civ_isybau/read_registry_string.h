#pragma once
// One text value of a registry key.

#include "win/mfc.h"
#include "win/registry.h"

// -1 when the key cannot be opened, 0 when the value does not exist, 1 when
// it does; text takes the data only when the value is a REG_SZ. A null
// valueName reads the key's default value.
int ReadRegistryString(HKEY root, const wchar_t* subKey, const wchar_t* valueName, CString& text);
