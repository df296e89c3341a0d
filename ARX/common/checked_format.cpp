#include "checked_format.h"

#include <cwchar>
#include <optional>
#include <string>

namespace {

// One letter per argument kind: i integer, f floating point, s wide string, c character.
// Empty optional when the text holds a conversion we do not accept.
std::optional<std::wstring> ArgumentKinds(const wchar_t* format)
{
    std::wstring kinds;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        while (*p != L'\0' && std::wcschr(L"-+ #0", *p) != nullptr)
            ++p;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        if (*p == L'.') {
            ++p;
            while (*p >= L'0' && *p <= L'9')
                ++p;
        }
        switch (*p) {
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
            kinds += L'i';
            break;
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
            kinds += L'f';
            break;
        case L's':
            kinds += L's';
            break;
        case L'c':
            kinds += L'c';
            break;
        default:  // '*', '$', length modifiers, %n, %p, a lone '%' at the end
            return std::nullopt;
        }
    }
    return kinds;
}

}  // namespace

bool FormatMatchesReference(const wchar_t* format, const wchar_t* reference)
{
    if (format == nullptr || reference == nullptr)
        return false;
    const auto got = ArgumentKinds(format);
    const auto wanted = ArgumentKinds(reference);
    return got && wanted && *got == *wanted;
}

const wchar_t* CheckedFormat(const wchar_t* format, const wchar_t* reference)
{
    return FormatMatchesReference(format, reference) ? format : reference;
}
