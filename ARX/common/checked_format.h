#pragma once
// Guards format texts that come from outside (message files) before they are
// handed to printf-style output with fixed arguments.

// True when format asks for exactly the arguments that reference asks for:
// the same conversions in the same order, each of the same kind (integer,
// floating point, wide string, character), without '*' widths, positional
// arguments, length modifiers or "%n". Literal "%%" is allowed anywhere.
bool FormatMatchesReference(const wchar_t* format, const wchar_t* reference);

// format when it matches reference, else reference.
const wchar_t* CheckedFormat(const wchar_t* format, const wchar_t* reference);
