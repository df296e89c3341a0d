#pragma once
// The plug-in's texts by number: the string table of its resource library,
// else the built-in English defaults.

#include "win/mfc.h"

namespace civreb {

constexpr int kMessageCount = 1024;
constexpr int kMessageUnits = 256;  // per entry, terminator included
constexpr int kDefaultMessageCount = 300;

// The resource library, loaded at start; null when neither name loads.
HINSTANCE ResourceLibrary();
// Loads "CIV_REBdeuRes.dll", else "CIV_REBRes.dll"; without either it shows
// the failure and the plug-in goes on with its defaults.
void LoadResourceLibrary();
void FreeResourceLibrary();

// Fills the table once per load: from the library's string table when its
// first block is there, else from the defaults.
void LoadMessageTable();
// A new copy of entry n; empty for an empty entry or an id out of range.
CString GetMessageText(int n);

// The built-in text of id (empty when it has none).
const wchar_t* DefaultMessageText(int id);

}  // namespace civreb
