#pragma once
// Texts of the command-line messages the surface readers print. The plug-in
// that links the readers hands in its message table; until it does, the
// built-in texts are used.

#include "win/cstring.h"

namespace reb {

constexpr int kMessageUnknownTriangleReference = 195;   // "%d" triangle, "%s" reference
constexpr int kMessageUnknownBreaklineReference = 196;  // "%d" file line, "%s" reference

using MessageTextSource = CString (*)(int id);

// Null restores the built-in texts.
void SetMessageTextSource(MessageTextSource source);
CString ReaderMessageText(int id);
// The text of id as the format for its fixed arguments: the source's text
// when it asks for the same arguments as the built-in text, else the
// built-in text, so a replaced message file cannot break the output.
CString ReaderMessageFormat(int id);

}  // namespace reb
