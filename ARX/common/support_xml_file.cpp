/*
 * Reads an XML support file into memory, parses it and writes changed text back to the same path.
 * A SupportXmlFile carries the path, text, encoding and first fault from one step to the next.
 * Reading fills it, parsing may add a fault, and writing goes ahead only while there is none. The
 * read must therefore come first, and the same object must be passed on to the later steps.
 */
#include "support_xml_file.h"

#include <cerrno>
#include <cwctype>
#include <filesystem>
#include <string>
#include <system_error>

#include <sys/stat.h>

#include "reb/replacing_file.h"
#include "support_file.h"
#include "win/paths.h"
#include "win/stdio.h"
#include "xml/xml_node.h"

namespace fs = std::filesystem;

namespace {

// What stands at path when it is no file (or no link to one), in words;
// empty for a file. (Opening never waits on a FIFO; this gives the words.)
std::wstring NotAFile(const fs::path& path)
{
    std::error_code ec;
    // The first status describes the entry itself, the second what a link leads to. A link to a
    // regular file thus passes, while a dangling one is still seen as a link and gets its own
    // wording.
    const fs::file_status own = fs::symlink_status(path, ec);
    const fs::file_status target = fs::status(path, ec);
    if (fs::is_regular_file(target))
        return {};
    if (fs::is_symlink(own))
        return L"not a file (a link to " + vantor::win::PathToWide(fs::read_symlink(path, ec)) +
               L" that leads to no file)";
    switch (own.type()) {
    case fs::file_type::directory: return L"not a file (a folder)";
    case fs::file_type::fifo: return L"not a file (a FIFO)";
    case fs::file_type::socket: return L"not a file (a socket)";
    case fs::file_type::block:
    case fs::file_type::character: return L"not a file (a device)";
    default: return {};  // gone meanwhile, or not to be looked at: opening it says why
    }
}

// Returns the object it was given, so that a caller can record the fault and return in one
// statement. It overwrites an earlier fault; keeping the first one is up to the caller.
SupportXmlFile& Refuse(SupportXmlFile& file, SupportXmlFault fault, const CString& reason)
{
    file.fault = fault;
    file.reason = reason;
    return file;
}

CString TooLarge(const SupportXmlKind& kind, unsigned long long size)
{
    return (std::to_wstring(size) + L" bytes, more than " + kind.holds + L" holds").c_str();
}

bool OnlyWhiteSpace(const std::wstring& text)
{
    // An empty text counts as white space, since the loop finds nothing against it.
    for (const wchar_t c : text)
        if (!std::iswspace(c))
            return false;
    return true;
}

// Line and column (from 1) of a position in text.
void LineAndColumn(const wchar_t* text, const wchar_t* position, int& line, int& column)
{
    line = 1;
    column = 1;
    for (const wchar_t* p = text; p != nullptr && *p != 0 && p < position; ++p) {
        if (*p == L'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace

// Empty, wrongly declared and unparsable files count as read, because their bytes were taken in.
// Without a fault the answer depends on whether the name was found.
bool SupportXmlFile::Read() const
{
    switch (fault) {
    case SupportXmlFault::kNotAFile:
    case SupportXmlFault::kCannotOpen:
    case SupportXmlFault::kTooLarge:
    case SupportXmlFault::kEncodingNotRead: return false;
    default: return Found();
    }
}

SupportXmlFile ReadSupportXmlFile(const SupportXmlKind& kind)
{
    SupportXmlFile file;
    // A name that stands nowhere leaves the path empty and the fault at kNone, so callers must ask
    // Found() as well as look at the fault.
    file.path = StandingSupportFile(kind.name);
    if (file.path.IsEmpty())
        return file;
    const fs::path native = vantor::win::NativePath(file.path.GetString());
    const std::wstring notAFile = NotAFile(native);
    if (!notAFile.empty())
        return Refuse(file, SupportXmlFault::kNotAFile, notAFile.c_str());
    std::string bytes;
    if (!vantor::win::ReadRegularFile(native.c_str(), bytes, kind.maxBytes)) {
        // Larger than the limit (refused before reading), or refused by the system.
        struct stat info {};
        // The size is fetched here because the refused read gave no bytes to count; the message
        // needs it.
        if (errno == EFBIG && ::stat(native.c_str(), &info) == 0) {
            file.size = static_cast<unsigned long long>(info.st_size);
            return Refuse(file, SupportXmlFault::kTooLarge, TooLarge(kind, file.size));
        }
        return Refuse(file, SupportXmlFault::kCannotOpen, vantor::win::OpenErrorText(errno).c_str());
    }
    file.size = bytes.size();
    file.text = XmlFileToWide(bytes);
    const std::wstring& problem = file.text.problem;
    // This test comes before the one for white space: an unread encoding leaves the text empty and
    // would otherwise be reported as an empty file.
    if (file.text.encoding == vantor::win::TextEncoding::kUnread)
        return Refuse(file, SupportXmlFault::kEncodingNotRead, problem.c_str());
    if (OnlyWhiteSpace(file.text.text))
        return Refuse(file, SupportXmlFault::kEmpty, L"empty");
    // The text is kept for use, so Read() is true, but the fault makes Writable() false and the
    // file is not overwritten.
    if (!problem.empty())
        return Refuse(file, SupportXmlFault::kNotAsDeclared, problem.c_str());
    return file;
}

bool ParseSupportXml(SupportXmlFile& file, XmlNode& root)
{
    // As a text-mode read would give it.
    std::wstring text;
    const std::wstring& read = file.text.text;
    text.reserve(read.size());
    // Only a CR directly before an LF is dropped; a lone CR stays in the text.
    for (size_t i = 0; i < read.size(); ++i)
        if (!(read[i] == L'\r' && i + 1 < read.size() && read[i + 1] == L'\n'))
            text += read[i];
    // The error fields are reset in a local copy, so the shared defaults are not changed by a
    // parse.
    XmlParseInfo info = XmlDefaultParseInfo;
    info.errorOccurred = false;
    info.errorPosition = nullptr;
    info.errorCode = 0;
    info.errorText.Empty();
    const wchar_t* end = root.Load(text.c_str(), &info);
    CString reason;
    if (info.errorOccurred) {
        int line = 0, column = 0;
        // The error position points into the local text, not into file.text, so the line is
        // counted in the same buffer that was parsed.
        LineAndColumn(text.c_str(), info.errorPosition, line, column);
        reason.Format(L"XML error %d (%s) at line %d, column %d", info.errorCode, info.errorText.GetString(), line,
                      column);
    } else if (end == nullptr) {
        reason = L"no XML element";
    }
    // An earlier fault stays as the first reason found; the result still tells that this parse
    // failed.
    if (!reason.IsEmpty() && file.fault == SupportXmlFault::kNone)
        Refuse(file, SupportXmlFault::kDoesNotParse, reason);
    return reason.IsEmpty();
}

bool WriteSupportXmlFile(const SupportXmlFile& file, std::wstring_view text, CString* failure, bool* lossy)
{
    if (!file.Writable()) {
        if (failure != nullptr)
            *failure = file.Found() ? file.reason : CString(L"no such file");
        return false;
    }
    const std::string bytes = XmlWideToFile(text, file.text, lossy);
    reb::ReplacingFile out;
    // The steps run in this order and stop at the first failure, so Commit is not reached unless
    // the whole text was written.
    if (out.Open(file.path, false, reb::AtALink::kReplaceLink) && out.Write(bytes.data(), bytes.size()) &&
        out.Commit())
        return true;
    if (failure != nullptr)
        *failure = out.Reason().c_str();
    return false;
}
