#include "lanes_settings.h"

#include <cwchar>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "acad/acutads.h"

#include "checked_format.h"
#include "lane_standards.h"
#include "lanes_msg.h"
#include "stored_number.h"
#include "support_file.h"
#include "support_xml_file.h"
#include "win/paths.h"
#include "xml/xml_node.h"

namespace {

// The longest line of settings text, its end (LF or CR LF) not counted: a
// file holding a longer one is not what the settings were written as, and
// is not rewritten.
constexpr int kMaxLineBytes = 2046;

// The settings file holds a few dozen lines: a file larger than this is no
// settings file, and is refused before it is read.
constexpr unsigned long long kMaxSettingsBytes = 1 << 20;

const SupportXmlKind kSettingsKind{kSettingsFileName, kMaxSettingsBytes, L"a settings file"};

// The settings file as read, split into its lines (LF ends one, a CR before
// it goes with it).
struct SettingsText {
    SupportXmlFile file;
    std::vector<CString> lines;
    // Why no setting is read from it, and why it is not written back; empty
    // when it is read, or may be written back.
    CString unreadable;
    CString notWritten;
};

// A file too large is named once per file as it stands (several settings
// are read by one command).
void NameTooLarge(const SupportXmlFile& file)
{
    static CString named;
    CString note;
    note.Format(L"%s: %llu bytes, more than a settings file holds; it is not read.", file.path.GetString(),
                file.size);
    struct stat info {};
    const long long stamp = ::stat(vantor::win::NativePath(file.path.GetString()).c_str(), &info) == 0
                                ? static_cast<long long>(info.st_mtime)
                                : 0;
    const CString seen = note + CString(std::to_wstring(stamp).c_str());
    if (seen != named)
        acutPrintf(L"\n%s", note.GetString());
    named = seen;
}

// The reason a file that is there is not settings text, in the plug-in's
// words where it has them.
CString NotSettingsReason(const SupportXmlFile& file)
{
    CString why;
    switch (file.fault) {
    case SupportXmlFault::kTooLarge:
        why.Format(CheckedFormat(GetMsg(0, 10173), L"%s bytes, more than a settings file holds"),
                   std::to_wstring(file.size).c_str());
        return why;
    case SupportXmlFault::kEmpty: return GetMsg(0, 10156);
    default: return file.reason;
    }
}

SettingsText ReadSettingsText()
{
    SettingsText settings;
    SupportXmlFile& file = settings.file;
    file = ReadSupportXmlFile(kSettingsKind);
    if (!file.Found())
        return settings;
    if (file.fault == SupportXmlFault::kTooLarge)
        NameTooLarge(file);
    if (!file.Read() || file.fault == SupportXmlFault::kEmpty) {
        settings.unreadable = settings.notWritten = NotSettingsReason(file);
        return settings;
    }
    const std::wstring& text = file.text.text;
    // Settings text never holds a zero: a file that does is no text file.
    if (text.find(L'\0') != std::wstring::npos) {
        settings.unreadable = settings.notWritten = GetMsg(0, 10158);
        return settings;
    }
    for (size_t start = 0, number = 1; start < text.size(); ++number) {
        const size_t lf = text.find(L'\n', start);
        const size_t next = lf == std::wstring::npos ? text.size() : lf + 1;
        size_t length = (lf == std::wstring::npos ? text.size() : lf) - start;
        if (lf != std::wstring::npos && length > 0 && text[lf - 1] == L'\r')
            --length;
        if (length > static_cast<size_t>(kMaxLineBytes) && settings.notWritten.IsEmpty())
            settings.notWritten.Format(CheckedFormat(GetMsg(0, 10159), L"line %d is longer than %d bytes"),
                                       static_cast<int>(number), kMaxLineBytes);
        CString line(text.substr(start, length).c_str());
        line.TrimRight(L'\r');
        settings.lines.push_back(line);
        start = next;
    }
    // A file cut short, or with tags that do not close, is not taken for
    // one that holds fewer settings.
    XmlNode root;
    if (!ParseSupportXml(file, root)) {
        settings.unreadable = settings.notWritten = file.reason;
        settings.lines.clear();
        return settings;
    }
    if (settings.notWritten.IsEmpty())
        settings.notWritten = file.reason;
    return settings;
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

}  // namespace

CString ReadSetting(const wchar_t* key, CString* unreadable)
{
    const CString wantedKey = key != nullptr ? key : L"";
    const SettingsText settings = ReadSettingsText();
    if (unreadable != nullptr)
        // A file too large was named when it was read.
        *unreadable = settings.file.fault == SupportXmlFault::kTooLarge ? CString() : settings.unreadable;
    CString value;
    for (const CString& line : settings.lines)
        if (FindSettingLine(line, wantedKey, &value) >= 0)
            break;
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
    const SettingsText settings = ReadSettingsText();
    if (!settings.file.Found())
        return 0;
    // Rewriting a file not read whole and as meant would lose what it holds.
    if (!settings.notWritten.IsEmpty()) {
        if (notSettings != nullptr)
            *notSettings = true;
        if (failure != nullptr)
            *failure = settings.notWritten;
        return 0;
    }
    const std::vector<CString>& lines = settings.lines;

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

    // Written where the file was read, in its encoding, and put in its place
    // only when complete, so a failed write leaves the old settings whole; a
    // link there (a received folder may bring one) is replaced, never
    // written through.
    std::wstring text;
    for (const CString& line : written)
        text += std::wstring(line.GetString()) + L"\r\n";
    CString why;
    if (!WriteSupportXmlFile(settings.file, text, &why)) {
        if (failure != nullptr)
            failure->Format(L"%s (%s)", settings.file.path.GetString(), why.GetString());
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
                StandingSupportFile(kSettingsFileName).GetString(), key, value.GetString(), reason.GetString(), used);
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
                    StandingSupportFile(kSettingsFileName).GetString(), reason.GetString(), key, used);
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
