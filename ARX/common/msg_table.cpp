#include "msg_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "acad/acutads.h"
#include "checked_format.h"
#include "win/ui/dialog.h"
#include "support_file.h"
#include "support_file_lines.h"
#include "wide_text.h"

namespace {

// A line is read as at most this many characters; the rest comes as the next line.
constexpr int kMaxLineBytes = 2045;

// The plug-ins' own files hold a few hundred texts of a few thousand
// characters. A table costs many times its texts, so a received file holding
// far more is read no further than these.
constexpr size_t kMaxMessageTexts = 16384;
constexpr size_t kMaxMessageCharacters = size_t{1} << 20;

bool IsCSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r';
}

struct Escape {
    const wchar_t* sequence;
    wchar_t character;
};

// Search order decides between overlapping sequences.
constexpr Escape kEscapes[] = {
    {L"\\a", L'\a'}, {L"\\b", L'\b'}, {L"\\f", L'\f'},  {L"\\n", L'\n'},
    {L"\\r", L'\r'}, {L"\\t", L'\t'}, {L"\\v", L'\v'},  {L"\\'", L'\''},
    {L"\\\"", L'"'}, {L"\\\\", L'\\'}, {L"\\?", L'?'},
};

}  // namespace

void ReplaceMessageEscapes(CString& text)
{
    bool replaced = true;
    while (replaced) {
        replaced = false;
        for (const Escape& escape : kEscapes) {
            const int at = text.Find(escape.sequence);
            if (at < 0)
                continue;
            text = text.Left(at) + escape.character + text.Mid(at + 2);
            replaced = true;
            break;
        }
    }
}

CxMsg::CxMsg(const wchar_t* fileName, MissingFile report)
{
    const CString path = FindSupportFile(fileName);
    FILE* file = _wfopen(path, L"rb");
    if (file == nullptr) {
        if (report == MissingFile::ErrorBox) {
            CString text;
            text.Format(L"Error opening text file: %s", path.GetString());
            AfxMessageBox(text, MB_OK | MB_ICONERROR);
        } else {
            // On a line of its own, not run on after the command's name.
            acutPrintf(L"\nError opening text file: %s\n", path.GetString());
        }
        return;
    }
    if (report == MissingFile::CommandLine)
        m_fileName = fileName;
    SupportFileLines lines(file);
    std::wstring line;
    int lineNumber = 1;
    bool ended = false;
    std::unordered_set<unsigned int> numbers;
    size_t characters = 0;
    while (lines.Next(line, kMaxLineBytes, ended)) {
        characters += AddLine(line, path, lineNumber, numbers);
        if (numbers.size() > kMaxMessageTexts || characters > kMaxMessageCharacters) {
            acutPrintf(L"\n%s, line %d: the message file holds more texts than a plug-in has; the rest of it is "
                       L"not read.\n",
                       path.GetString(), lineNumber);
            break;
        }
        if (ended)
            ++lineNumber;
    }
    std::fclose(file);
    // A file in another encoding (EBCDIC, UTF-16 without its mark) reads as
    // lines without a number: said, rather than every text gone without a word.
    bool anyText = false;
    for (int i = 0; i < static_cast<int>(m_entries.GetSize()) && !anyText; ++i)
        anyText = !m_entries.GetAt(i)->text.IsEmpty();
    if (!anyText) {
        DropEntries();
        acutPrintf(L"\n%s: %s; it is not used.\n", path.GetString(),
                   UnusedMessageFile(lines, L"numbered").c_str());
    }
}

std::wstring UnusedMessageFile(const SupportFileLines& lines, const wchar_t* kind)
{
    if (lines.Empty())
        return L"the message file is empty";
    return std::wstring(L"the message file holds no ") + kind + L" text (read as " +
           vantor::win::TextEncodingName(lines.Encoding()) + L")";
}

CxMsg::~CxMsg() { DropEntries(); }

void CxMsg::DropEntries()
{
    for (int i = 0; i < static_cast<int>(m_entries.GetSize()); ++i)
        delete m_entries.GetAt(i);
    m_entries.RemoveAll();
}

size_t CxMsg::AddLine(const std::wstring& line, const CString& path, int lineNumber,
                      std::unordered_set<unsigned int>& numbers)
{
    const wchar_t* p = line.c_str();
    while (IsCSpace(*p))
        ++p;
    // 32-bit arithmetic that wraps, as the message numbers are 32-bit.
    unsigned int number = 0;
    while (*p >= L'0' && *p <= L'9')
        number = number * 10u + static_cast<unsigned int>(*p++ - L'0');
    // Only the first line of a number is ever found: the others cost nothing.
    if (number == 0 || !numbers.insert(number).second)
        return 0;
    while (IsCSpace(*p))
        ++p;
    // A message is a C string: a zero ends it.
    CString text(p);
    ReplaceMessageEscapes(text);
    RememberMessageSource(text, path, lineNumber);
    m_entries.Add(new msgstr{static_cast<int>(number), text});
    return static_cast<size_t>(text.GetLength());
}

CString CxMsg::Find(int number) const
{
    for (int i = 0; i < static_cast<int>(m_entries.GetSize()); ++i) {
        const msgstr* entry = m_entries.GetAt(i);
        if (entry->number == number)
            return entry->text;
    }
    CString missing;
    missing.Format(L"*%d*", number);
    return missing;
}
