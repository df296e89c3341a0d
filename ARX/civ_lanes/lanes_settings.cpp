#include "lanes_settings.h"

#include <cerrno>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "acad/acutads.h"
#include "reb/replacing_file.h"

#include "checked_format.h"
#include "lane_standards.h"
#include "lanes_msg.h"
#include "stored_number.h"
#include "support_file.h"
#include "wide_text.h"

namespace {

// A line is read as at most this many bytes, its end (LF or CR LF) not
// counted; the rest comes as the next line.
constexpr int kMaxLineBytes = 2046;

// The settings file holds a few dozen lines: a file larger than this is no
// settings file, and is refused before it is read.
constexpr long long kMaxSettingsBytes = 1 << 20;

// The one open of the settings file, for reading and for rewriting. A file
// too large is named once per file as it stands (several settings are read
// by one command).
FILE* OpenSettings(const CString& path, bool* notSettings, int* openError = nullptr, CString* why = nullptr)
{
    FILE* file = _wfopen(path, L"rb");
    if (openError != nullptr)
        *openError = file == nullptr ? errno : 0;
    struct stat info {};
    if (file != nullptr && ::fstat(fileno(file), &info) == 0 && info.st_size > kMaxSettingsBytes) {
        std::fclose(file);
        static CString named;
        CString note;
        note.Format(L"%s: %lld bytes, more than a settings file holds; it is not read.", path.GetString(),
                    static_cast<long long>(info.st_size));
        const CString stamp = note + CString(std::to_wstring(static_cast<long long>(info.st_mtime)).c_str());
        if (stamp != named)
            acutPrintf(L"\n%s", note.GetString());
        named = stamp;
        if (notSettings != nullptr)
            *notSettings = true;
        if (why != nullptr)
            why->Format(CheckedFormat(GetMsg(0, 10173), L"%s bytes, more than a settings file holds"),
                        std::to_wstring(static_cast<long long>(info.st_size)).c_str());
        return nullptr;
    }
    return file;
}

bool ReadLine(FILE* file, CString& line)
{
    char bytes[kMaxLineBytes + 1];
    if (std::fgets(bytes, sizeof bytes, file) == nullptr)
        return false;
    std::vector<wchar_t> wide(std::strlen(bytes) + 1);
    AnsiToWide(wide.data(), bytes);
    line = wide.data();
    line.TrimRight(L'\n');
    line.TrimRight(L'\r');
    return true;
}

// Position of the opening tag when line holds key with a value of at least one
// character between its tags, else -1.
int FindSettingLine(const CString& line, const CString& key, CString* value)
{
    const int open = line.Find(L"<" + key + L">");
    if (open < 0)
        return -1;
    const int valueStart = open + key.GetLength() + 2;
    const int close = line.Find(L"</" + key + L">", valueStart);
    if (close <= valueStart)
        return -1;
    if (value != nullptr)
        *value = line.Mid(valueStart, close - valueStart);
    return open;
}

CString SettingLine(int indent, const CString& key, const CString& value)
{
    return CString(L' ', indent) + L"<" + key + L">" + value + L"</" + key + L">";
}

// The element that encloses the file: the first one opened on a line that
// does not also close it. Empty when there is none.
CString RootElementName(const std::vector<CString>& lines, int* indent)
{
    for (const CString& line : lines) {
        for (int at = line.Find(L'<'); at >= 0; at = line.Find(L'<', at + 1)) {
            const wchar_t first = line.GetAt(at + 1);
            if (first == L'?' || first == L'!' || first == L'/' || first == L'\0')
                continue;
            int end = at + 1;
            while (end < line.GetLength() && std::wcschr(L" \t>/", line.GetAt(end)) == nullptr)
                ++end;
            const CString name = line.Mid(at + 1, end - at - 1);
            if (line.Find(L"</" + name + L">", end) >= 0 || line.GetAt(end) == L'/')
                continue;
            *indent = at;
            return name;
        }
    }
    return CString();
}

// The lines of a settings file. A file holding a zero byte or a line too
// long to be a setting is not text this reader understands; rewriting it
// line by line would lose what it holds, so it is refused, and *why says so.
bool ReadTextLines(const CString& path, std::vector<CString>& lines, bool* notSettings, CString* why)
{
    FILE* in = OpenSettings(path, notSettings, nullptr, why);
    if (in == nullptr)
        return false;
    std::string bytes;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;)
        bytes.append(chunk, n);
    const bool readError = std::ferror(in) != 0;
    std::fclose(in);
    if (readError)
        return false;
    size_t lineStart = 0;
    bool text = bytes.find('\0') == std::string::npos;
    if (!text && why != nullptr)
        *why = GetMsg(0, 10158);
    for (size_t at = 0, number = 1; text && at <= bytes.size(); ++at) {
        if (at < bytes.size() && bytes[at] != '\n')
            continue;
        const size_t end = at < bytes.size() ? at + 1 : at;
        // The line's own bytes: its LF and a CR before it are its end.
        size_t length = at - lineStart;
        if (length > 0 && at < bytes.size() && bytes[at - 1] == '\r')
            --length;
        if (length > static_cast<size_t>(kMaxLineBytes)) {
            text = false;
            if (why != nullptr)
                why->Format(CheckedFormat(GetMsg(0, 10159), L"line %d is longer than %d bytes"),
                            static_cast<int>(number), kMaxLineBytes);
            break;
        }
        ++number;
        if (end > lineStart) {
            std::string piece = bytes.substr(lineStart, end - lineStart);
            std::vector<wchar_t> wide(piece.size() + 1);
            AnsiToWide(wide.data(), piece.c_str());
            CString line = wide.data();
            line.TrimRight(L'\n');
            line.TrimRight(L'\r');
            lines.push_back(line);
        }
        lineStart = end;
    }
    if (!text && notSettings != nullptr)
        *notSettings = true;
    return text;
}

bool WriteLine(FILE* file, const CString& line)
{
    WriteWideText(file, line + L"\r\n");
    return std::ferror(file) == 0;
}

}  // namespace

namespace {

// Why a settings file that is there cannot be read as settings text; empty
// when it can, or when there is none.
CString UnreadableReason(FILE* file, int openError)
{
    // No file is no settings, and a file too large was named when opened.
    if (file == nullptr)
        return openError == 0 || openError == ENOENT ? CString() : CString(std::strerror(openError));
    char head[4096];
    const size_t n = std::fread(head, 1, sizeof head, file);
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::rewind(file);
    if (error != 0)
        return CString(std::strerror(error));
    if (n == 0)
        return GetMsg(0, 10156);
    // Read byte for byte, a UTF-16 file gives no key at all: said, not
    // taken as a file without settings.
    if (n >= 2 && ((head[0] == '\xFF' && head[1] == '\xFE') || (head[0] == '\xFE' && head[1] == '\xFF')))
        return GetMsg(0, 10157);
    if (std::memchr(head, '\0', n) != nullptr)
        return GetMsg(0, 10158);
    return CString();
}

}  // namespace

CString ReadSetting(const wchar_t* key, CString* unreadable)
{
    const CString wantedKey = key != nullptr ? key : L"";
    CString value;
    if (unreadable != nullptr)
        unreadable->Empty();
    const CString path = FindSupportFile(kSettingsFileName);
    int openError = 0;
    FILE* file = OpenSettings(path, nullptr, &openError);
    const CString reason = UnreadableReason(file, openError);
    if (unreadable != nullptr)
        *unreadable = reason;
    if (file == nullptr || !reason.IsEmpty()) {
        if (file != nullptr)
            std::fclose(file);
        return value;
    }
    CString line;
    while (ReadLine(file, line))
        if (FindSettingLine(line, wantedKey, &value) >= 0)
            break;
    std::fclose(file);
    return value;
}

int WriteSetting(const wchar_t* key, const wchar_t* value, bool* notSettings, CString* failure)
{
    if (failure != nullptr)
        failure->Empty();
    if (notSettings != nullptr)
        *notSettings = false;
    const CString wantedKey = key != nullptr ? key : L"";
    // An empty key would add a "<></>" line that no reader can use.
    if (wantedKey.IsEmpty())
        return 0;
    const CString newValue = value != nullptr ? value : L"";
    const CString path = FindSupportFile(kSettingsFileName);
    const int dot = path.ReverseFind(L'.');
    if (dot <= 0)
        return 0;
    const CString settings = path.Left(dot) + L".xml";
    std::vector<CString> lines;
    CString why;
    if (!ReadTextLines(settings, lines, notSettings, &why)) {
        if (failure != nullptr && !why.IsEmpty())
            *failure = why;
        return 0;
    }

    std::vector<CString> written;
    bool keyFound = false;
    for (const CString& text : lines) {
        const int open = FindSettingLine(text, wantedKey, nullptr);
        if (open >= 0) {
            written.push_back(SettingLine(open, wantedKey, newValue));
            keyFound = true;
        } else {
            written.push_back(text);
        }
    }
    if (!keyFound) {
        // A key without a line goes before the line that closes the root
        // element, one step deeper than the root; without a root, at the end.
        int rootIndent = 0;
        const CString root = RootElementName(lines, &rootIndent);
        const CString closing = L"</" + root + L">";
        size_t at = written.size();
        if (!root.IsEmpty()) {
            while (at > 0 && written[at - 1].Find(closing) < 0)
                --at;
            at = at > 0 ? at - 1 : written.size();
        }
        written.insert(written.begin() + static_cast<std::ptrdiff_t>(at),
                       SettingLine(root.IsEmpty() ? 0 : rootIndent + 2, wantedKey, newValue));
    }

    // Written where the name stands, beside the file, and moved over it only
    // when complete, so a failed write leaves the old settings whole; a link
    // there (a received folder may bring one) is replaced, never written
    // through, and a dangling one never sends the write to the module
    // folder's file of every user.
    CString target = SupportFileToWrite(kSettingsFileName);
    if (target.IsEmpty())
        target = settings;
    reb::ReplacingFile out;
    bool ok = out.Open(target, false, reb::AtALink::kReplaceLink);
    for (size_t i = 0; ok && i < written.size(); ++i)
        ok = WriteLine(out.Stream(), written[i]);
    if (!ok || !out.Commit()) {
        if (failure != nullptr)
            failure->Format(L"%s (%s)", target.GetString(), out.Reason().c_str());
        return 0;
    }
    return static_cast<int>(written.size());
}

CString GetStandardSetting()
{
    return ReadSetting(L"Standard");
}

namespace {

void NameUnusableSetting(const wchar_t* key, const CString& value, const CString& reason, const wchar_t* used)
{
    CString text;
    text.Format(CheckedFormat(GetMsg(0, 10146), L"\nEinstellungsdatei %s, %s \"%s\": %s; es gilt %s.\n"),
                FindSupportFile(kSettingsFileName).GetString(), key, value.GetString(), reason.GetString(), used);
    acutPrintf(L"%s", text.GetString());
}

}  // namespace

namespace {

// The setting of key as its reader takes it; a settings file that is there
// but cannot be read is named with the reason and the default (used).
CString SettingOrSay(const wchar_t* key, const wchar_t* used)
{
    CString reason;
    const CString value = ReadSetting(key, &reason);
    if (!reason.IsEmpty()) {
        CString text;
        text.Format(CheckedFormat(GetMsg(0, 10155),
                                  L"\nEinstellungsdatei %s kann nicht gelesen werden: %s; f\u00fcr %s gilt %s.\n"),
                    FindSupportFile(kSettingsFileName).GetString(), reason.GetString(), key, used);
        acutPrintf(L"%s", text.GetString());
    }
    return value;
}

}  // namespace

CString StandardInForce()
{
    const CString value = SettingOrSay(L"Standard", L"DEU");
    if (IsLaneStandard(value))
        return value;
    if (!value.IsEmpty()) {
        CString reason;
        reason.Format(CheckedFormat(GetMsg(0, 10148), L"keine der Normen %s"), LaneStandardList().GetString());
        NameUnusableSetting(L"Standard", value, reason, L"DEU");
    }
    return L"DEU";
}

int RoadwayColorIndex()
{
    const CString value = SettingOrSay(L"RoadwayColor", L"9");
    // Digits only: "3,5", "1e1" or "0x10" are no colour index, not 3, 1 or 0.
    long long color = 0;
    if (WholeNumber(value, 1, 255, color) && value.Find(L'-') < 0 && value.Find(L'+') < 0)
        return static_cast<int>(color);
    if (!value.IsEmpty())
        NameUnusableSetting(L"RoadwayColor", value, GetMsg(0, 10147), L"9");
    return 9;
}

int SetStandardSetting(const wchar_t* value, bool* notSettings, CString* failure)
{
    return WriteSetting(L"Standard", value, notSettings, failure);
}
