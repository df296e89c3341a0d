#pragma once
// The plug-in's texts by number, read from its quoted-line message file;
// built-in English defaults for the few texts needed without it.

#include "win/cstring.h"

namespace civreb66 {

constexpr int kMessageCount = 1024;
constexpr int kMessageUnits = 256;
constexpr int kMessageKept = 254;  // characters of one entry at most
constexpr const wchar_t* kMessageFileName = L"CIV_REB_OKSTRA_MSG.txt";

// Line n fills entry n: the text after its first character up to the next
// double quote or the line end (never part of the text). Returns the lines read, or -1 (defaults in the table) when
// the file cannot be opened.
int LoadMessageTableFromFile(const wchar_t* path);
// A copy of entry id; empty out of range.
CString GetMessageText(int id);
// Empties the table, as at module load.
void ClearMessageTable();

}  // namespace civreb66
