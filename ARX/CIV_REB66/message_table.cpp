#include "message_table.h"

#include <cstring>
#include <string_view>

#include "checked_format.h"
#include "reb/record_reader.h"

namespace civreb66 {

namespace {

wchar_t g_messages[kMessageCount][kMessageUnits];

struct DefaultMessage {
    int id;
    const wchar_t* text;
};

const DefaultMessage kDefaults[] = {
    {1, L"Unable to find AutoCAD!"},
    {2, L"Unable to find Civil 3D!"},
    {3, L"files"},
    {4, L"All"},
    {109, L"Alignment was not specified!"},
    {110, L"Site was not specified!"},
    {111, L"Input file was not specified!"},
};

void Store(int id, std::wstring_view text)
{
    const size_t kept = text.size() < kMessageKept ? text.size() : kMessageKept;
    text.copy(g_messages[id], kept);
    g_messages[id][kept] = L'\0';
}

}  // namespace

void ClearMessageTable()
{
    std::memset(g_messages, 0, sizeof g_messages);
}

int LoadMessageTableFromFile(const wchar_t* path)
{
    reb::RecordLineSource lines(path);
    if (!lines.IsOpen()) {
        for (const DefaultMessage& entry : kDefaults)
            Store(entry.id, entry.text);
        return -1;
    }
    int count = 0;
    std::wstring_view line;
    while (count < kMessageCount && lines.Next(line)) {
        // The line end is no part of a message, also where no quote closes
        // it: an empty line is the empty message whatever its line end.
        while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
            line.remove_suffix(1);
        // The first character is the opening quote, whatever it is.
        std::wstring_view text = line.empty() ? line : line.substr(1);
        const size_t quote = text.find(L'"');
        if (quote != std::wstring_view::npos)
            text = text.substr(0, quote);
        Store(count, text);
        RememberMessageSource(g_messages[count], path, count + 1);
        ++count;
    }
    return count;
}

CString GetMessageText(int id)
{
    if (id < 0 || id >= kMessageCount)
        return CString();
    return CString(g_messages[id]);
}

}  // namespace civreb66
