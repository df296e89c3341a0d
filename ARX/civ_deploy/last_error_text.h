#pragma once
// The system's reason for the last failed file call, in the words the C
// library gives the same failure ("Permission denied"), as the program's
// other messages carry them.

#include <string>

std::wstring LastErrorText();
