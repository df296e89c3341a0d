/*
 * Replaces characters one for one, so the result is as long as the text.
 */
#include "file_name_part.h"

#include <cwchar>

CString FileNamePart(const wchar_t* text)
{
    CString part(text != nullptr ? text : L"");
    const int length = part.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t c = part[i];
        // Neighbours come from text, as part may already hold '_' there: "a..b" gives "a__b".
        const bool dotRun = c == L'.' && ((i > 0 && text[i - 1] == L'.') || (i + 1 < length && text[i + 1] == L'.'));
        if (c < 32 || std::wcschr(L"\\/:*?\"<>|", c) != nullptr || dotRun)
            part.SetAt(i, L'_');
    }
    return part;
}
