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

}  // namespace reb
