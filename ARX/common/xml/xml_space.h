#pragma once
// White space as the C library classifies it, for the XML reader and writer.

#include "win/mfc.h"

inline bool IsXmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

inline bool IsXmlWhiteOnly(const CString& text)
{
    for (int i = 0; i < text.GetLength(); ++i)
        if (!IsXmlSpace(text.GetString()[i]))
            return false;
    return true;
}
