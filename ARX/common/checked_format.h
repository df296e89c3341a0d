#pragma once
// Guards format texts that come from outside (message files) before they are
// handed to printf-style output with fixed arguments.

// No field of a message text may be wider, nor more precise, than a message
// entry may be long: a wider field only takes memory (a received message
// file with "%99999999d" would otherwise make every line 100 MB).
constexpr int kMaxMessageField = 254;

// True when format asks for exactly the arguments that reference asks for:
// the same conversions in the same order, each of the same kind (integer,
// floating point, wide string, character), without '*' widths, positional
// arguments, length modifiers or "%n", and no width or precision above
// kMaxMessageField. Literal "%%" is allowed anywhere.
bool FormatMatchesReference(const wchar_t* format, const wchar_t* reference);

// format when it matches reference, else reference. A refused text that a
// message table read from a file (see RememberMessageSource) is named once,
// with its file and line, on the command line.
const wchar_t* CheckedFormat(const wchar_t* format, const wchar_t* reference);

// Called by the message tables for each text they read: where it stands, so
// that a refused format can name it. Empty texts are not kept, and a line
// read again replaces what was kept for it.
void RememberMessageSource(const wchar_t* text, const wchar_t* file, int line);
