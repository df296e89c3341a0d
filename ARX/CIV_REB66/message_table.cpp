#include "message_table.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "checked_format.h"
#include "msg_table.h"
#include "reb/record_reader.h"
#include "support_file_lines.h"
#include "win/stdio.h"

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

void StoreDefaults()
{
    for (const DefaultMessage& entry : kDefaults)
        Store(entry.id, entry.text);
}

}  // namespace

void ClearMessageTable()
{
    std::memset(g_messages, 0, sizeof g_messages);
}

int LoadMessageTableFromFile(const wchar_t* path, std::wstring* unused)
{
    std::FILE* file = path ? _wfopen(path, L"rb") : nullptr;
    if (!file) {
        StoreDefaults();
        return -1;
    }
    SupportFileLines lines(file);
    int count = 0;
    std::wstring whole;
    bool ended = false;
    bool quoted = false;  // a line opened with a double quote holds a text
    while (count < kMessageCount && lines.Next(whole, reb::kMaxFragmentBytes, ended)) {
        // A message is a C string: a zero ends it.
        std::wstring_view line(whole.c_str());
        // The first character is the opening quote, whatever it is.
        std::wstring_view text = line.empty() ? line : line.substr(1);
        const size_t quote = text.find(L'"');
        if (quote != std::wstring_view::npos)
            text = text.substr(0, quote);
        quoted = quoted || (line.starts_with(L'"') && !text.empty());
        Store(count, text);
        RememberMessageSource(g_messages[count], path, count + 1);
        ++count;
    }
    std::fclose(file);
    // Lines in another encoding (EBCDIC, UTF-16 without its mark) open with
    // no quote: such a file is named and the built-in texts stand.
    if (!quoted) {
        ClearMessageTable();
        StoreDefaults();
        if (unused != nullptr)
            *unused = UnusedMessageFile(lines, L"quoted");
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
