#pragma once
// Builders of extended-data value chains. Each makes one cell in front of
// next, so a chain is built from its last value to its first; the result is
// null when no cell could be made. Free chains with acutRelRb.

#include "acad/dbhandle.h"
#include "acad/resbuf.h"

resbuf* NewStringRb(const wchar_t* text, resbuf* next);   // 1000, a copy of the text
resbuf* NewIntRb(int value, resbuf* next);                 // 1071
resbuf* NewRealRb(double value, resbuf* next);             // 1040
resbuf* NewHandleRb(const AcDbHandle& handle, resbuf* next);  // 1005, the handle as hexadecimal text
