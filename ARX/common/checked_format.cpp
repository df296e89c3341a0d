#include "checked_format.h"

#include <cwchar>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "acad/acutads.h"

namespace {

enum class Refusal { None, Arguments, WideField };

struct Kinds {
    std::wstring kinds;
    Refusal refusal = Refusal::None;
};

// Digits of a width or precision; false when they pass kMaxMessageField
// (read without ever overflowing, however many digits there are).
bool BoundedField(const wchar_t*& p)
{
    int value = 0;
    bool fits = true;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        if (fits)
            value = value * 10 + (*p - L'0');
        fits = fits && value <= kMaxMessageField;
    }
    return fits;
}

// One letter per argument kind: i integer, f floating point, s wide string,
// c character; the reason when the text holds a conversion we do not accept.
Kinds ArgumentKinds(const wchar_t* format)
{
    Kinds result;
    for (const wchar_t* p = format; *p != L'\0'; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        if (*p == L'%')
            continue;
        while (*p != L'\0' && std::wcschr(L"-+ #0", *p) != nullptr)
            ++p;
        bool fits = BoundedField(p);
        if (*p == L'.') {
            ++p;
            fits = BoundedField(p) && fits;
        }
        if (!fits) {
            result.refusal = Refusal::WideField;
            return result;
        }
        switch (*p) {
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'o':
            result.kinds += L'i';
            break;
        case L'f': case L'F': case L'e': case L'E': case L'g': case L'G': case L'a': case L'A':
            result.kinds += L'f';
            break;
        case L's':
            result.kinds += L's';
            break;
        case L'c':
            result.kinds += L'c';
            break;
        default:  // '*', '$', length modifiers, %n, %p, a lone '%' at the end
            result.refusal = Refusal::Arguments;
            return result;
        }
    }
    return result;
}

Refusal Check(const wchar_t* format, const wchar_t* reference)
{
    if (format == nullptr || reference == nullptr)
        return Refusal::Arguments;
    const Kinds got = ArgumentKinds(format);
    if (got.refusal != Refusal::None)
        return got.refusal;
    const Kinds wanted = ArgumentKinds(reference);
    return wanted.refusal == Refusal::None && got.kinds == wanted.kinds ? Refusal::None
                                                                        : Refusal::Arguments;
}

struct Source {
    std::wstring text;
    bool named = false;  // each refused line is named once
};

std::mutex g_sourcesMutex;
std::map<std::pair<std::wstring, int>, Source> g_sources;

// The message file's line whose text the refused format begins with (a
// caller may append to it; the longest such text), named on the command
// line the first time only.
void NameRefusedLine(const wchar_t* format, Refusal refusal)
{
    const std::wstring_view text(format);
    std::lock_guard<std::mutex> lock(g_sourcesMutex);
    decltype(g_sources)::iterator found = g_sources.end();
    for (auto it = g_sources.begin(); it != g_sources.end(); ++it)
        if (text.starts_with(it->second.text) &&
            (found == g_sources.end() || it->second.text.size() > found->second.text.size()))
            found = it;
    if (found == g_sources.end() || found->second.named)
        return;
    found->second.named = true;
    if (refusal == Refusal::WideField)
        acutPrintf(L"\n%s, line %d: a field of the message is wider than %d characters; the built-in "
                   L"text is used.\n",
                   found->first.first.c_str(), found->first.second, kMaxMessageField);
    else
        acutPrintf(L"\n%s, line %d: the message asks for other values than the built-in text; the "
                   L"built-in text is used.\n",
                   found->first.first.c_str(), found->first.second);
}

}  // namespace

bool FormatMatchesReference(const wchar_t* format, const wchar_t* reference)
{
    return Check(format, reference) == Refusal::None;
}

const wchar_t* CheckedFormat(const wchar_t* format, const wchar_t* reference)
{
    const Refusal refusal = Check(format, reference);
    if (refusal == Refusal::None)
        return format;
    if (format != nullptr && *format != L'\0')
        NameRefusedLine(format, refusal);
    return reference;
}

void RememberMessageSource(const wchar_t* text, const wchar_t* file, int line)
{
    // Also a text without '%': it is refused where the built-in text asks for
    // values, and must be named then.
    if (text == nullptr || file == nullptr || *text == L'\0')
        return;
    std::lock_guard<std::mutex> lock(g_sourcesMutex);
    g_sources[{file, line}] = Source{text};
}
