#include "wide_text.h"

#include <cstring>
#include <string>

#include "win/codepage.h"

int AnsiToWide(wchar_t* out, const char* in)
{
    const std::size_t bytes = std::strlen(in);
    vantor::win::mbstowcs(out, in, bytes);
    out[bytes] = L'\0';
    return static_cast<int>(bytes);
}

int WriteWideText(FILE* file, const wchar_t* text)
{
    if (text == nullptr)
        return 0;
    // Every character gets its byte: the text is not cut at its character count.
    const std::wstring_view wide(text);
    const std::string bytes = vantor::win::WideToAnsi(wide);
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    return static_cast<int>(wide.size());
}
