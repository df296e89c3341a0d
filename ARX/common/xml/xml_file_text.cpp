#include "xml/xml_file_text.h"

#include <algorithm>
#include <cctype>

#include "win/codepage.h"
#include "win/text_file.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

struct Signature {
    std::string_view bytes;
    XmlFileEncoding encoding;
};

// UTF-32 LE's mark begins as UTF-16 LE's does, so it is tried first.
constexpr Signature kMarks[] = {
    {"\xFF\xFE\0\0"sv, XmlFileEncoding::kUtf32Le},
    {"\0\0\xFE\xFF"sv, XmlFileEncoding::kUtf32Be},
    {"\xFF\xFE"sv, XmlFileEncoding::kUtf16Le},
    {"\xFE\xFF"sv, XmlFileEncoding::kUtf16Be},
};

// Without a mark, the "<" or "<?" a document starts with tells a wide
// encoding from the 8-bit ones, as XML readers tell them.
constexpr Signature kOpenings[] = {
    {"\0\0\0<"sv, XmlFileEncoding::kUtf32Be},
    {"<\0\0\0"sv, XmlFileEncoding::kUtf32Le},
    {"\0<\0?"sv, XmlFileEncoding::kUtf16Be},
    {"<\0?\0"sv, XmlFileEncoding::kUtf16Le},
};

// "<?xm" in EBCDIC: no character of it reads as meant in any encoding taken.
constexpr std::string_view kEbcdicOpening = "\x4C\x6F\xA7\x94";

bool IsUtf32(XmlFileEncoding encoding)
{
    return encoding == XmlFileEncoding::kUtf32Le || encoding == XmlFileEncoding::kUtf32Be;
}

bool IsBigEndian(XmlFileEncoding encoding)
{
    return encoding == XmlFileEncoding::kUtf16Be || encoding == XmlFileEncoding::kUtf32Be;
}

// The encoding named in the declaration at the start of bytes, lower case;
// empty without one.
std::string DeclaredEncoding(std::string_view bytes)
{
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || bytes.substr(first, 5) != "<?xml")
        return {};
    const size_t end = bytes.find("?>", first);
    const std::string_view declaration = bytes.substr(first, end == std::string_view::npos ? 200 : end - first);
    const size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    size_t at = declaration.find_first_not_of(" \t\r\n", name + 8);
    if (at == std::string_view::npos || declaration[at] != '=')
        return {};
    at = declaration.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (declaration[at] != '"' && declaration[at] != '\''))
        return {};
    const size_t close = declaration.find(declaration[at], at + 1);
    if (close == std::string_view::npos)
        return {};
    std::string value(declaration.substr(at + 1, close - at - 1));
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
}

// The units of a UTF-16 or UTF-32 text; *valid cleared where a unit is
// cut short or is no character (a lone surrogate, past U+10FFFF).
std::wstring WideUnitsToWide(std::string_view bytes, XmlFileEncoding encoding, bool* valid)
{
    const size_t size = IsUtf32(encoding) ? 4 : 2;
    const bool bigEndian = IsBigEndian(encoding);
    const auto unitAt = [&](size_t i) {
        char32_t unit = 0;
        for (size_t k = 0; k < size; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + (bigEndian ? k : size - 1 - k)]);
            unit = unit << 8 | byte;
        }
        return unit;
    };
    *valid = bytes.size() % size == 0;
    std::wstring text;
    text.reserve(bytes.size() / size);
    for (size_t i = 0; i + size <= bytes.size(); i += size) {
        char32_t unit = unitAt(i);
        if (size == 2 && unit >= 0xD800 && unit < 0xDC00 && i + 2 * size <= bytes.size()) {
            const char32_t low = unitAt(i + size);
            if (low >= 0xDC00 && low < 0xE000) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += size;
            }
        }
        if ((unit >= 0xD800 && unit < 0xE000) || unit > 0x10FFFF)
            *valid = false;
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

void AppendUnit(std::string& out, char32_t unit, size_t size, bool bigEndian)
{
    for (size_t k = 0; k < size; ++k) {
        const size_t shift = 8 * (bigEndian ? size - 1 - k : k);
        out += static_cast<char>((unit >> shift) & 0xFF);
    }
}

void AppendWide(std::string& out, char32_t c, XmlFileEncoding encoding)
{
    const bool bigEndian = IsBigEndian(encoding);
    if (IsUtf32(encoding)) {
        AppendUnit(out, c, 4, bigEndian);
    } else if (c >= 0x10000) {
        c -= 0x10000;
        AppendUnit(out, 0xD800 + (c >> 10), 2, bigEndian);
        AppendUnit(out, 0xDC00 + (c & 0x3FF), 2, bigEndian);
    } else {
        AppendUnit(out, c, 2, bigEndian);
    }
}

std::string_view MarkOf(XmlFileEncoding encoding)
{
    for (const Signature& mark : kMarks)
        if (mark.encoding == encoding)
            return mark.bytes;
    return kUtf8Mark;
}

}  // namespace

XmlFileText XmlFileToWide(std::string_view bytes)
{
    XmlFileText file;
    const auto wide = [&](XmlFileEncoding encoding, size_t markBytes) {
        file.encoding = encoding;
        file.marked = markBytes > 0;
        bool valid = true;
        file.text = WideUnitsToWide(bytes.substr(markBytes), encoding, &valid);
        if (!valid)
            file.problem = IsUtf32(encoding) ? L"bytes that are not UTF-32" : L"bytes that are not UTF-16";
        return file;
    };
    for (const Signature& mark : kMarks)
        if (bytes.substr(0, mark.bytes.size()) == mark.bytes)
            return wide(mark.encoding, mark.bytes.size());
    for (const Signature& opening : kOpenings)
        if (bytes.substr(0, opening.bytes.size()) == opening.bytes)
            return wide(opening.encoding, 0);
    if (bytes.substr(0, kEbcdicOpening.size()) == kEbcdicOpening) {
        file.encoding = XmlFileEncoding::kUnread;
        file.problem = L"an EBCDIC text, which is not read";
        return file;
    }
    if (bytes.substr(0, 3) == kUtf8Mark) {
        file.marked = true;
        bytes.remove_prefix(3);
    }
    const std::string declared = DeclaredEncoding(bytes);
    const bool utf8 = file.marked || declared == "utf-8" || declared == "utf8";
    if (utf8) {
        file.encoding = XmlFileEncoding::kUtf8;
        file.text = vantor::win::Utf8ToWide(bytes);
        // What is UTF-8 comes back byte for byte.
        if (vantor::win::WideToUtf8(file.text) != bytes)
            file.problem = L"bytes that are not UTF-8, as the file declares";
        return file;
    }
    // The labels Windows-1252 goes by (Latin-1 and ASCII read as it, as
    // browsers read them).
    static const std::string_view kSingleByte[] = {"windows-1252", "cp1252", "iso-8859-1", "latin1",
                                                   "iso_8859-1",   "us-ascii", "ascii"};
    if (declared.empty()) {
        bool readAsUtf8 = false;
        file.text = vantor::win::TextFileToWide(bytes, &readAsUtf8);
        file.encoding = readAsUtf8 ? XmlFileEncoding::kUtf8 : XmlFileEncoding::kWindows1252;
        return file;
    }
    file.text = vantor::win::AnsiToWide(bytes);
    if (std::find(std::begin(kSingleByte), std::end(kSingleByte), declared) == std::end(kSingleByte))
        file.problem = L"the encoding \"" + vantor::win::AnsiToWide(declared) +
                       L"\", which is not read (read as Windows-1252)";
    return file;
}

std::string XmlWideToFile(std::wstring_view text, const XmlFileText& as, bool* lossy)
{
    switch (as.encoding) {
    case XmlFileEncoding::kUtf8:
        return (as.marked ? std::string(kUtf8Mark) : std::string()) + vantor::win::WideToUtf8(text);
    case XmlFileEncoding::kUtf16Le:
    case XmlFileEncoding::kUtf16Be:
    case XmlFileEncoding::kUtf32Le:
    case XmlFileEncoding::kUtf32Be: {
        std::string out(as.marked ? MarkOf(as.encoding) : std::string_view());
        out.reserve(out.size() + text.size() * (IsUtf32(as.encoding) ? 4 : 2));
        for (wchar_t c : text)
            AppendWide(out, static_cast<char32_t>(c), as.encoding);
        return out;
    }
    default:
        return vantor::win::WideToAnsi(text, lossy);
    }
}
