#pragma once
// The plug-in's texts by number, read from its quoted-line message file;
// built-in English defaults for the few texts needed without it.

#include <string>

#include "win/cstring.h"

namespace civreb66 {

constexpr int kMessageCount = 1024;
constexpr int kMessageUnits = 256;
constexpr int kMessageKept = 254;  // characters of one entry at most
constexpr const wchar_t* kMessageFileName = L"CIV_REB_OKSTRA_MSG.txt";

// Line n fills entry n: the text after its first character up to the next
// double quote or the line end (never part of the text). Returns the lines
// read, or -1 (defaults in the table) when the file cannot be opened. A file
// none of whose lines opens with a double quote and holds a text (empty, or
// in an encoding it is not read in) leaves the defaults alone in the table
// and *unused saying why.
int LoadMessageTableFromFile(const wchar_t* path, std::wstring* unused = nullptr);
// A copy of entry id; empty out of range.
CString GetMessageText(int id);
// Empties the table, as at module load.
void ClearMessageTable();

}  // namespace civreb66
