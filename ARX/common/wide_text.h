#pragma once
// Conversions between the system's 8-bit text (Windows-1252) and wide text.

#include <cstdio>

// Converts the zero-terminated bytes of in into out, which must hold one more
// wide character than in has bytes; returns the number of bytes.
int AnsiToWide(wchar_t* out, const char* in);

// Writes text to file as Windows-1252 bytes, verbatim (no formatting: a percent
// sign stays a percent sign); characters without a 1252 byte become '?'.
// Returns the number of characters of text.
int WriteWideText(FILE* file, const wchar_t* text);
