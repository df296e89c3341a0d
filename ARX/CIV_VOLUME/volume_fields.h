#pragma once
// Number and name fields of the volume procedures' records and listing.
// Kept together so that a second plug-in can take the rule over whole.

#include <string>

// "%.3f" of value with blanks in front to width + 1 characters; a longer text
// stays whole.
std::wstring FormatFixed3(double value, int width);
